// The game controller through a tiny scene with two test modes: creation, the first frame, the per-frame
// drive of the current mode, mode switching, the flow between menu and game, and the development keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Json.h"
#include "engine/core/PlayerPrefs.h"
#include "game/GameManager.h"
#include "game/ModeDatas_Ctrl.h"
#include "util/Public_Ctrl.h"

namespace {

// A mode that counts what the manager asks of it.
class TestMode : public Mode_Base {
  HOIST_COMPONENT(TestMode)
public:
  // Filled from the scene file, so this one class stands in for several modes. The scene's two
  // instances answer to "AutoArrow" and "WheelSurf " (with a trailing blank).
  std::string typeName;
  int inits = 0, starts = 0, runs = 0, fixedRuns = 0, lateRuns = 0, revives = 0, finishes = 0, rounds = 0;
  // Starts at -1, so a later 0 proves that InitGame ran and was handed level 0.
  int lastLevel = -1;

  template <class V> void Reflect(V& v) {
    // The base fields are visited first; typeName then joins them, which lets the scene loader set
    // it by that name.
    Mode_Base::Reflect(v);
    v("typeName", typeName);
  }
  std::string modeType() const override { return typeName; }
  void InitGame(int level) override {
    ++inits;
    lastLevel = level;
    isActive = false;
  }
  void StartGame() override {
    ++starts;
    isActive = true;
  }
  void RunGame() override { ++runs; }
  void FixedRunGame() override { ++fixedRuns; }
  void LateRunGame() override { ++lateRuns; }
  void Revive() override { ++revives; }
  void FinishGame(bool) override {
    ++finishes;
    isActive = false;
  }
  void JudgeGame() override {}
  void NextRound() override { ++rounds; }
};
HOIST_REGISTER_COMPONENT(TestMode)

// Notes the manager's advert guard in each Update (it runs after the manager's own Update).
class FlowProbe : public Component {
  HOIST_COMPONENT(FlowProbe)
public:
  std::vector<bool> firstHideAds;
  // One entry is added per frame, so the index in the vector is the frame number counted from
  // zero. A frame without a manager adds nothing.
  void Update() override {
    if (GameManager::instance) firstHideAds.push_back(GameManager::instance->isFirstHideAds);
  }
};
HOIST_REGISTER_COMPONENT(FlowProbe)

class GameFlow : public ::testing::Test {
protected:
  // Creates the engine, stores `savedRecord` (when given) and loads the scene; no frame has run yet.
  void Load(const std::string& savedRecord = "", bool dev = false) {
    EngineConfig config;
    config.logToStderr = false;
    config.dev = dev;
    engine = std::make_unique<Engine>(std::move(config));
    // The record has to be in the preferences before LoadScene, because the storage component
    // reads it while the scene is being created. An empty argument leaves the key unset.
    if (!savedRecord.empty()) PlayerPrefs::SetString("playerData", savedRecord);
    std::string error;
    ASSERT_TRUE(engine->LoadScene(HOIST_TEST_DATA_DIR "/spine_scene.json", error)) << error;
    gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    storage = PlayerStorageData_Ctrl::instance;
    ASSERT_NE(storage, nullptr);
    autoArrow = engine->scene().Find("/Modes/AutoArrow")->GetComponent<TestMode>();
    wheel = engine->scene().Find("/Modes/WheelSurf")->GetComponent<TestMode>();
    probe = engine->scene().Find("/GameManager")->GetComponent<FlowProbe>();
  }
  // Runs after each test and is also called by hand at the end of a loop pass that loads its own
  // engine. A second call does no harm, since resetting an empty unique_ptr does nothing.
  void TearDown() override {
    gm = nullptr;
    engine.reset();
  }
  // The whole line must match, not a part of it, so a trailing blank in a mode name counts.
  bool Logged(const std::string& line) const {
    for (const auto& l : engine->log().lines())
      if (l == line) return true;
    return false;
  }
  // Injects the key and runs one frame, so the effect of the key can be checked as soon as this
  // returns.
  void PressKey(const char* key) {
    hoist::InputEvent e;
    e.type = hoist::InputEvent::Type::Key;
    e.key = key;
    engine->InjectEvent(e);
    engine->Frame();
  }

  std::unique_ptr<Engine> engine;
  GameManager* gm = nullptr;
  PlayerStorageData_Ctrl* storage = nullptr;
  TestMode* autoArrow = nullptr;
  TestMode* wheel = nullptr;
  FlowProbe* probe = nullptr;
};

TEST_F(GameFlow, CreationLoadsTheRecordAndTheFirstFrameReturnsToTheMenu) {
  Load(R"({"money":77})");
  EXPECT_EQ(storage->playerData.money, 77) << "loaded at creation";
  EXPECT_FALSE(Input::multiTouchEnabled());
  EXPECT_EQ(Application::targetFrameRate(), 80);
  EXPECT_EQ(gm->gameState, GameState::None);
  EXPECT_TRUE(gm->isFirstHideAds);

  engine->RunFrames(3);
  EXPECT_EQ(gm->gameState, GameState::Idle);
  // The first entry is still true although the manager's Update has already run in that frame: the
  // guard drops later than that Update, but before the probe's turn in the second frame.
  EXPECT_EQ(probe->firstHideAds, std::vector<bool>({true, false, false})) << "true only through the first frame";
  EXPECT_TRUE(Logged("空模式:初始化游戏")) << "no mode is current yet";
  // The saved record held only money, so both entries were added from the scene.
  ASSERT_EQ(storage->playerData.figureDatas.size(), 2u) << "one record per scene figure";
  EXPECT_EQ(storage->playerData.figureDatas[1].name, "Bao");
  EXPECT_EQ(storage->playerData.figureDatas[1].hideLevel, 2);
  EXPECT_TRUE(gm->moneyChangeEvent) << "set on the first frame";
}

TEST_F(GameFlow, SavedFigureRecordsAreReconciledWithTheSceneByName) {
  // The scene's roster is Muscle, Bao (hideLevel 2).
  struct Case {
    const char* name;
    const char* saved;
    std::vector<std::string> names;  // after the first frame
    std::vector<int> exps;
    bool logged;                     // one line says what moved
  };
  // Roster figures take the front slots in scene order, and other records follow. For saved Bolt
  // 9, Bao 7: Muscle has no record and gets a new one with 0 in slot 0, Bao takes slot 1 and Bolt
  // moves behind, giving 0, 7, 9. With two Muscle records the first fills the roster slot and the
  // second goes to the end, giving 1, 0, 2. Appending alone moves nothing and logs nothing.
  const Case cases[] = {
      {"fewer records get the missing ones appended", R"({"figureDatas":[{"name":"Muscle","exp":5}]})",
       {"Muscle", "Bao"}, {5, 0}, false},
      {"a roster in another order keeps every figure's progress",
       R"({"figureDatas":[{"name":"Bao","exp":7,"hideLevel":2},{"name":"Muscle","exp":5},{"name":"Bolt","exp":3}]})",
       {"Muscle", "Bao", "Bolt"}, {5, 7, 3}, true},
      {"a record of a figure the scene lacks is kept behind the roster",
       R"({"figureDatas":[{"name":"Bolt","exp":9},{"name":"Bao","exp":7,"hideLevel":2}]})", {"Muscle", "Bao", "Bolt"},
       {0, 7, 9}, true},
      {"surplus records stay", R"({"figureDatas":[{"name":"Muscle"},{"name":"Bao","hideLevel":2},{"name":"Bolt","exp":3}]})",
       {"Muscle", "Bao", "Bolt"}, {0, 0, 3}, false},
      {"a second record of the same name is kept too",
       R"({"figureDatas":[{"name":"Muscle","exp":1},{"name":"Muscle","exp":2}]})", {"Muscle", "Bao", "Muscle"},
       {1, 0, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.saved);
    engine->RunFrames(3);
    std::vector<std::string> names;
    std::vector<int> exps;
    for (const auto& f : storage->playerData.figureDatas) {
      names.push_back(f.name);
      exps.push_back(f.exp);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(exps, c.exps);
    int lines = 0;
    // rfind with position 0 is a prefix test, and its result adds 0 or 1 to the count. Three
    // frames have run, so a count of one also shows that reconciling is not repeated each frame.
    for (const auto& l : engine->log().lines()) lines += l.rfind("figure records: ", 0) == 0;
    EXPECT_EQ(lines, c.logged ? 1 : 0);
    // The next save stores the reconciled list in the same format: it reads back unchanged.
    storage->SaveData();
    engine->Frame();
    PlayerStorageData stored;
    ASSERT_EQ(PlayerStorageData::FromJson(PlayerPrefs::GetString("playerData"), stored),
              PlayerStorageData::ReadResult::Ok);
    EXPECT_EQ(stored.figureDatas, storage->playerData.figureDatas);
    TearDown();
  }
}

TEST_F(GameFlow, SwitchGameModeNeedsTheExactTypeString) {
  Load();
  engine->Frame();
  const int initsBefore = wheel->inits;
  EXPECT_FALSE(gm->SwitchGameMode("WheelSurf", true)) << "the wheel's type ends with a blank";
  EXPECT_TRUE(Logged("找不到模式"));
  EXPECT_EQ(gm->currentMode, nullptr) << "unchanged";
  // Case matters as much as the blank.
  EXPECT_FALSE(gm->SwitchGameMode("wheelsurf ", true));

  EXPECT_TRUE(gm->SwitchGameMode("WheelSurf ", false));
  EXPECT_EQ(gm->currentMode, wheel);
  EXPECT_TRUE(Logged("当前模式:WheelSurf "));
  EXPECT_EQ(wheel->inits, initsBefore) << "isInit false: no InitGame";

  EXPECT_TRUE(gm->SwitchGameMode("AutoArrow", true));
  EXPECT_EQ(gm->currentMode, autoArrow);
  // Exactly one: neither the first frame nor the wheel's switch prepared this mode.
  EXPECT_EQ(autoArrow->inits, 1);
  EXPECT_EQ(autoArrow->lastLevel, 0);

  EXPECT_FALSE(gm->SwitchGameMode("TossUp", true));
  EXPECT_EQ(gm->currentMode, autoArrow) << "a miss keeps the current mode";

  ModeDatas_Ctrl* registry = ModeDatas_Ctrl::instance;
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ((*registry)["WheelSurf "], wheel);
  // The registry follows the same exact match and gives null on a miss.
  EXPECT_EQ((*registry)["WheelSurf"], nullptr);
}

TEST_F(GameFlow, OnlyRunDrivesTheCurrentMode) {
  Load();
  engine->Frame();
  ASSERT_TRUE(gm->SwitchGameMode("AutoArrow", false));
  engine->RunFrames(10);
  EXPECT_EQ(autoArrow->runs + autoArrow->fixedRuns + autoArrow->lateRuns, 0) << "Idle drives nothing";

  // A value other than zero, so that the reset done by StartGame shows.
  gm->roundIndex = 4;
  gm->StartGame();
  EXPECT_EQ(gm->gameState, GameState::Run);
  EXPECT_EQ(gm->roundIndex, 0);
  EXPECT_EQ(autoArrow->starts, 1);
  engine->RunFrames(20);
  EXPECT_EQ(autoArrow->runs, 20);
  EXPECT_EQ(autoArrow->lateRuns, 20);
  // 20 frames of 0.0125 s are 0.25 s: twelve fixed steps of 0.02 s.
  EXPECT_GE(autoArrow->fixedRuns, 12);
  // 0.25 / 0.02 is 12.5, so time left over from the earlier frames can complete a thirteenth step.
  EXPECT_LE(autoArrow->fixedRuns, 13);
  EXPECT_EQ(wheel->runs, 0) << "only the current mode";

  gm->NextRound();
  EXPECT_EQ(autoArrow->rounds, 1);

  gm->FinishGame();
  EXPECT_EQ(gm->gameState, GameState::Finish);
  const int runs = autoArrow->runs, fixed = autoArrow->fixedRuns, late = autoArrow->lateRuns;
  engine->RunFrames(10);
  EXPECT_EQ(autoArrow->runs, runs);
  EXPECT_EQ(autoArrow->fixedRuns, fixed);
  EXPECT_EQ(autoArrow->lateRuns, late);

  // The state alone gates the drive: setting it back to Run resumes the mode without another
  // StartGame.
  gm->SetGameState(GameState::Run);
  engine->Frame();
  EXPECT_EQ(autoArrow->runs, runs + 1);
}

TEST_F(GameFlow, StartWithoutAModeStillSetsTheState) {
  Load();
  engine->Frame();
  ASSERT_EQ(gm->currentMode, nullptr);
  gm->StartGame();
  EXPECT_TRUE(Logged("空模式:开始游戏"));
  EXPECT_EQ(gm->gameState, GameState::Run);
  engine->RunFrames(2);  // nothing to drive, nothing breaks
  // No check follows; the point is that the call returns when there is no current mode.
  gm->NextRound();
}

TEST_F(GameFlow, BackToTheMenuFromAnyState) {
  Load();
  engine->Frame();
  ASSERT_TRUE(gm->SwitchGameMode("AutoArrow", false));
  for (GameState from : {GameState::None, GameState::Run, GameState::Finish, GameState::Idle}) {
    gm->SetGameState(from);
    // Set again on each pass, so every starting state has to clear it.
    gm->isTeach = true;
    const int inits = autoArrow->inits;
    gm->BackToMenu();
    EXPECT_EQ(gm->gameState, GameState::Idle);
    EXPECT_FALSE(gm->isTeach);
    EXPECT_EQ(autoArrow->inits, inits + 1) << "the menu prepares the next game";
    EXPECT_FALSE(autoArrow->isActive);
  }
}

TEST_F(GameFlow, TheMenuAfterAGameWithoutProgressKeepsTheAdvertDue) {
  Load();
  engine->Frame();
  // Both fields start opposite to what is expected, so the call itself must change them.
  gm->roundToMenuFirst = false;
  gm->beenShowAdsList = {"AdsAddExp"};
  gm->GameBackToMenu();
  EXPECT_TRUE(gm->roundToMenuFirst) << "no experience and no level: nothing to show an advert for";
  EXPECT_TRUE(gm->beenShowAdsList.empty());

  // The first call left roundToMenuFirst true, so this experience is what turns it false in the
  // second.
  storage->playerData.figureDatas[0].exp = 5;
  gm->GameBackToMenu();
  EXPECT_FALSE(gm->roundToMenuFirst) << "progress: the advert request is used up";
  EXPECT_EQ(storage->viceExp, 5);
}

TEST_F(GameFlow, ReviveStopsTheCountdown) {
  Load();
  engine->Frame();
  int expired = 0;
  Public_Ctrl::Instance()->WaitTimeToDo(0.1f, 0, "ReviveCoolDown", [&]() { ++expired; });
  gm->AdsRevive();
  // 20 frames are 0.25 s, well past the 0.1 s wait, so the callback would have run had AdsRevive
  // not stopped the wait under this key.
  engine->RunFrames(20);
  EXPECT_EQ(expired, 0);
}

TEST_F(GameFlow, StateDumpShowsTheGame) {
  Load(R"({"money":12})");
  engine->Frame();
  ASSERT_TRUE(gm->SwitchGameMode("WheelSurf ", false));
  gm->StartGame();
  Json dump = engine->DumpState();
  // The state is dumped as a number; 2 is GameState::Run, set by StartGame just above. Reordering
  // the enum changes the dump.
  EXPECT_EQ(dump["gameState"], 2);
  EXPECT_EQ(dump["currentMode"], "WheelSurf ");
  EXPECT_EQ(dump["roundIndex"], 0);
  EXPECT_EQ(dump["playerData"]["money"], 12);
  EXPECT_EQ(dump["playerData"]["figureDatas"].size(), 2u);
}

TEST_F(GameFlow, DevelopmentKeysOnlyWithTheDevOption) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "--dev" : "release");
    Load("", dev);
    engine->Frame();
    PlayerPrefs::SetString("marker", "1");
    PressKey("R");
    EXPECT_EQ(PlayerPrefs::HasKey("marker"), !dev) << "R deletes every preference key";
    // Must come before F2, so that there is a current mode for the failed switch to keep.
    ASSERT_TRUE(gm->SwitchGameMode("AutoArrow", false));
    PressKey("F2");
    EXPECT_EQ(gm->currentMode, autoArrow) << "F2 asks for TossUp, which this scene lacks";
    // This check tells the two passes apart: the mode stays the same either way, but only a
    // handled F2 logs the miss.
    EXPECT_EQ(Logged("找不到模式"), dev);
    TearDown();
  }
}

}  // namespace
