// The object tree inside a real engine: scenes loaded by resource path or file, frames run by
// Engine::Frame, triggers in its fixed steps.
#include <filesystem>

#include "CoreTestRig.h"
#include "engine/core/Engine.h"

using coretest::TakeJournal;

namespace {

// The tests rely on one Frame call holding one fixed step, and so one round of trigger detection.
EngineConfig Quiet() {
  EngineConfig cfg;
  cfg.frameSeconds = 0.02;  // one fixed step a frame
  cfg.logToStderr = false;
  return cfg;
}

TEST(SceneInEngine, TheSampleSceneLoadsAndRuns) {
  Engine engine(Quiet());
  std::string error;
  ASSERT_TRUE(engine.LoadScene(std::string(HOIST_SOURCE_DIR) + "/samples/hello.json", error)) << error;
  EXPECT_EQ(engine.scene().name(), "Hello");
  GameObject* dot = GameObject::Find("/Hello/Dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_NE(dot->GetComponent<CircleCollider2D>(), nullptr);
  engine.RunFrames(3);
  // The bare name gives the same object as the absolute path did, so running frames has not
  // replaced it.
  EXPECT_EQ(GameObject::Find("Dot"), dot);
}

TEST(SceneInEngine, EverySampleLoads) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(HOIST_SOURCE_DIR) + "/samples")) {
    // The iterator does not go into subfolders, so only the files directly in samples are loaded
    // as scenes.
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    // A fresh engine for each file, since a scene that already holds objects refuses to load.
    Engine engine(Quiet());
    std::string error;
    EXPECT_TRUE(engine.LoadScene(entry.path().string(), error)) << error;
    engine.RunFrames(2);
  }
}

TEST(SceneInEngine, PrefabsNextToASampleSceneAreFound) {
  Engine engine(Quiet());
  std::string error;
  ASSERT_TRUE(engine.LoadScene(std::string(HOIST_SOURCE_DIR) + "/samples/prefab_instances.json", error)) << error;
  EXPECT_NE(GameObject::Find("/Row/Left/Tip"), nullptr);
  // The two radii differ, so a value belonging to one instance must not leak into another.
  EXPECT_FLOAT_EQ(GameObject::Find("/Row/Middle")->GetComponent<CircleCollider2D>()->radius, 0.5f);
  EXPECT_FLOAT_EQ(GameObject::Find("/Row/Left")->GetComponent<CircleCollider2D>()->radius, 0.25f);
  // An absolute path reaches objects that are inactive, and their children too.
  EXPECT_FALSE(GameObject::Find("/Row/Right")->activeSelf());
  EXPECT_NE(GameObject::Find("/Row/Right/Flag"), nullptr);
}

TEST(SceneInEngine, ALoadedSceneWakesAtOnceStartsInTheFirstFrameAndHearsTriggers) {
  // The journal outlives a test, so it is emptied here to leave only the lines of this load.
  TakeJournal();
  Engine engine(Quiet());
  const char* text = R"({"format": "hoist-scene 1", "objects": [
      {"name": "Coin", "components": [{"type": "CoreProbe"}, {"type": "BoxCollider2D", "isTrigger": true}]},
      {"name": "Hand", "position": [3, 0, 0], "components": [{"type": "CoreProbe"}, {"type": "CircleCollider2D"}]}
  ]})";
  std::string error;
  ASSERT_TRUE(engine.scene().LoadFromText(text, "inline.json", error)) << error;
  // Awake and OnEnable run inside the load itself, object by object in file order: Coin finishes
  // both before Hand begins.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Coin.Awake", "Coin.OnEnable", "Hand.Awake", "Hand.OnEnable"}));
  engine.Frame();
  std::vector<std::string> first = TakeJournal();
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0], "Coin.Start");  // no FixedUpdate before Start
  // At x = 3 the circle of radius 0.5 reached only to 2.5. At 0.5 it covers the box edge, so the
  // next fixed step finds a new pair.
  GameObject::Find("/Hand")->transform()->SetPosition({0.5f, 0, 0});
  engine.Frame();
  std::vector<std::string> second = TakeJournal();
  std::vector<std::string> triggers;
  for (const auto& l : second)
    if (l.find("Enter(") != std::string::npos) triggers.push_back(l);
  EXPECT_EQ(triggers, (std::vector<std::string>{"Coin.Enter(Hand)", "Hand.Enter(Coin)"}));
  EXPECT_EQ(second.front(), "Coin.Enter(Hand)");  // detection comes first in the fixed step
}

TEST(SceneInEngine, AMissingOrBrokenSceneGivesOneMessageAndAnEmptyScene) {
  Engine engine(Quiet());
  std::string error;
  EXPECT_FALSE(engine.LoadScene("scenes/no_such_scene.json", error));
  EXPECT_EQ(error, "scenes/no_such_scene.json: scene file not found");
  // The second failure runs on the same engine, so a failed load must not block the next attempt.
  EXPECT_FALSE(engine.LoadScene(std::string(HOIST_TEST_DATA_DIR) + "/scenes/loop_scene.json", error));
  EXPECT_NE(error.find("prefab cycle"), std::string::npos) << error;
  EXPECT_EQ(engine.scene().roots().size(), 0u);
  // A frame over the empty scene must still run after both failures.
  engine.Frame();
}

}  // namespace
