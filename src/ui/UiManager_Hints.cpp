// UiManager: the first-play hint of each mode, a short line over the game until the player has
// succeeded once in that mode: Charge (Arrow) "Hold, then let go in the green" until a stop scores,
// Rhythm "Tap when the note reaches the ring" until a Good or Perfect, TossUp "Tap to toss" and then
// "Tap to catch" until the first catch, Wheel "Spin for experience" until a spin has paid. The success
// is kept in the player record's sundries ("HintDone:<mode>"), so it is never shown again, and a record
// from before the hints existed simply shows them once more. The line is worked out every frame from
// what the game shows; the modes do not know about it.
#include <algorithm>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "localization/Localization_Ctrl.h"
#include "modes/wheelsurf/Mode_WheelSurf.h"
#include "modes/rhythm/Mode_Rhythm_0.h"
#include "modes/tossup/Mode_TossUp.h"
#include "ui/CanvasBox.h"
#include "ui/UiManager.h"

namespace {

constexpr std::string_view kPrefix = "HintDone:";
// Canvas units from the bottom edge to the line's middle: above the banner, below the rhythm strip and the
// wheel's spin control, on the empty floor of the force bar, clear of the wheel's back control.
constexpr float kHintLift = 300;
constexpr float kHintGap = 16;   // canvas units between the line and a control beside it
constexpr float kHintEdge = 24;  // canvas units the line keeps from the screen's side

struct HintText {
  const char* id;
  const char* fallback;
};
constexpr HintText kCharge{"HintCharge", "Hold\nthen let go in the green"};
constexpr HintText kRhythm{"HintRhythm", "Tap when the note reaches the ring"};
constexpr HintText kToss{"HintToss", "Tap to toss"};
constexpr HintText kCatch{"HintCatch", "Tap to catch"};
constexpr HintText kWheel{"HintWheel", "Spin for experience"};

// The hinted modes by type; the wheel's type carries its trailing blank.
std::string HintKey(const std::string& modeType) {
  if (modeType == "Arrow" || modeType == "Rhythm_0" || modeType == "TossUp") return modeType;
  if (modeType.rfind("WheelSurf", 0) == 0) return "WheelSurf";
  return "";
}

}  // namespace

bool UiManager::HintDone(const std::string& mode) {
  if (!PlayerStorageData_Ctrl::instance) return false;
  const auto& s = PlayerStorageData_Ctrl::instance->playerData.sundries;
  return std::find(s.begin(), s.end(), std::string(kPrefix) + mode) != s.end();
}

void UiManager::MarkHintDone(const std::string& mode) {
  PlayerStorageData_Ctrl* storage = PlayerStorageData_Ctrl::instance;
  if (!storage || mode.empty() || HintDone(mode)) return;
  storage->playerData.sundries.push_back(std::string(kPrefix) + mode);
  storage->SaveData();
}

GameObject* UiManager::HintLine() {
  if (hint_ && hint_->IsValid()) return hint_;
  hint_ = CreateUiElement("Hint_Case", transform(), Vector2(0.5f, 0), Vector2(0.5f, 0), Vector2(0, kHintLift),
                          Vector2(720, 140));
  Image* back = hint_->AddComponent<Image>();
  back->color = Color(0.17f, 0.14f, 0.25f, 0.78f);
  back->raycastTarget = false;
  GameObject* line = CreateUiElement("Hint_Text", hint_->transform(), Vector2(0, 0), Vector2(1, 1), Vector2(0, 0),
                                     Vector2(-40, 0));
  Text* t = line->AddComponent<Text>();
  t->fontSize = 46;
  t->fontStyle = FontStyle::Bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->color = Color::white();
  t->raycastTarget = false;
  hint_->SetActive(false);
  return hint_;
}

void UiManager::RefreshHint() {
  GameManager* gm = GameManager::instance;
  Mode_Base* mode = gm ? gm->currentMode : nullptr;
  // Only a game under way shows a line: the mode's name is not looked at otherwise.
  const std::string key = mode && gm->gameState == GameState::Run && mode->isActive ? HintKey(mode->modeType()) : "";
  const HintText* want = nullptr;
  if (!key.empty()) {
    // First the success, so the line goes the frame the player got it.
    bool succeeded = false;
    if (key == "Arrow") {
      succeeded = gm->roundIndex > 0;  // a stop in a band scored and the next round began
    } else if (auto* rhythm = dynamic_cast<Mode_Rhythm_0*>(mode)) {
      succeeded = rhythm->goodCount + rhythm->perfectCount > 0;
    } else if (auto* toss = dynamic_cast<Mode_TossUp*>(mode)) {
      succeeded = toss->touchCount >= 2;  // the second accepted tap is the first catch
    } else if (auto* wheel = dynamic_cast<Mode_WheelSurf*>(mode)) {
      succeeded = hintWheelBusy_ && wheel->gameStage == 0;  // back to idle after a spin: it has paid
      hintWheelBusy_ = wheel->gameStage != 0;
    }
    if (succeeded) MarkHintDone(key);
    if (!HintDone(key)) {
      if (key == "Arrow") want = &kCharge;
      else if (key == "Rhythm_0") want = &kRhythm;
      else if (key == "TossUp") want = static_cast<Mode_TossUp*>(mode)->touchCount == 0 ? &kToss : &kCatch;
      else want = mode->gameStage == 0 ? &kWheel : nullptr;  // while the wheel turns the line steps aside
    }
  } else {
    hintWheelBusy_ = false;
  }
  // While the tutorial's tap hand is up, its own line says it.
  if (RetextClickHand(mode)) want = nullptr;
  if (gm && gm->isPaused()) want = nullptr;
  if (!want) {
    if (hint_ && hint_->IsValid() && hint_->activeSelf()) hint_->SetActive(false);
    shownHint.clear();
    return;
  }
  GameObject* line = HintLine();
  if (shownHintId_ != want->id || !line->activeSelf()) {
    shownHintId_ = want->id;
    line->SetActive(true);
    RefreshHintText();
  }
  if (key == "WheelSurf") PlaceHintClearOf({"WheelSpin_Button", "WheelBack_Button"});
  else PlaceHintClearOf({});
  PlaceHintBeside(key == "Arrow" ? "Force_Progress_Strip_Case" : nullptr);
}

// Where the force bar comes down to the line (a short screen draws it standing on the banner), the line
// moves left of the bar, as far as the screen's edge allows. Null: the line stands in the middle.
void UiManager::PlaceHintBeside(const char* element) {
  RectTransform* rt = canvas_box::RectOf(hint_);
  if (!rt) return;
  GameObject* game = element ? sundries.objectTeam.Get("Panel", "Game") : nullptr;
  RectTransform* other = game ? canvas_box::RectOf(finds_.Find(game, element)) : nullptr;
  const float now = rt->anchoredPosition().x;
  canvas_box::Box line = canvas_box::BoxOf(rt);
  line.x0 -= now;
  line.x1 -= now;
  float x = 0;
  const canvas_box::Box box = other ? canvas_box::BoxOf(other) : canvas_box::Box{};
  if (other && other->gameObject()->activeInHierarchy() && canvas_box::Overlap(line, box))
    x = std::max(kHintEdge - line.x0, box.x0 - kHintGap - line.x1);
  if (now != x) rt->SetAnchoredPosition(Vector2(x, rt->anchoredPosition().y));
}

// The line sits at its usual lift unless a control of the game would be under it (the wheel's spin and back
// controls come down low on short screens): then it stands just above those controls.
void UiManager::PlaceHintClearOf(std::initializer_list<std::string_view> controls) {
  RectTransform* rt = canvas_box::RectOf(hint_);
  if (!rt) return;
  // The line's box at its usual lift (it is a direct child of the canvas: its offsets are canvas units).
  const float now = rt->anchoredPosition().y;
  canvas_box::Box line = canvas_box::BoxOf(rt);
  line.y0 += kHintLift - now;
  line.y1 += kHintLift - now;
  float raise = 0;
  GameObject* game = controls.size() ? sundries.objectTeam.Get("Panel", "Game") : nullptr;
  for (std::string_view name : controls) {
    RectTransform* control = game ? canvas_box::RectOf(game->FindDescendant(name, true)) : nullptr;
    if (!control) continue;
    const canvas_box::Box box = canvas_box::BoxOf(control);
    if (canvas_box::Overlap(line, box)) raise = std::max(raise, box.y1 - line.y0 + 16);
  }
  if (now != kHintLift + raise) rt->SetAnchoredPosition(Vector2(rt->anchoredPosition().x, kHintLift + raise));
}

// The tutorial's tap hand says "Tap to stop" for the force gauge; over the toss game it says what a tap
// does there: toss the item, then catch it.
bool UiManager::RetextClickHand(const Mode_Base* mode) {
  GameObject* game = sundries.objectTeam.Get("Panel", "Game");
  GameObject* hand = finds_.Find(game, "ClickHand_Case");
  if (!hand || !hand->activeInHierarchy()) return false;  // mostly down: its text is not looked up then
  GameObject* tip = finds_.Find(hand, "Tip_Text");
  if (!tip) return false;
  Text* t = tip->GetComponent<Text>();
  if (!t) return false;
  const auto* toss = dynamic_cast<const Mode_TossUp*>(mode);
  const std::string words = !toss ? Localization_Ctrl::TextOr("TapToStop", "", "Tap to stop")
                            : toss->touchCount == 0 ? Localization_Ctrl::TextOr(kToss.id, "", kToss.fallback)
                                                    : Localization_Ctrl::TextOr(kCatch.id, "", kCatch.fallback);
  if (t->text != words) t->text = words;
  return true;
}

void UiManager::RefreshHintText() {
  if (!hint_ || !hint_->IsValid() || shownHintId_.empty()) return;
  const HintText* all[] = {&kCharge, &kRhythm, &kToss, &kCatch, &kWheel};
  for (const HintText* h : all) {
    if (shownHintId_ != h->id) continue;
    Text* t = hint_->transform()->Find("Hint_Text")->gameObject()->GetComponent<Text>();
    t->text = Localization_Ctrl::TextOr(h->id, "", h->fallback);
    shownHint = t->text;
  }
  hint_->transform()->SetAsLastSibling();
}
