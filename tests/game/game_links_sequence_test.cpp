// Sequences of timed steps under one key (game_links::Sequence): each step after its wait, zero waits in
// the same call, and what is left stopped by Stop(key), by a new sequence under the key, or by a step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameLinks.h"
#include "util/Public_Ctrl.h"

namespace links = game_links;

namespace {

class Sequences : public ::testing::Test {
protected:
  void SetUp() override {
    EngineConfig config;
    config.frameSeconds = 0.25;  // four frames a second: waits land on whole frames
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject::Create("Public")->AddComponent<Public_Ctrl>();
    engine->Frame();
  }
  // Runs frames, writing each step's name with the frame it ran in.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      engine->Frame();
    }
  }
  std::function<void()> Note(const std::string& name) {
    return [this, name] { trace.push_back(name + "@" + std::to_string(frame)); };
  }

  std::unique_ptr<Engine> engine;
  int frame = 0;
  std::vector<std::string> trace;
};

}  // namespace

TEST_F(Sequences, StepsRunAfterTheirWaitsAndZeroWaitsRunInTheSameCall) {
  links::Sequence("Flow", {{0, Note("now")}, {0.5f, Note("a")}, {0, Note("b")}, {0.25f, Note("c")}});
  EXPECT_EQ(trace, (std::vector<std::string>{"now@0"}));
  Run(6);
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[1].substr(0, 2), "a@");
  EXPECT_EQ(trace[2], "b" + trace[1].substr(1)) << "a step without a wait runs with the one before it";
  EXPECT_EQ(std::stoi(trace[3].substr(2)) - std::stoi(trace[1].substr(2)), 1) << "c a quarter second after a";
}

TEST_F(Sequences, StopTheKeyAndWhatIsLeftNeverRuns) {
  links::Sequence("Flow", {{0.25f, Note("a")}, {0.25f, Note("b")}});
  Run(1);
  ASSERT_EQ(trace.size(), 1u);
  links::Stop("Flow");
  Run(8);
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(Sequences, ANewSequenceUnderTheKeyReplacesTheOld) {
  links::Sequence("Flow", {{0.5f, Note("old")}});
  links::Sequence("Flow", {{0.25f, Note("new")}});
  links::Sequence("Other", {{0.25f, Note("other")}});  // another key runs beside it
  Run(8);
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].substr(0, 4), "new@");
  EXPECT_EQ(trace[1].substr(0, 6), "other@");
}

TEST_F(Sequences, AStepMayStopOrReplaceItsOwnSequence) {
  // A step stops the key (as leaving the game does from inside the flow): the rest, waits or not, is gone.
  links::Sequence("Flow", {{0.25f, [] { links::Stop("Flow"); }}, {0, Note("after stop")}, {0.25f, Note("later")}});
  Run(6);
  EXPECT_TRUE(trace.empty());
  // A step starts the next sequence under the same key: the new one runs, the old one's rest does not.
  links::Sequence("Flow", {{0.25f, [this] { links::Sequence("Flow", {{0.25f, Note("next")}}); }},
                           {0, Note("old rest")}});
  Run(6);
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].substr(0, 5), "next@");
}
