#pragma once
// The real stage in a small scene (tests/game/data/stage_scene.json): the three figures with their skin
// models and item ladders, a stand-in "AutoArrow" mode that counts its preparations, the main camera with
// its controller, and a canvas with the figure cards. The game manager's first frame dresses every figure.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "data/GameData_Ctrl.h"
#include "game/GameManager.h"
#include "input/Camera_Ctrl.h"
#include "ui/UiManager.h"
#include "units/Figure_Ctrl_0.h"
#include "units/Item_Ctrl_0.h"

// A mode that only counts how often it is prepared.
class StageProbeMode : public Mode_Base {
  HOIST_COMPONENT(StageProbeMode)
public:
  std::string typeName;
  int inits = 0;
  template <class V> void Reflect(V& v) {
    Mode_Base::Reflect(v);
    v("typeName", typeName);
  }
  std::string modeType() const override { return typeName; }
  void InitGame(int) override { ++inits; }
  void StartGame() override {}
  void RunGame() override {}
  void FixedRunGame() override {}
  void LateRunGame() override {}
  void Revive() override {}
  void FinishGame(bool) override {}
  void JudgeGame() override {}
  void NextRound() override {}
};

class StageRig : public ::testing::Test {
protected:
  // Loads the scene with `savedRecord` stored first (when given) and runs the first frame.
  void Load(const std::string& savedRecord = "") {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    if (!savedRecord.empty()) PlayerPrefs::SetString("playerData", savedRecord);
    std::string error;
    ASSERT_TRUE(engine->LoadScene(HOIST_TEST_DATA_DIR "/stage_scene.json", error)) << error;
    gm = GameManager::instance;
    store = PlayerStorageData_Ctrl::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(store, nullptr);
    mode = engine->scene().Find("/Modes/AutoArrow")->GetComponent<StageProbeMode>();
    engine->RunFrames(1);
    ASSERT_EQ(store->playerData.figureDatas.size(), 3u);
  }
  void TearDown() override { engine.reset(); }

  void Seconds(float s) { engine->RunFrames(static_cast<int>(s / 0.0125f + 0.5f)); }
  bool Logged(const std::string& fragment) const { return engine->log().Contains(fragment); }
  FigureStorageData& Record(int i) { return store->playerData.figureDatas[static_cast<size_t>(i)]; }
  Figure_Ctrl_0* Figure(int i) { return gm->figureDataPacks[static_cast<size_t>(i)].figure_Ctrl; }
  Unit_Base* Item(int i) { return gm->figureDataPacks[static_cast<size_t>(i)].currentItem; }
  FigureSkinGroup& Skins(int i) { return GameData_Ctrl::instance->figureSkinTeam.figureSkinGroups[static_cast<size_t>(i)]; }
  Camera* Cam() { return Camera::main(); }
  GameObject* Find(const std::string& name) {
    GameObject* root = engine->scene().Find("/Canvas");
    return root->FindDescendant(name);
  }

  std::unique_ptr<Engine> engine;
  GameManager* gm = nullptr;
  PlayerStorageData_Ctrl* store = nullptr;
  StageProbeMode* mode = nullptr;
};
