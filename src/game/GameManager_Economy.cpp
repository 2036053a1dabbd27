// Money, experience and the two upgrade buttons of the figure cards.
//
// Experience comes in two layers: the record's `exp` (real) and the shadow `viceExp` the modes add to while
// the player scores; a won game commits the shadow (RealExpEqualViceExp), a lost one drops it
// (ViceExpEqualRealExp). An upgrade the player cannot pay for may be offered for a rewarded advert, at
// most once of each kind between two returns to the menu.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/GameManager.h"
#include "game/GameLinks.h"
#include "data/PlayerStorageData.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "data/ShopData.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "data/FigureSkin.h"
#include "data/GameData_Ctrl.h"
#include "input/Camera_Ctrl.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "services/Interface_Ctrl.h"

using namespace game_links;

namespace {

// The tint of the experience dots, shared by AddExp and AddViceExp so that both flights look
// alike.
const Color kStandardYellow{1, 235.f / 255.f, 4.f / 255.f, 1};

bool Listed(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Turns a position in screen pixels into the canvas units the flying particles use. Only x and y
// are scaled; z passes through.
Vector3 Scaled(Vector3 p, Vector2 rate) { return Vector3(p.x * rate.x, p.y * rate.y, p.z); }

// The ladder length the item button compares with: the first ladder of the item team.
int FirstLadderCount() {
  // A missing team or an empty first slot counts as length 0. The comparisons with length - 1 then
  // treat every item index from 0 up as the last rung, so no item upgrade is offered or sold.
  AllShopData* team = ItemTeam();
  ShopData* first = team ? (*team)[0] : nullptr;
  return first ? first->Count() : 0;
}

}  // namespace

// Number of coins AddMoney flies: a fifth of the amount rounded up, at most limitCount.
int AddMoneyCoinCount(int differValue, int limitCount) {
  // For example, 12 gives 2.4 and so 3 coins. With a limitCount of 2 the result is 2, and a
  // negative amount gives 0.
  int n = static_cast<int>(std::ceil(differValue * 0.2f));
  // The inner max keeps the upper bound from falling below 0, because std::clamp is undefined when
  // its bounds are reversed.
  return std::clamp(n, 0, std::max(limitCount, 0));
}

// Credits and saves the money at once; the coins that follow only show it. An interrupted flight
// therefore loses nothing, and code that runs right after this call already reads the new balance.
void GameManager::AddMoney(int differValue, Vector3 screenPos, int limitCount) {
  PlayerStorageData* record = Record();
  if (!record) return;
  const int n = AddMoneyCoinCount(differValue, limitCount);
  // Fallback for when the money text is not found: the coins then end where they start.
  Vector3 target = screenPos;
  UiManager* ui = Ui();
  // The money text sits somewhere below the "Public" panel (the canvas nests it in the money box's own
  // rows), so it is found among the descendants, not only the direct children.
  if (ui)
    if (GameObject* moneyCase = ui->GetElement("Panel", "Public", "Money_Case", "AddMoney"))
      if (GameObject* text = ui->GetElement(moneyCase, "Money_Text", "AddMoney")) {
        // Canvas elements sit in screen pixels; the coins aim at the middle of the number.
        target = text->transform()->position();
        if (RectTransform* rt = text->GetComponent<RectTransform>()) target = rt->WorldCentre();
      }
  // A plain + on two ints could overflow, which is undefined for signed values, so the sum goes
  // through SaturatingAdd.
  record->money = SaturatingAdd(record->money, differValue);
  Save();
  // With no coins to fly, for instance with a limitCount of 0, the money is still credited, but
  // the money box is not opened from here.
  if (ui && n > 0) {
    // Shared on the heap because the coin callbacks run after this method has returned and must
    // all see the same pitch.
    auto pitch = std::make_shared<float>(1.6f);
    const Vector2 rate = ui->canvasRate();
    ui->CommonFlyParticle(
        sundries.spriteTeam.Get("Particle", "Coin"), Color::white(), n, Scaled(screenPos, rate), Scaled(target, rate),
        [ui]() {
          ui->ShowHideMoneyCase(true, 0.32f);
          // The record is read again when the callback runs, so the box shows the balance of that
          // moment, including money added or spent during the flight.
          if (PlayerStorageData* r = Record()) ui->SetMoneyCase(r->money, 0.32f);
        },
        [this, pitch](int) {
          PlayVoice("Effect", "upup", 0.08f, 0.16f, *pitch);
          *pitch = std::clamp(*pitch + 0.005f, 1.f, 1.4f);
        });
  }
  // Comes after the balance has changed, since the listeners compare prices with the record's
  // money.
  moneyChangeEvent.Invoke();
}

// Takes the whole price or nothing: false means that the balance is untouched and no event was
// sent. A balance equal to the price is enough and leaves 0.
bool GameManager::PayMoney(int differValue) {
  PlayerStorageData* record = Record();
  if (!record) return false;
  if (record->money < differValue) {
    Debug::Log("金钱不够");
    return false;
  }
  record->money -= differValue;
  if (Ui()) Ui()->SetMoneyCase(record->money, 0.16f);
  moneyChangeEvent.Invoke();
  Save();
  return true;
}

// Spreads the gain over n dot flights, one per 5 experience, within 1 to 40. Example: e0 = 10, exp
// = 13, time = 0.5 gives n = 3 and whole steps of 13 / 3 = 4, so the bar shows 14, 18 and then 23,
// at delays of 0, 0.17 and 0.33 s.
std::vector<ExpFlyStep> AddExpSteps(int e0, int exp, float time, int level) {
  const int finalExp = SaturatingAdd(e0, exp);
  const int n = std::clamp(static_cast<int>(std::ceil(exp / 5.f)), 1, 40);
  // Higher levels send thicker streams: levels 0 to 3 fly 1 dot per step, 4 and 5 fly 2, and from
  // 6 on it is 3.
  const int k = std::clamp(level / 2, 1, 3);
  std::vector<ExpFlyStep> steps;
  for (int i = 0; i < n; ++i) {
    int shown;
    if (i < n - 1) {
      e0 = SaturatingAdd(e0, exp / n);
      shown = e0;
    } else {
      // The last step takes the exact total, which makes up for the remainder that the integer
      // division dropped.
      shown = finalExp;
    }
    steps.push_back({time / n * i, shown, static_cast<float>(shown), k});
  }
  return steps;
}

// Example: before = 10, exp = 4, time = 0.5 starts with n = 1 and a step of 0.5 s. That is too
// sparse, so n becomes ceil(0.5 / 0.12) = 5 with a step of 0.12 s. The values are 10.8, 11.6,
// 12.4, 13.2 and 14, shown as 11, 12, 13, 14 and 14.
std::vector<ExpFlyStep> AddViceExpSteps(int before, int exp, float time) {
  int n = std::clamp(static_cast<int>(std::ceil(exp / 5.f)), 1, 40);
  float step = time / n;
  if (step > 0.12f) {
    // This recount is not held to 40: a time well above 4.8 s gives more flights.
    n = static_cast<int>(std::ceil(time / 0.12f));
    step = 0.12f;
  }
  std::vector<ExpFlyStep> steps;
  for (int i = 0; i < n; ++i) {
    // Divides as float, so the bar advances with every dot even when there are more dots than
    // experience points. Only the number in the text is rounded up.
    const float v = before + (i + 1) * static_cast<float>(exp) / n;
    steps.push_back({step * i, static_cast<int>(std::ceil(v)), v, 1});
  }
  return steps;
}

// Adds to the current figure's real experience at once and lets the bar catch up through delayed
// flights. It does not save; AddExpPerformance does so right after the call.
void GameManager::AddExp(int exp, float time, Vector3 screenPos) {
  FigureStorageData* record = FigureRecord(CurrentFigureIndex());
  if (!record) return;
  // The old total must be read before the addition, because the flights count up from it.
  const int e0 = record->exp;
  record->exp = SaturatingAdd(record->exp, exp);
  const int need = LevelNeedExp(record->level);
  UiManager* ui = Ui();
  if (!ui) return;
  const Vector2 rate = ui->canvasRate();
  Sprite* dot = sundries.spriteTeam.Get("Particle", "Circle");
  const Vector3 from = Scaled(screenPos, rate);
  for (const ExpFlyStep& s : AddExpSteps(e0, exp, time, record->level)) {
    // Copied out of the step because the list is gone by the time the delayed callbacks run.
    const int shown = s.shown;
    const int k = s.dots;
    // The bar stops at full while the text may go past the need: 120 of 100 fills the bar and
    // still reads 120. A need of 0 shows an empty bar instead of dividing by zero.
    const float progress = need > 0 ? Mathf::Clamp01(s.value / need) : 0.f;
    Wait(s.delay, "", [ui, dot, k, from, shown, need, progress]() {
      ui->CommonFlyParticle(dot, kStandardYellow, k, from, ui->GetExpProgress_Progress_Pos(progress),
                            [ui, shown, need, progress]() {
                              ui->PaintExpBar(UiManager::ExpLayers::Main, progress, 0.16f, shown, need, 0.16f);
                            });
    });
  }
}

// Works like AddExp but on the shadow layer, leaving the record's exp alone. JudgeFigureCanUpLevel
// reads only the real value, so experience added here cannot cause a level-up until
// RealExpEqualViceExp commits it.
void GameManager::AddViceExp(int exp, float time, Vector3 screenPos) {
  FigureStorageData* record = FigureRecord(CurrentFigureIndex());
  if (!record) return;
  const int before = ViceExp();
  SetViceExp(SaturatingAdd(before, exp));
  const int need = LevelNeedExp(record->level);
  UiManager* ui = Ui();
  if (!ui) return;
  const Vector2 rate = ui->canvasRate();
  Sprite* dot = sundries.spriteTeam.Get("Particle", "Circle");
  const Vector3 from = Scaled(screenPos, rate);
  for (const ExpFlyStep& s : AddViceExpSteps(before, exp, time)) {
    const int shown = s.shown;
    const float progress = need > 0 ? Mathf::Clamp01(s.value / need) : 0.f;
    Wait(s.delay, "", [ui, dot, from, shown, need, progress]() {
      ui->CommonFlyParticle(dot, kStandardYellow, 1, from, ui->GetExpProgress_Progress_Pos(progress),
                            [ui, shown, need, progress]() {
                              ui->PaintExpBar(UiManager::ExpLayers::Vice, progress, 0.16f, shown, need, 0.16f);
                            });
    });
  }
}

// Assigns instead of adding, because the shadow is a running total and not a gain. With real 30
// and 12 scored the shadow is 42, and committing gives 42. A second commit changes nothing
// further.
void GameManager::RealExpEqualViceExp() {
  FigureStorageData* record = FigureRecord(CurrentFigureIndex());
  if (!record) return;
  record->exp = ViceExp();
  const float need = static_cast<float>(LevelNeedExp(record->levelCount()));
  if (Ui()) Ui()->PaintExpBar(UiManager::ExpLayers::Main, need > 0 ? record->exp / need : 0.f, 0.16f);
  Save();
}

void GameManager::ViceExpEqualRealExp() {
  FigureStorageData* record = FigureRecord(CurrentFigureIndex());
  if (!record) return;
  // Must come before the repaint, which reads the shadow value back.
  SetViceExp(record->exp);
  RepaintViceExp(0.16f);
  Save();
}

void GameManager::RepaintViceExp(float barTime) {
  FigureStorageData* record = FigureRecord(CurrentFigureIndex());
  if (!record || !Ui()) return;
  const int vice = ViceExp();
  const int need = LevelNeedExp(record->levelCount());
  Ui()->PaintExpBar(UiManager::ExpLayers::Vice, need > 0 ? static_cast<float>(vice) / static_cast<float>(need) : 0.f,
                    barTime, vice, need, 0.16f);
}

// Works out what each button offers and keeps the result for the tap handlers. The two state
// members are not stored per figure: they describe the figure refreshed last, so refresh a figure
// before handling its taps.
void GameManager::RefreshFigureUiButton(int figureIndex) {
  currentFigureItemButtonState = 0;
  currentFigureBodyButtonState = 1;
  FigureStorageData* record = FigureRecord(figureIndex);
  PlayerStorageData* all = Record();
  if (!record || !all) return;
  const bool canOfferAds = !isFirstHideAds && CanShowAds();

  int itemState;
  const int ladder = FirstLadderCount();
  // An item can be upgraded while a higher rung exists: with 5 rungs, indexes 0 to 3 qualify and 4
  // gets state 3. The states are 0 for affordable, 1 for neither money nor advert, 2 for an advert
  // and 3 for the top. The member stays 0 for 0, 1 and 3 alike, so the tap still needs PayMoney to
  // decide.
  if (record->itemIndex < ladder - 1) {
    if (all->money >= GetArrowShopPriceByLevel(record->itemIndex)) {
      itemState = 0;
    } else if (!canOfferAds || Listed(beenShowAdsList, "AdsItemLevelUp")) {
      itemState = 1;
    } else {
      itemState = 2;
      currentFigureItemButtonState = 2;
    }
  } else {
    itemState = 3;
  }

  int bodyState;
  // The last skin is the highest level. Below it the choice is between an advert (2) and locked
  // (1); money is not compared here.
  if (record->level >= SkinCount(figureIndex) - 1) {
    bodyState = 3;
  } else if (!canOfferAds || Listed(beenShowAdsList, "AdsAddExp")) {
    bodyState = 1;
  } else {
    bodyState = 2;
    currentFigureBodyButtonState = 2;
  }

  if (Ui()) {
    Ui()->RefreshFigureData_Item_Button(figureIndex, itemState);
    Ui()->RefreshFigureData_Body_Button(figureIndex, bodyState);
  }
}

void GameManager::PayMoneyUpFigureItemLevel(int figureIndex) {
  FigureStorageData* record = FigureRecord(figureIndex);
  if (!record || record->itemIndex >= FirstLadderCount() - 1) return;
  const int price = GetArrowShopPriceByLevel(record->itemIndex);
  // Fixed at the moment of the tap, so an advert that ends later still grants the rung that was
  // offered.
  const int next = record->itemIndex + 1;
  auto upgrade = [this, figureIndex, next]() {
    FigureSwitchItem(figureIndex, next);
    RefreshFigureUiButton(CurrentFigureIndex());
  };
  if (currentFigureItemButtonState == 2) {
    Interface_Ctrl::ShowAds(
        [this, upgrade]() {
          // Noted before upgrade() runs, because the refresh inside it reads this list and would
          // otherwise offer the same advert again.
          beenShowAdsList.push_back("AdsItemLevelUp");
          upgrade();
        },
        RewardNotEarned);
  } else if (currentFigureItemButtonState == 0 && PayMoney(price)) {
    // PayMoney has already sent its event with the old item index; the refresh inside upgrade()
    // then repaints the buttons for the new rung.
    upgrade();
  } else {
    // Not affordable and no advert offered: the price shakes, a refusal sounds and the player reads why.
    PlayVoice("Button", "Deny", 0.08f, 1, 1);
    if (UiManager* ui = Ui()) {
      ui->ShakeCardPrice(figureIndex, "Item_Button");
      ui->ShowToast("NotEnoughMoney", "Not enough coins");
    }
  }
}

void GameManager::PayMoneyUpCurrentFigureItemLevel() { PayMoneyUpFigureItemLevel(CurrentFigureIndex()); }

// Follows the same pattern as the item upgrade, but the reward goes through AddExpPerformance,
// which adds to the current figure and then returns to the menu or levels up.
void GameManager::PayMoneyAddFigureExp(int figureIndex) {
  FigureStorageData* record = FigureRecord(figureIndex);
  if (!record || record->level >= SkinCount(figureIndex) - 1) return;
  const int price = GetExpPriceByLevel(record->levelCount());
  const int exp = GetExpByLevel(record->level);
  auto grant = [this, figureIndex, exp]() {
    AddExpPerformance(figureIndex, exp);
    RefreshFigureUiButton(CurrentFigureIndex());
  };
  if (currentFigureBodyButtonState == 2) {
    Interface_Ctrl::ShowAds(
        [this, grant]() {
          // Listed before grant() for the same reason as the item advert: the refresh must find it
          // already used.
          beenShowAdsList.push_back("AdsAddExp");
          grant();
        },
        RewardNotEarned);
  } else if (currentFigureBodyButtonState == 0 && PayMoney(price)) {
    grant();
  } else {
    PlayVoice("Button", "Deny", 0.08f, 1, 1);  // locked: the tap is still answered
    // ... and says when the next video comes: one per game, or as soon as one has loaded.
    if (currentFigureBodyButtonState == 1 && Ui())
      Ui()->ShowToast(Listed(beenShowAdsList, "AdsAddExp") ? "VideoAfterGame" : "VideoNotReady",
                      Listed(beenShowAdsList, "AdsAddExp") ? "Next video after your next game"
                                                           : "No video ready yet: try again in a moment");
  }
}

void GameManager::PayMoneyAddCurrentFigureExp() { PayMoneyAddFigureExp(CurrentFigureIndex()); }

// The manager is looked up on each call, so a call while none exists does nothing.
HOIST_BINDABLE("GameManager.PayMoneyUpCurrentFigureItemLevel", [](const std::string&) {
  if (GameManager::instance) GameManager::instance->PayMoneyUpCurrentFigureItemLevel();
})
HOIST_BINDABLE("GameManager.PayMoneyAddCurrentFigureExp", [](const std::string&) {
  if (GameManager::instance) GameManager::instance->PayMoneyAddCurrentFigureExp();
})
