// The menu's figure cards: one card per figure under "FigureData_Case" (child i = figure i), only the
// selected one on screen, sliding sideways when the figure changes; each card's item and body buttons
// drawn in the state the economy decides (0 pay, 1 locked, 2 advert, 3 maximum); the two shop arrows.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "data/GameData_Ctrl.h"
#include "localization/Localization_Ctrl.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "game/GameLinks.h"

using game_links::Clock;
using game_links::ClockState;

namespace {

constexpr const char* kPanel = "Panel";
constexpr const char* kMenu = "Menu";
// Seconds a card slide lasts. The tick also divides by it, so it has to stay above zero; the same
// goes for kArrowTime.
constexpr float kSlideTime = 0.32f;
constexpr float kArrowTime = 0.16f;

// Reads argument i of a handler call, or null past the end of the list. The cast is unchecked: T
// must be the type whose address the caller put there, int32_t for the card switch and Vector2 for
// the arrows.
template <class T> T* ArgAt(const std::vector<AnyObject>& args, size_t i) {
  return i < args.size() ? static_cast<T*>(args[i]) : nullptr;
}

// Every object of the subtree, the root first, inactive ones included.
void Collect(Transform* t, std::vector<GameObject*>& out) {
  // An object that is no longer valid drops out together with everything below it.
  if (!t || !t->gameObject()->IsValid()) return;
  out.push_back(t->gameObject());
  for (Transform* c : t->children()) Collect(c, out);
}

// Replaces the whole colour, alpha included; an object without a Graphic is left as it is.
void SetGraphicColor(GameObject* o, Color c) {
  if (Graphic* g = o->GetComponent<Graphic>()) g->color = c;
}

// The body button's reward line, "+34Exp" in English; each language writes its own word for experience.
std::string ExpRewardText(int reward) {
  const std::string n = std::to_string(reward);
  return Localization_Ctrl::TextOr("exp&n", n, "+" + n + "Exp");
}

// Null both when the player storage does not exist yet and when it has no record for the index, so
// callers need only one test.
FigureStorageData* RecordOf(int index) {
  return PlayerStorageData_Ctrl::instance ? PlayerStorageData_Ctrl::instance->GetFigureData(index) : nullptr;
}

// The card colours by name; the canvas's colour group wins, these stand in for names it lacks.
Color CardColor(const ColorGroup& group, const std::string& name) {
  // The first pack with a matching name wins, so a later duplicate in the group has no effect.
  for (const ColorPack& p : group.colorPacks)
    if (p.name == name) return p.color;
  static const std::pair<const char*, Color> kDefaults[] = {
      {"item_Case", Color(1.f, 0.82f, 0.25f, 1)},   {"item_Button", Color(1.f, 0.93f, 0.62f, 1)},
      {"item_State", Color(0.91f, 0.45f, 0.13f, 1)}, {"body_Case", Color(0.36f, 0.78f, 1.f, 1)},
      {"body_Button", Color(0.72f, 0.9f, 1.f, 1)},   {"body_State", Color(0.2f, 0.45f, 0.85f, 1)},
      {"lock_Case", Color(0.55f, 0.55f, 0.6f, 1)},   {"lock_Button", Color(0.75f, 0.75f, 0.78f, 1)},
      {"lock_State", Color(0.35f, 0.35f, 0.4f, 1)},
  };
  for (const auto& [n, c] : kDefaults)
    if (name == n) return c;
  // A name found in neither list comes out white rather than failing.
  return Color::white();
}

// Moves a card in its parent's frame and ignores z. The validity test matters because the slide
// calls this on later frames, when a card may already be gone.
void SetAnchored(GameObject* card, Vector3 p) {
  if (!card || !card->IsValid()) return;
  if (RectTransform* r = card->GetComponent<RectTransform>()) r->SetAnchoredPosition(Vector2(p.x, p.y));
}

// The button `buttonName` of figure card `index` and the figure's record, or null (logged once for
// `operation`) when the card, the button or the record is missing.
Transform* CardButton(UiManager& ui, int index, const char* buttonName, const char* operation, FigureStorageData*& f) {
  GameObject* holder = ui.GetElement(kPanel, kMenu, "FigureData_Case", operation);
  if (!holder) return nullptr;
  Transform* card = holder->transform()->GetChild(index);
  Transform* button = card ? card->FindDescendant(buttonName) : nullptr;
  // The record is written before the check, so f can be set even though null is returned. Callers
  // therefore test the returned button and not f.
  f = RecordOf(index);
  if (!button || !f) {
    ui.ReportMissing("figure card " + std::to_string(index) + " / " + buttonName, operation);
    return nullptr;
  }
  return button;
}

}  // namespace

// Fills the holder up to Count cards by copying child 0, which serves as both the template and the
// card of figure 0. Count 5 makes four copies, and Count 1 or less makes none. Existing copies are
// not counted, so the holder should contain only the template at the call.
void UiManager::CreateFigureData_Case(int32_t Count) {
  GameObject* holder = GetElement(kPanel, kMenu, "FigureData_Case", "CreateFigureData_Case");
  if (!holder) return;
  Transform* cardTemplate = holder->transform()->GetChild(0);
  if (!cardTemplate) {
    ReportMissing("FigureData_Case card template", "CreateFigureData_Case");
    return;
  }
  RectTransform* templateRect = cardTemplate->gameObject()->GetComponent<RectTransform>();
  for (int i = 1; i < Count; ++i) {
    GameObject* card = Public_Ctrl::Create("Ui", "FigureData_Case", cardTemplate->gameObject(), holder->transform(),
                                           cardTemplate->position(), 0);
    if (!card) continue;
    // Child order is what ties a card to its figure: the refresh and slide code find card i with
    // GetChild(i).
    card->transform()->SetAsLastSibling();
    if (templateRect)
      if (RectTransform* r = card->GetComponent<RectTransform>()) r->SetAnchoredPosition(templateRect->anchoredPosition());
  }
  FitMenuTexts();  // the copies' texts, on a screen that draws the cards smaller
}

// Slides the chosen card in and the shown one out. The build step finds the holder and makes the
// handler; the handler does the work with the index passed by address, which it copies into locals
// before the timer's later ticks need it.
void UiManager::SwitchFigureData_Case(int32_t index) {
  auto build = [this]() -> ObjectsEvent {
    GameObject* holder = GetElement(kPanel, kMenu, "FigureData_Case", "SwitchFigureData_Case");
    if (!holder) return ObjectsEvent();
    // The card that slid out during the previous switch.
    auto lastCase = std::make_shared<GameObject*>(nullptr);
    // lastCase is a shared pointer because this lambda is not mutable: it can still write through
    // the pointer, and the value lasts from one switch to the next.
    return ObjectsEvent([this, holder, lastCase](const std::vector<AnyObject>& args) -> AnyObject {
      const int cards = holder->transform()->childCount();
      if (cards == 0) return nullptr;
      // An index out of range goes to the nearest card: with 5 cards, 7 becomes 4 and -1 becomes
      // 0. The comparison below uses the clamped value, so asking for 7 while card 4 is shown does
      // nothing.
      const int target = std::clamp(*ArgAt<int32_t>(args, 0), 0, cards - 1);
      const int last = currentFigureData_CaseIndex;
      if (last == target) return nullptr;
      const float W = static_cast<float>(Screen::width());
      // A card left half-way by an interrupted switch goes fully out first.
      if (*lastCase) SetAnchored(*lastCase, Vector3(-W, 0, 0));
      // When the current index names no card, as with -1, nothing new is recorded as leaving; on a
      // first switch the target then slides in alone.
      if (last >= 0 && last < cards) *lastCase = holder->transform()->GetChild(last)->gameObject();
      GameObject* current = holder->transform()->GetChild(target)->gameObject();
      const bool forward = last < target;
      GameObject* leaving = *lastCase;
      AnimationCurve* ease = curveGroup.Get("FastToSlow");
      if (Public_Ctrl* pc = Public_Ctrl::Instance()) {
        pc->KeepTimeDoing(kSlideTime, ClockState(Clock::Scaled), "SwitchFigureData_Case", [current, leaving, forward, W, ease](float r) {
          // r is the time left, so u runs from 0 to 1.
          const float u = 1 - r / kSlideTime;
          // Without the curve the slide is linear. The clamp stops a curve that overshoots from
          // carrying the cards past their end positions.
          const float e = Mathf::Clamp01(ease ? ease->Evaluate(u) : u);
          // Going to a higher index brings the new card in from the right, otherwise from the
          // left. With W 1080, going forward at e 0.5, the new card is at 540 and the leaving one
          // at -540: they stay one width apart.
          const float side = forward ? W : -W;
          SetAnchored(current, Vector3(side * (1 - e), 0, 0));
          if (leaving) SetAnchored(leaving, Vector3(-side * e, 0, 0));
        });
      } else {
        // With no timer service the cards jump straight to the positions the slide would end at.
        SetAnchored(current, Vector3::zero());
        if (leaving) SetAnchored(leaving, Vector3(forward ? -W : W, 0, 0));
      }
      // Set as the slide starts, not when it ends, so a switch made during the slide counts from
      // the new card.
      currentFigureData_CaseIndex = target;
      return nullptr;
    });
  };
  RunHandler("SwitchFigureData_Case", build, {&index});
}

// Redraws one card's item button from the record and the given state; it does not work out the
// state itself. Parts are recognised by object name, so renaming one in the canvas silently stops
// its update.
void UiManager::RefreshFigureData_Item_Button(int32_t index, int32_t state) {
  FigureStorageData* f = nullptr;
  Transform* button = CardButton(*this, index, "Item_Button", "RefreshFigureData_Item_Button", f);
  if (!button) return;
  Sprite* icon = nullptr;
  if (GameData_Ctrl::instance)
    if (ShopData* ladder = GameData_Ctrl::instance->itemTeam[index])
      if (GoodsData* goods = (*ladder)[f->itemIndex]) icon = goods->sprite;
  const int price = PlayerStorageData_Ctrl::instance ? PlayerStorageData_Ctrl::instance->GetArrowShopPriceByLevel(f->itemIndex) : 0;
  // Levels are stored from 0 and shown from 1: itemIndex 0 reads "Lv. 1".
  const std::string level = std::to_string(f->itemIndex + 1);
  const ColorGroup& colors = sundries.colorGroup;
  const bool locked = state == 1;

  std::vector<GameObject*> parts;
  // Inactive parts have to be in the list: Max_Case, Ads_Case and the others switched off by an
  // earlier state could not be switched on again otherwise.
  Collect(button, parts);
  for (GameObject* o : parts) {
    const std::string& n = o->name;
    if (n == "Item_Image") {
      // With no goods entry or sprite for this level the button keeps the picture it has.
      if (Image* img = o->GetComponent<Image>(); img && icon) img->sprite = icon;
    } else if (n == "Item_Case") {
      SetGraphicColor(o, CardColor(colors, locked ? "lock_Case" : "item_Case"));
    } else if (n == "Item_Button") {
      SetGraphicColor(o, CardColor(colors, locked ? "lock_Button" : "item_Button"));
    } else if (n == "State_Case") {
      SetGraphicColor(o, CardColor(colors, locked ? "lock_State" : "item_State"));
    } else if (n == "Max_Case") {
      o->SetActive(state == 3);
    } else if (n == "Price_Text") {
      if (Text* t = o->GetComponent<Text>()) {
        t->text = std::to_string(price);
        if (state != 3) t->color = locked ? Color::red() : Color::white();
      }
    } else if (n == "Price_Case") {
      // A locked item still shows its price, in red; the body button hides its price when locked.
      o->SetActive(state == 0 || state == 1);
    } else if (n == "Ads_Case") {
      o->SetActive(state == 2);
    } else if (n == "Reward_Text") {
      o->SetActive(state != 3);
    } else if (n == "Level_Text") {
      if (Text* t = o->GetComponent<Text>()) t->text = Localization_Ctrl::TextOr("lv&n", level, "Lv. " + level);
    }
  }
}

// Works like the item button's refresh, but with the body colours, an experience reward line and
// no level text.
void UiManager::RefreshFigureData_Body_Button(int32_t index, int32_t state) {
  FigureStorageData* f = nullptr;
  Transform* button = CardButton(*this, index, "Body_Button", "RefreshFigureData_Body_Button", f);
  if (!button) return;
  PlayerStorageData_Ctrl* store = PlayerStorageData_Ctrl::instance;
  // The price is looked up by levelCount() and the reward below by level. These are separate
  // values of the record and cannot stand in for each other.
  const int price = store ? store->GetExpPriceByLevel(f->levelCount()) : 0;
  const int reward = store ? store->GetExpByLevel(f->level) : 0;
  const ColorGroup& colors = sundries.colorGroup;
  const bool locked = state == 1;

  std::vector<GameObject*> parts;
  Collect(button, parts);
  for (GameObject* o : parts) {
    const std::string& n = o->name;
    if (n == "Item_Image") {
      // A locked body button shows its picture blacked out; the sprite itself is not changed here.
      SetGraphicColor(o, locked ? Color::black() : Color::white());
    } else if (n == "Item_Case") {
      SetGraphicColor(o, CardColor(colors, locked ? "lock_Case" : "body_Case"));
    } else if (n == "Body_Button") {
      SetGraphicColor(o, CardColor(colors, locked ? "lock_Button" : "body_Button"));
    } else if (n == "State_Case") {
      SetGraphicColor(o, CardColor(colors, locked ? "lock_State" : "body_State"));
    } else if (n == "Max_Case") {
      o->SetActive(state == 3);
      Debug::Log(state == 3 ? "true" : "false");
    } else if (n == "Price_Text") {
      if (Text* t = o->GetComponent<Text>()) {
        t->text = std::to_string(price);
        if (state != 3) t->color = locked ? Color::red() : Color::white();
      }
    } else if (n == "Price_Case") {
      o->SetActive(state == 0);
    } else if (n == "Ads_Case") {
      // The advert mark only where a tap plays the advert: a locked button shows its lock colours alone.
      o->SetActive(state == 2);
    } else if (n == "Reward_Text") {
      o->SetActive(state != 3);
      // Written in every state, even at the maximum, where the line above has just hidden the
      // object.
      if (Text* t = o->GetComponent<Text>()) t->text = ExpRewardText(reward);
    }
  }
}

// Dims the shop arrow that has nowhere left to go, judged by x: at 0 or less the left one, at 1 or
// more the right one. In between, at 0.5 for example, both return to full.
void UiManager::ArrowShopArrowPerformance(Vector2 vecterBlend) {
  auto build = [this]() -> ObjectsEvent {
    Transform* leftT = transform()->FindDescendant("LeftArrow_Image");
    Transform* rightT = transform()->FindDescendant("RightArrow_Image");
    Image* left = leftT ? leftT->gameObject()->GetComponent<Image>() : nullptr;
    Image* right = rightT ? rightT->gameObject()->GetComponent<Image>() : nullptr;
    // Marks the two arrows as still to be drawn properly: once each, on the first call.
    Debug::LogError("要改");
    Debug::LogError("要改");
    if (!left || !right) {
      ReportMissing("LeftArrow_Image / RightArrow_Image", "ArrowShopArrowPerformance");
      return ObjectsEvent();
    }
    return ObjectsEvent([left, right](const std::vector<AnyObject>& args) -> AnyObject {
      const float x = ArgAt<Vector2>(args, 0)->x;
      // The current alpha is the only record of whether an arrow is dimmed, so other code that
      // changes it also changes which fades start here.
      const float a = left->color.a, b = right->color.a;
      Public_Ctrl* pc = Public_Ctrl::Instance();
      // The names read backwards: r counts down, so the blend starts at `to` and finishes at
      // `from`. That is why the branch without a timer sets `from` at once.
      auto fade = [pc](Image* img, const char* name, Color from, Color to) {
        if (!pc) {
          img->color = from;
          return;
        }
        pc->KeepTimeDoing(kArrowTime, ClockState(Clock::Scaled), name, [img, from, to](float r) {
          if (img->IsValid()) img->color = Color::Lerp(from, to, r / kArrowTime);
        });
      };
      const Color opaque(1, 1, 1, 1), dim(1, 1, 1, 0.32f), half(1, 1, 1, 0.5f);
      // With x 0 and alpha 1 the left arrow goes from opaque to 0.32. A later call with x 0 finds
      // 0.32, passes neither test and leaves it dimmed.
      if (x <= 0 && a >= 1) fade(left, "SetArrowShopLeftArrow_Image", dim, opaque);
      else if (x > 0 && a <= 0.32f) fade(left, "SetArrowShopLeftArrow_Image", opaque, dim);
      if (x >= 1 && b >= 1) fade(right, "SetArrowShopRightArrow_Image", dim, opaque);
      else if (x < 1 && b <= 0.5f) fade(right, "SetArrowShopRightArrow_Image", opaque, half);
      return nullptr;
    });
  };
  RunHandler("ArrowShopArrowPerformance", build, {&vecterBlend});
}

void UiManager::ShakeCardPrice(int32_t index, const std::string& button) {
  FigureStorageData* f = nullptr;
  Transform* b = CardButton(*this, index, button.c_str(), "ShakeCardPrice", f);
  Transform* price = b ? b->FindDescendant("Price_Case") : nullptr;
  RectTransform* rt = price ? price->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  // The rest position is kept across shakes, so a tap during a shake does not walk the price away.
  static const std::string key = "ShakeCardPrice";
  // Stored once per rect and not updated here, so a price box moved afterwards would return to its
  // first stored place.
  if (!shakeRest_.count(rt)) shakeRest_[rt] = rt->anchoredPosition();
  const Vector2 rest = shakeRest_[rt];
  constexpr float kShakeTime = 0.32f, kShakeWidth = 16;
  Public_Ctrl* pc = Public_Ctrl::Instance();
  if (!pc) return;
  // The name includes the card and the button, so shakes of different buttons run under different
  // names. The unscaled clock sets this apart from the slide and the arrows, which use the scaled
  // one.
  pc->KeepTimeDoing(kShakeTime, ClockState(Clock::Unscaled), key + std::to_string(index) + button,
                    [rt, rest](float r) {
                      if (!rt->IsValid()) return;
                      const float t = 1 - r / kShakeTime;
                      // Three full swings that die out: at t 0.25 the sine is -1 and the offset
                      // -12, and at t 1 it is 0.
                      const float dx = kShakeWidth * std::sin(t * 6 * Mathf::PI) * (1 - t);
                      rt->SetAnchoredPosition(Vector2(rest.x + dx, rest.y));
                    },
                    [rt, rest]() {
                      // Puts the box exactly at rest, whatever offset the last tick left.
                      if (rt->IsValid()) rt->SetAnchoredPosition(rest);
                    });
}
