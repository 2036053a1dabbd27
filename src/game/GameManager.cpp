// The game controller's creation, first frame, per-frame drive of the current mode and the flow
// operations (menu, prepare, start, rounds, finish, advert rewards).
#include "game/GameManager.h"

#include <algorithm>
#include <memory>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "input/Camera_Ctrl.h"
#include "game/GameLinks.h"
#include "services/Interface_Ctrl.h"
#include "services/NimbusAdsInstance.h"
#include "ui/UiManager.h"
#include "units/Figure_Ctrl_0.h"
#include "util/Public_Ctrl.h"

using game_links::Clock;
using game_links::ClockState;

GameManager* GameManager::instance = nullptr;

HOIST_REGISTER_COMPONENT(GameManager)

HOIST_BINDABLE("GameManager.StartGame", [](const std::string&) {
  if (GameManager::instance) GameManager::instance->StartGame();
})
HOIST_BINDABLE("GameManager.GameBackToMenu", [](const std::string&) {
  if (GameManager::instance) GameManager::instance->GameBackToMenu();
})
HOIST_BINDABLE("GameManager.AdsRevive", [](const std::string&) {
  if (GameManager::instance) GameManager::instance->AdsRevive();
})
HOIST_BINDABLE("GameManager.AdsGetMultipleMoney", [](const std::string&) {
  if (GameManager::instance) GameManager::instance->AdsGetMultipleMoney();
})

namespace {
PlayerStorageData_Ctrl* Storage() { return PlayerStorageData_Ctrl::instance; }

FigureStorageData* CurrentRecord() {
  PlayerStorageData_Ctrl* s = Storage();
  return s ? s->currentFigureData() : nullptr;
}

int CurrentFigureIndex() {
  PlayerStorageData_Ctrl* s = Storage();
  return s ? s->currentFigureIndex : 0;
}

// The current figure's pack, or nullptr when the stage has no figures.
FigureDataPack* CurrentPack(GameManager& gm) {
  const int i = CurrentFigureIndex();
  if (i < 0 || i >= static_cast<int>(gm.figureDataPacks.size())) return nullptr;
  return &gm.figureDataPacks[static_cast<size_t>(i)];
}

// Puts the camera controller at the current figure's position plus the figure's camera offset, 10 units
// in front of the stage.
void PlaceCamera(GameManager& gm) {
  Camera_Ctrl* cam = Camera_Ctrl::instance;
  FigureDataPack* pack = CurrentPack(gm);
  if (!cam || !pack || !pack->figure_Ctrl) return;
  const Vector3 offset = pack->realCameraPosDiffer();
  cam->transform()->SetPosition(pack->figure_Ctrl->transform()->position() + Vector3(offset.x, offset.y, -10));
}

// The camera size of the worn skin, over `time` seconds.
void CameraToSkinSize(GameManager& gm, float time) {
  Camera_Ctrl* cam = Camera_Ctrl::instance;
  const FigureSkinPack* skin = gm.currentFigureSkinPack();
  if (cam && skin) cam->SetCameraDistancePerformance(skin->cameraSize, time);
}

// The game state as the state dump shows it.
void DumpGameState(Json& out) {
  GameManager* gm = GameManager::instance;
  if (!gm) {
    out["gameState"] = nullptr;
    out["currentMode"] = nullptr;
    out["roundIndex"] = nullptr;
  } else {
    out["gameState"] = static_cast<int>(gm->gameState);
    if (gm->currentMode) out["currentMode"] = gm->currentMode->modeType();
    else out["currentMode"] = nullptr;
    out["roundIndex"] = gm->roundIndex;
  }
  PlayerStorageData_Ctrl* s = Storage();
  if (s) out["playerData"] = Json::parse(s->playerData.ToJson(), nullptr, false);
  else out["playerData"] = nullptr;
  if (UiManager* ui = UiManager::instance) out["layoutProblems"] = LayoutProblemsJson(ui->LayoutProblems());
}
}  // namespace

// ---------------------------------------------------------------- engine hooks

void GameManager::Awake() {
  Input::SetMultiTouchEnabled(false);
  Application::SetTargetFrameRate(80);
  if (PlayerStorageData_Ctrl* s = Storage()) {
    s->LoadData();
  } else {
    Debug::LogError("GameManager: PlayerStorageData_Ctrl must be created before the game manager");
  }
  instance = this;
  isFirstHideAds = true;
  firstFrameDone_ = false;
  if (Engine::HasCurrent()) Engine::Current()->SetStateProvider(DumpGameState);
}

void GameManager::Start() {
  moneyChangeEvent = [this]() {
    if (PlayerStorageData_Ctrl* s = Storage()) s->SaveData();
    RefreshFigureUiButton(CurrentFigureIndex());
  };
  ReconcileFigureRecords();
  PlayerStorageData_Ctrl* storage = Storage();
  // One card per scene figure: records kept for figures this scene does not have get none.
  const int recordCount =
      storage ? static_cast<int>(std::min(storage->playerData.figureDatas.size(), figureDataPacks.size())) : 0;

  if (NimbusAdsInstance::instance) NimbusAdsInstance::instance->SwitchBanner(true);
  if (UiManager* ui = UiManager::instance) {
    ui->CreateFigureData_Case(recordCount);
    ui->SetFrontBlack(0, 1);
    ui->SetFrontBlack(1.6f, 0);
  }
  if (storage) {
    SetVoice(storage->playerData.haveVoice);
    SetShake(storage->playerData.haveShake);
    for (int j = 0; j < static_cast<int>(figureDataPacks.size()); ++j) {
      const FigureStorageData* record = storage->playerData[figureDataPacks[static_cast<size_t>(j)].name];
      if (!record) continue;
      const int level = record->level, itemIndex = record->itemIndex;  // the calls below may move records
      SetFigureSkin(j, level);
      FigureSwitchItem(j, itemIndex);
    }
  }
  PlaceCamera(*this);
  SwitchFigure(0, true);
  BackToMenu();
}

void GameManager::Update() {
  if (gameState == GameState::Run && currentMode && !paused_) currentMode->RunGame();
  if (Application::isDev() || Application::isEditor()) DebugKeys();
}

void GameManager::FixedUpdate() {
  if (gameState == GameState::Run && currentMode && !paused_) currentMode->FixedRunGame();
}

void GameManager::LateUpdate() {
  if (gameState == GameState::Run && currentMode && !paused_) currentMode->LateRunGame();
  isFirstHideAds = false;
  if (!firstFrameDone_) {
    firstFrameDone_ = true;
    // The cards were drawn during the first frame, when no advert may be offered yet; draw them again
    // now that one may, so the first menu already shows what a tap on them does.
    RefreshFigureUiButton(CurrentFigureIndex());
  }
}

void GameManager::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  if (Engine::HasCurrent()) Engine::Current()->SetStateProvider(nullptr);
}

// ---------------------------------------------------------------- figure records

void GameManager::ReconcileFigureRecords() {
  PlayerStorageData_Ctrl* storage = Storage();
  if (!storage) return;
  std::vector<FigureStorageData> roster;
  for (const FigureDataPack& pack : figureDataPacks) roster.push_back(pack.figureStorage);
  const std::string moved = ReconcileFigureRecordsByName(storage->playerData.figureDatas, roster);
  if (!moved.empty()) Debug::Log("figure records: " + moved);
}

// ---------------------------------------------------------------- flow

void GameManager::SetGameState(GameState state) {
  if (gameState != state) gameState = state;
}

bool GameManager::SwitchGameMode(const std::string& name, bool isInit) {
  Mode_Base* found = nullptr;
  for (Mode_Base* m : modePacks) {
    if (m && m->modeType() == name) {
      found = m;
      break;
    }
  }
  if (!found) {
    Debug::Log("找不到模式");
    return false;
  }
  currentMode = found;
  Debug::Log("当前模式:" + currentMode->modeType());
  if (isInit) currentMode->InitGame(0);
  return true;
}

void GameManager::GameBackToMenu() {
  roundToMenuFirst = true;
  BackToMenu();
  beenShowAdsList.clear();
  // The advert offers used up in the last round are available again: the cards show it.
  RefreshFigureUiButton(CurrentFigureIndex());
}

void GameManager::BackToMenu() {
  isTeach = false;
  if (Interface_Ctrl::instance) Interface_Ctrl::instance->SwitchOtherGame(true);
  CameraToSkinSize(*this, 0.32f);
  PlaceCamera(*this);
  UiManager* ui = UiManager::instance;
  if (ui) ui->SetBackBlack(0.32f, 0);
  gameState = GameState::Idle;
  PlayerStorageData_Ctrl* storage = Storage();
  if (ui) {
    ui->SetMoneyCase(storage ? storage->playerData.money : 0, 0);
    ui->ShowHideMoneyCase(true, 0.32f);
    ui->SetSpeedLine(false, 0);
  }
  ShowHideRainbowParticle(false, 1);
  const FigureStorageData* record = CurrentRecord();
  if (storage && record) storage->viceExp = record->exp;
  SetFigureUiData(CurrentFigureIndex());
  if (Figure_Ctrl_0* body = currentBody()) body->PlayAnime(0);
  if (record && (record->exp > 0 || record->level > 0) && roundToMenuFirst) {
    roundToMenuFirst = false;
    if (NimbusAdsInstance::instance) NimbusAdsInstance::instance->ShowNGS(false);
  }
  if (ui) ui->ShowPanel({"Menu"});
  JudgeItemSwitchMode(false);
  InitGame();
}

void GameManager::InitGame() {
  modeFlow.Reset();  // whatever was left of the last game's end stops here
  if (Camera_Ctrl* cam = Camera_Ctrl::instance) cam->transform()->SetParent(nullptr, true);
  CameraToSkinSize(*this, 0);
  if (Figure_Ctrl_0* body = currentBody()) {
    body->changeFaceEvent.Invoke("Default", {});
    if (Animator* anime = body->anime()) {
      Transform* model = anime->transform();
      const FigureSkinPack* skin = currentFigureSkinPack();
      model->SetParent(body->transform(), true);
      model->SetPosition(body->transform()->position());
      const float s = skin ? skin->scale() : 1.0f;
      model->SetLocalScale(Vector3(s, s, s));
    }
  }
  const int index = CurrentFigureIndex();
  FigurePickItemUp(index);
  if (UiManager* ui = UiManager::instance) {
    ui->ShowHideForceProgress_0(false, 0);
    ui->ShowHideForceProgress_1(false, 0);
    ui->ShowHideWheelSurfCase(false, 0);
    ui->ShowHideRythm_Case_0(false, 0);
    ui->ShowHideTossUp_Case(false, 0);
    ui->ShowHideTossUpEnergy_Case(false);
  }
  SetFigureUiData(index);
  if (Figure_Ctrl_0* body = currentBody()) body->PlayAnime(0);
  if (!currentMode) {
    Debug::Log("空模式:初始化游戏");
    return;
  }
  const FigureStorageData* record = CurrentRecord();
  currentMode->InitGame(record ? record->gameLevelIndex : 0);
}

void GameManager::StartGame() {
  CameraToSkinSize(*this, 0);
  PlayerStorageData_Ctrl* storage = Storage();
  if (const FigureStorageData* record = CurrentRecord(); storage && record) storage->viceExp = record->exp;
  gameState = GameState::Run;
  roundIndex = 0;
  multipleMoney = 0;  // a new game has no payout to multiply until its settlement sets one
  if (UiManager* ui = UiManager::instance) {
    ui->ShowHideMoneyCase(false, 0.32f);
    ui->ShowHideForceProgress_0(false, 0);
    ui->ShowHideForceProgress_1(false, 0);
    ui->ShowHideWheelSurfCase(false, 0);
  }
  modeFlow.Reset();
  if (!currentMode) {
    Debug::Log("空模式:开始游戏");
    return;
  }
  currentMode->StartGame();
}

void GameManager::NextRound() {
  if (currentMode) currentMode->NextRound();
}

void GameManager::FinishGame() { gameState = GameState::Finish; }

void GameManager::AdsRevive() {
  if (Public_Ctrl* pc = Public_Ctrl::Instance()) pc->StopIE("ReviveCoolDown");
  // A video that cannot be shown fails inside this call; one that was shown and closed early answers later.
  auto asking = std::make_shared<bool>(true);
  Interface_Ctrl::ShowAds(
      [this]() {
        if (!modeFlow.Revived()) return;  // the game was settled meanwhile
        SetGameState(GameState::Run);
        if (currentMode) currentMode->Revive();
      },
      [this, asking]() {
        game_links::RewardNotEarned();
        if (*asking)
          modeFlow.GiveUp();  // nothing to watch: the game goes on to its settlement as a give-up would
        else if (UiManager* ui = UiManager::instance)
          ui->ResumeReviveCoolDown();  // closed early: the offer and its countdown go on
      });
  *asking = false;
}

void GameManager::AdsGetMultipleMoney() {
  const int money = multipleMoney;
  // The video first: the return to the menu may ask for an interstitial, which must not take the
  // screen from the video the player chose.
  Interface_Ctrl::ShowAds(
      [this, money]() {
        if (Public_Ctrl* pc = Public_Ctrl::Instance())
          pc->WaitTimeToDo(0.16f, ClockState(Clock::Scaled), "", [this, money]() { AddMoney(money, Vector3(0, 0, 0), 40); });
      },
      game_links::RewardNotEarned);
  GameBackToMenu();
}

void GameManager::ShowHideRainbowParticle(bool isSwitch, float size) {
  ParticleSystem* particle = sundries.objectTeam.Get<ParticleSystem>("SceneObject", "Rainbow_Particle");
  if (!particle) return;
  if (isSwitch) particle->transform()->SetLocalScale(Vector3(size, size, size));
  particle->enableEmission = isSwitch;
}
