// UiManager: the settlement screen (title, gained money, button groups, the multiplied payout, the coin
// the earned coins fly from) and the revive countdown with its give-up button.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

namespace {

constexpr float kGainTextMargin = 16;   // canvas units beside the gained amount
constexpr float kContinueFadeTime = 0.64f;

// Gives 0 for a null text. SetWidth has no such check and needs a real one.
float TextWidth(Text* text) { return text ? text->preferredWidth() : 0; }

void SetWidth(Text* text, float width) {
  if (RectTransform* rt = text->GetComponent<RectTransform>())
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

}  // namespace

void UiManager::SetSettlementTitle(const std::string& content) {
  if (Text* t = GetElement<Text>("Panel", "Settlement", "Title_Text", "SetSettlementTitle")) t->text = content;
}

void UiManager::ShowHideSettlementGainCase(bool isSwitch) {
  if (GameObject* o = GetElement("Panel", "Settlement", "Gain_Case", "ShowHideSettlementGainCase"))
    o->SetActive(isSwitch);
}

// Writes the amount, fits the text's box to it and returns that box's rect, so the caller can work
// with the new size. The elements are found by the outer lambda; the inner one uses the captured
// text and takes only the value from its arguments.
RectTransform* UiManager::SetSettlementGainCase(int32_t value) {
  static const std::string key = "SetSettlementGainCase";
  return static_cast<RectTransform*>(RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* gain = GetElement("Panel", "Settlement", "Gain_Case", "SetSettlementGainCase");
        // Searched below Gain_Case because the name Money_Text is not unique on this panel: the
        // MultipleReward_Button has one too.
        GameObject* o = gain ? GetElement(gain, "Money_Text", "SetSettlementGainCase") : nullptr;
        Text* text = GetElementComponent<Text>(o, "Money_Text", "SetSettlementGainCase");
        if (!text) return {};
        return ObjectsEvent([text](const std::vector<AnyObject>& a) -> AnyObject {
          text->text = std::to_string(*static_cast<const int32_t*>(a[0]));
          // Must follow the new text, since the preferred width depends on it. An amount that
          // needs 84 units gets a box of 100.
          SetWidth(text, TextWidth(text) + kGainTextMargin);
          return text->GetComponent<RectTransform>();
        });
      },
      {&value}));
}

void UiManager::SetSettlementButtonsGroup(bool isSwitch) {
  // The advert group offers to multiply the payout: with nothing to multiply a player would watch a whole
  // video for nothing, so the plain group shows instead, in every mode.
  if (!GameManager::instance || GameManager::instance->multipleMoney <= 0) isSwitch = false;
  GameObject* withAds = GetElement("Panel", "Settlement", "Button_Case_0", "SetSettlementButtonsGroup");
  GameObject* plain = GetElement("Panel", "Settlement", "Button_Case_1", "SetSettlementButtonsGroup");
  // The two groups get opposite states, so one call swaps them. If one of them is not found, the
  // other is still switched.
  if (withAds) withAds->SetActive(isSwitch);
  if (plain) plain->SetActive(!isSwitch);
}

// Writes the multiplied payout into the button's own Money_Text and returns the button. Both are
// required: with either one missing the outer lambda returns an empty event and nothing is
// written.
Button* UiManager::SetMultipleMoneyCase(int32_t value) {
  static const std::string key = "SetMultipleMoneyCase";
  return static_cast<Button*>(RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* b = GetElement("Panel", "Settlement", "MultipleReward_Button", "SetMultipleMoneyCase");
        Button* button = GetElementComponent<Button>(b, "MultipleReward_Button", "SetMultipleMoneyCase");
        GameObject* o = b ? GetElement(b, "Money_Text", "SetMultipleMoneyCase") : nullptr;
        Text* text = GetElementComponent<Text>(o, "Money_Text", "SetMultipleMoneyCase");
        if (!button || !text) return {};
        return ObjectsEvent([button, text](const std::vector<AnyObject>& a) -> AnyObject {
          text->text = std::to_string(*static_cast<const int32_t*>(a[0]));
          // Measured after the text is set, as for the gain, but without the extra margin.
          SetWidth(text, TextWidth(text));
          return button;
        });
      },
      {&value}));
}

// Gives the place of the coin inside Gain_Case with z flattened to 0. A missing element yields the
// zero vector, which the caller cannot tell from a real position at the origin.
Vector3 UiManager::GetSettlementCoin_ImagePos() {
  GameObject* gain = GetElement("Panel", "Settlement", "Gain_Case", "GetSettlementCoin_ImagePos");
  GameObject* coin = gain ? GetElement(gain, "Coin_Image", "GetSettlementCoin_ImagePos") : nullptr;
  if (!coin) return Vector3(0, 0, 0);
  // Every element under the overlay canvas has screen pixels as its world space.
  Vector3 p = coin->transform()->position();
  return Vector3(p.x, p.y, 0);
}

namespace {
// What the countdown keeps between calls: its elements, the latest call's arguments and how far it ran.
struct ReviveCountdown {
  Button* continueButton = nullptr;
  Image* progressImage = nullptr;
  Text* progressText = nullptr;
  float coolDown = 10;
  float continueTime = 3;
  float remaining = 0;              // seconds the running (or paused) countdown has left
  std::function<void()> finishEvent;
  std::function<void()> finish;     // the latest call's end: finishEvent once, then the countdown stops
  std::function<void(float)> step;  // the latest call's step: ring and seconds
  std::vector<std::pair<Graphic*, Color>> authored;  // the give-up button's graphics with their scene colours
};
// The countdown of the screen manager that built it last (what ResumeReviveCoolDown continues).
std::weak_ptr<ReviveCountdown> gCountdown;
}  // namespace

void UiManager::ReviveCoolDown(float coolDown, float continueTime, std::function<void()> finishEvent) {
  static const std::string key = "ReviveCoolDown";
  RunHandler(
      key,
      [this]() -> ObjectsEvent {
        GameObject* cont = GetElement("Panel", "Revive", "Continue_Button", "ReviveCoolDown");
        Button* button = GetElementComponent<Button>(cont, "Continue_Button", "ReviveCoolDown");
        GameObject* revive = GetElement("Panel", "Revive", "Revive_Button", "ReviveCoolDown");
        GameObject* po = revive ? GetElement(revive, "Progress_Image", "ReviveCoolDown") : nullptr;
        GameObject* pt = revive ? GetElement(revive, "Progress_Text", "ReviveCoolDown") : nullptr;
        Image* ring = GetElementComponent<Image>(po, "Progress_Image", "ReviveCoolDown");
        Text* seconds = GetElementComponent<Text>(pt, "Progress_Text", "ReviveCoolDown");
        if (!button || !ring || !seconds) return {};
        auto state = std::make_shared<ReviveCountdown>();
        state->continueButton = button;
        state->progressImage = ring;
        state->progressText = seconds;
        gCountdown = state;
        return ObjectsEvent([state](const std::vector<AnyObject>& a) -> AnyObject {
          gCountdown = state;
          state->coolDown = *static_cast<const float*>(a[0]);
          state->continueTime = *static_cast<const float*>(a[1]);
          state->finishEvent = *static_cast<const std::function<void()>*>(a[2]);
          state->remaining = state->coolDown;
          Public_Ctrl* pc = Public_Ctrl::Instance();
          float cd = state->coolDown;
          // One countdown ends once: a second tap on the give-up button while the next screen is on its
          // way (or the end step after a tap) must not run the give-up again.
          auto ended = std::make_shared<bool>(false);
          std::weak_ptr<ReviveCountdown> weak = state;  // the state holds these two: no cycle
          state->finish = [weak, ended] {
            if (*ended) return;
            *ended = true;
            // Copied first: the finish action may start a new countdown that replaces the stored one.
            std::shared_ptr<ReviveCountdown> s = weak.lock();
            std::function<void()> f = s ? s->finishEvent : nullptr;
            if (f) f();
            if (Public_Ctrl* p = Public_Ctrl::Instance()) p->StopIE("ReviveCoolDown");
          };
          state->step = [weak, cd](float r) {
            std::shared_ptr<ReviveCountdown> s = weak.lock();
            if (!s) return;
            s->remaining = r;
            s->progressImage->fillAmount = cd > 0 ? r / cd : 0;
            s->progressText->text = std::to_string(static_cast<int>(std::ceil(r)));
          };
          Button* button = state->continueButton;
          button->onClick.RemoveAllListeners();
          button->onClick.AddListener([finish = state->finish] { finish(); });
          button->gameObject()->SetActive(false);
          if (!pc) {
            state->step(cd);
            return nullptr;
          }
          pc->KeepTimeDoing(cd, ClockState(Clock::Scaled), "ReviveCoolDown", state->step,
                            [finish = state->finish] { finish(); });
          GameObject* buttonObj = button->gameObject();
          if (state->authored.empty())
            for (Graphic* g : buttonObj->GetComponentsInChildren<Graphic>(true)) state->authored.emplace_back(g, g->color);
          pc->WaitTimeToDo(state->continueTime, ClockState(Clock::Scaled), "", [buttonObj, state] {
            Public_Ctrl* p = Public_Ctrl::Instance();
            if (!p || !buttonObj->IsValid()) return;
            p->KeepTimeDoing(kContinueFadeTime, ClockState(Clock::Scaled), "",
                             [buttonObj, state](float r) {
                               if (!buttonObj->IsValid()) return;
                               buttonObj->SetActive(true);
                               // Each graphic fades in to its own authored look (an invisible hit area
                               // stays invisible instead of turning into a white box).
                               float a = Mathf::Lerp(1, 0, r / kContinueFadeTime);
                               for (auto& [g, c] : state->authored) {
                                 if (!g->IsValid()) continue;
                                 g->color = Color(c.r, c.g, c.b, c.a * a);
                               }
                             },
                             nullptr);
          });
          return nullptr;
        });
      },
      {&coolDown, &continueTime, &finishEvent});
}

void UiManager::ResumeReviveCoolDown() {
  std::shared_ptr<ReviveCountdown> state = gCountdown.lock();
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!state || !state->finish || !pc) return;
  // Stopped for a video that paid nothing: the same countdown goes on from where it stood.
  pc->KeepTimeDoing(std::max(state->remaining, 0.0f), ClockState(Clock::Scaled), "ReviveCoolDown", state->step,
                    [finish = state->finish] { finish(); });
}

