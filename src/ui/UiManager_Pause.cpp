// UiManager: the pause control of a running game and the "Paused" screen. The control sits in the top
// corner of the game screen while a game runs; the back key (Escape on a desktop) and the window losing
// focus do the same. The screen dims the frozen game behind it and offers to resume or to go back to the
// menu (the game controller does the pausing, GameManager_Pause.cpp). Both are built here, in code, over
// every panel, and their words come from the localization table like the scene's texts.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "localization/Localization_Text.h"
#include "ui/CanvasBox.h"
#include "ui/UiManager.h"

namespace {

constexpr float kControlSize = 120;
constexpr float kControlTop = 400;  // canvas units below the top edge: under the level row and its flags
constexpr float kControlGap = 12;   // canvas units kept under the HUD's top band

// A line of text filling `parent`, its words from the table entry `id` (`fallback` until there is one).
Text* AddLabel(GameObject* parent, const char* id, const char* fallback, int size, Color color) {
  GameObject* o = CreateUiElement("Text", parent->transform(), Vector2(0, 0), Vector2(1, 1), Vector2(0, 0),
                                  Vector2(-24, 0));
  Text* t = o->AddComponent<Text>();
  t->text = fallback;
  t->fontSize = size;
  t->fontStyle = FontStyle::Bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->color = color;
  t->raycastTarget = false;
  Localization_Text* l = o->AddComponent<Localization_Text>();
  l->id = id;
  l->Init();
  return t;
}

Button* AddButton(GameObject* parent, const char* name, const char* sprite, Vector2 pos, Vector2 size) {
  GameObject* o = CreateUiElement(name, parent->transform(), Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), pos, size);
  Image* img = o->AddComponent<Image>();
  img->sprite = Sprite::Load(sprite);
  img->raycastTarget = true;
  Button* b = o->AddComponent<Button>();
  b->transition = SelectableTransition::ColorTint;
  return b;
}

}  // namespace

GameObject* UiManager::PauseControl() {
  if (pauseControl_ && pauseControl_->IsValid()) return pauseControl_;
  pauseControl_ = CreateUiElement("Pause_Button", transform(), Vector2(0, 1), Vector2(0, 1),
                                  Vector2(24 + kControlSize / 2, -kControlTop), Vector2(kControlSize, kControlSize));
  Image* img = pauseControl_->AddComponent<Image>();
  img->sprite = Sprite::Load("sprites/ui/pause.svg");
  img->raycastTarget = true;
  Button* b = pauseControl_->AddComponent<Button>();
  b->transition = SelectableTransition::ColorTint;
  b->onClick.AddListener([this]() {
    PlayButtonVoice("Open");
    if (GameManager::instance) GameManager::instance->PauseGame();
  });
  pauseControl_->SetActive(false);
  PlacePauseControl();
  return pauseControl_;
}

void UiManager::PlacePauseControl() {
  if (!pauseControl_ || !pauseControl_->IsValid()) return;
  RectTransform* r = pauseControl_->GetComponent<RectTransform>();
  if (!r) return;
  // Where it was drawn for a 16:9 screen, or lower: a tall screen moves the level row and its flags down
  // (and a notch more), and the control must not land on a flag.
  r->SetAnchoredPosition(Vector2(24 + kControlSize / 2, -kControlTop));
  if (hudBottom_ <= 0) return;
  const float top = canvas_box::BoxOf(r).y1, ceiling = hudBottom_ - kControlGap;
  if (top > ceiling) canvas_box::MoveBy(r, 0, ceiling - top);
}

GameObject* UiManager::PauseScreen() {
  if (pauseScreen_ && pauseScreen_->IsValid()) return pauseScreen_;
  pauseScreen_ = CreateUiElement("Pause_Case", transform(), Vector2(0, 0), Vector2(1, 1), Vector2(0, 0),
                                 Vector2(0, 0));
  Image* dim = pauseScreen_->AddComponent<Image>();
  dim->color = Color(0, 0, 0, 0.64f);
  dim->raycastTarget = true;  // the frozen game behind takes no tap
  GameObject* panel = CreateUiElement("Pause_Panel", pauseScreen_->transform(), Vector2(0.5f, 0.5f),
                                      Vector2(0.5f, 0.5f), Vector2(0, 60), Vector2(760, 640));
  Image* back = panel->AddComponent<Image>();
  back->sprite = Sprite::Load("sprites/ui/panel_light.svg");
  back->raycastTarget = true;
  GameObject* title = CreateUiElement("Title_Text", panel->transform(), Vector2(0.5f, 1), Vector2(0.5f, 1),
                                      Vector2(0, -100), Vector2(640, 100));
  AddLabel(title, "Paused", "Paused", 72, Color(0.17f, 0.14f, 0.25f, 1));
  Button* resume = AddButton(panel, "Resume_Button", "sprites/ui/button_green.svg", Vector2(0, -10), Vector2(520, 150));
  AddLabel(resume->gameObject(), "Resume", "Resume", 56, Color::white());
  resume->onClick.AddListener([this]() {
    PlayButtonVoice("Close");
    if (GameManager::instance) GameManager::instance->ResumeGame();
  });
  Button* menu = AddButton(panel, "ToMenu_Button", "sprites/ui/button_blue.svg", Vector2(0, -190), Vector2(520, 130));
  AddLabel(menu->gameObject(), "BackToMenu", "Back to Menu", 48, Color::white());
  menu->onClick.AddListener([this]() {
    PlayButtonVoice("Click");
    if (GameManager::instance) GameManager::instance->QuitPausedGame();
  });
  pauseScreen_->SetActive(false);
  return pauseScreen_;
}

void UiManager::ShowPauseScreen(bool isSwitch) {
  GameObject* screen = PauseScreen();
  screen->transform()->SetAsLastSibling();  // over every panel and popup
  screen->SetActive(isSwitch);
  RefreshPauseControl();
}

bool UiManager::pauseScreenShown() const { return pauseScreen_ && pauseScreen_->IsValid() && pauseScreen_->activeSelf(); }

void UiManager::RefreshPauseControl() {
  GameManager* gm = GameManager::instance;
  GameObject* game = nullptr;  // looked up only in a game under way
  const bool show = gm && gm->gameState == GameState::Run && !gm->isPaused() &&
                    (game = sundries.objectTeam.Get("Panel", "Game")) && game->activeInHierarchy();
  GameObject* control = PauseControl();
  if (control->activeSelf() != show) control->SetActive(show);
  if (show) control->transform()->SetAsLastSibling();
}

bool UiManager::HandlePauseKeys(bool backKey) {
  GameManager* gm = GameManager::instance;
  if (!gm) return false;
  // Only play pauses: the settlement and the revive offer (the rhythm and bar games keep the state at Run
  // behind them) have their own buttons, and leaving from a pause there would forfeit their payout.
  // Whether the game panel is up, looked at once and only when a key asks.
  int playingSeen = -1;
  auto playing = [&] {
    if (playingSeen < 0) {
      GameObject* game = sundries.objectTeam.Get("Panel", "Game");
      playingSeen = game && game->activeInHierarchy() ? 1 : 0;
    }
    return playingSeen == 1;
  };
  if (Input::GetKeyDown(kFocusLostKey) && playing()) gm->PauseGame();
  if (!backKey) return false;
  if (gm->isPaused()) {  // the back key on the pause screen resumes, as its first button does
    gm->ResumeGame();
    return true;
  }
  if (gm->gameState == GameState::Run && playing() && popupNameList.empty()) {
    gm->PauseGame();
    return gm->isPaused();
  }
  return false;
}
