/*
 * Runs a game in which each well-timed tap throws an item higher, until it falls to the ground and
 * the game pays out. RunGame turns a tap into a requested toss and launches it in the same frame;
 * a timed flight then drives FlightStep and ends in Landing, which leads to GroundHit directly or
 * through a second timed drop, and from there to FinishGame. The scene's value is the current
 * height, shared by the flight, the catch test and the record markers. The current top, best top
 * and touch count carry the progress of a game and survive a revive. InitGame has to run before
 * StartGame, as it resets these and places the figure.
 */
#include "modes/tossup/Mode_TossUp.h"

#include <cmath>

#include "data/PlayerStorageData.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "input/Camera_Ctrl.h"
#include "game/GameLinks.h"
#include "modes/ModeFlow.h"
#include "modes/arrow/Mode_Arrow.h"
#include "modes/tossup/TossUpScene_Base.h"
#include "services/NimbusAdsInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"
#include "units/Figure_Ctrl_0.h"
#include "units/TossItem_Ctrl.h"

using game_links::Clock;

HOIST_REGISTER_COMPONENT(Mode_TossUp)

namespace links = game_links;
using game_links::Gm;
using game_links::Store;
using game_links::Ui;

namespace {
// Null without a store or a current figure; callers then work with level 0 and no stored best
// height.
FigureStorageData* Figure() { return Store() ? Store()->currentFigureData() : nullptr; }

constexpr float kLockTime = 1.2f;        // seconds of control lost after every tap that reached the catch test
constexpr float kFirstCatch = 0.64f;     // with one toss made, a catch needs value <= this × the game's top
constexpr float kLaterCatch = 0.32f;     // with two or more, value < this × the top
constexpr float kTeachTimeScale = 0.0016f;
constexpr float kItemSmallest = 0.16f;   // scale of the item at the top of its shrink
constexpr float kMultiple = 2.5f;        // the advert's payout multiplier

// value / stage, reading a stage of zero or less as "already there".
float Over(float value, float stage) { return stage > 0 ? value / stage : 1.0f; }

float ScreenY(Vector3 world) {
  Camera* cam = Camera::main();
  return cam ? cam->WorldToScreenPoint(world).y : 0;
}

// Takes a random clip of the game manager's voice group `group`; nullptr when there is none.
AudioClip* RandomClip(const char* group) {
  if (!Gm()) return nullptr;
  VoiceGroup* g = Gm()->sundries.voiceTeam.GetGroup(group);
  if (!g || g->Count() == 0) return nullptr;
  VoicePack* pack = (*g)[Random::Range(0, g->Count())];
  return pack ? pack->voice : nullptr;
}
}  // namespace

// ---- small look-ups ----

int Mode_TossUp::energyCount() const {
  FigureStorageData* f = Figure();
  return (f ? f->level : 0) + 3;
}

float Mode_TossUp::sceneValue() const { return tossUpScene ? tossUpScene->value : 0; }

TossUpStageRecordDataPack* Mode_TossUp::currentTossUpStageRecordDataPack() {
  return tossUpScene ? tossUpScene->tossUpStageRecordDataGroup.Item(tossUpScene->value) : nullptr;
}

// Null as well when the item is some other kind of unit. Such an item still flies, only without
// the sprite changes.
TossItem_Ctrl* Mode_TossUp::tossItem() const { return dynamic_cast<TossItem_Ctrl*>(currentItem); }

Transform* Mode_TossUp::BodyPos() const {
  Figure_Ctrl_0* body = Gm() ? Gm()->currentBody() : nullptr;
  return body ? body->Part("body_pos") : nullptr;
}

// Called at the start of InitGame and StartGame, which do nothing when it fails. The error is
// logged on the first failure only.
bool Mode_TossUp::CheckScene() {
  if (tossUpScene && tossUpScene->topPoint && tossUpScene->lowPoint) return true;
  if (!warnedScene_) Debug::LogError("Mode_TossUp: the toss scene or its top and ground points are missing");
  warnedScene_ = true;
  return false;
}

void Mode_TossUp::FormatMetres(float value, std::string& out) { UiManager::FormatTossUpHeight(value, out); }

// Compares the tosses made with 0.4 of the energy. With energy 5 the base is 2: one toss gives
// 0.5, three give 1.5, and more stay at the 1.5 limit. No toss at all still gives 0.4.
float Mode_TossUp::PayoutFactor(int touches, int energyCount) {
  float base = static_cast<float>(energyCount) * 0.4f;
  float f = base > 0 ? static_cast<float>(touches) / base : 1.5f;
  return std::clamp(f, 0.4f, 1.5f);
}

// The first toss has nothing to catch and is accepted at any height. With a top of 10, the second
// needs a height of at most 6.4 and later ones a height below 3.2. During the first rise the
// height is itself the top, so a tap fails until the item has come back down far enough.
bool Mode_TossUp::CatchWindowHolds(float value, int tossesMade, float top) {
  if (tossesMade <= 0) return true;
  if (tossesMade == 1) return value <= kFirstCatch * top;
  return value < kLaterCatch * top;
}

// Height of the next toss, given how many were made before it. With a row value of 2, an increment
// of 1, three tosses made and q = 1, it is 2 + 3 + 2 = 7 plus the random part. A level past the
// end of the table uses the last row.
float Mode_TossUp::NextTarget(int tossesMade) {
  if (!tossUpScene) return 0;
  if (tossesMade <= 0) return tossUpScene->firstStage;
  FigureStorageData* f = Figure();
  int level = f ? f->level : 0;
  // Used when the scene has no table. The 0.3 floor keeps tosses climbing even if firstStage is 0
  // or negative.
  TossUpStageLevelData fallback{0, std::max(tossUpScene->firstStage, 0.3f), 0};
  const TossUpStageLevelData* row = &fallback;
  const auto& table = tossUpScene->tossUpStageDatas;
  if (!table.empty()) {
    row = &table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
  } else if (!warnedTable_) {
    Debug::LogWarning("Mode_TossUp: the toss scene has no level table; every toss climbs by the first toss");
    warnedTable_ = true;
  }
  int need = f && Store() ? Store()->LevelNeedExp(f->levelCount()) : 0;
  // Integer division, so only whole multiples count: 250 experience with 100 needed gives 2, and
  // anything below 100 gives 0. A need of 0 is kept out of the division.
  int q = need > 0 && f ? f->exp / need : 0;
  float n = static_cast<float>(tossesMade);
  float r = Random::Range(0.0f, std::max(row->randomIncrementValue, 0.0f));
  return static_cast<float>(row->value) + row->increment * n + row->increment * (n - 1) * static_cast<float>(q) + r;
}

// ---- the contract ----

void Mode_TossUp::InitGame(int /*level*/) {
  isMustFinish = false;
  if (!CheckScene() || !ManagersReady()) return;
  tossUpScene->Init(0);
  GameManager* gm = Gm();
  int figure = links::CurrentFigureIndex();
  gm->FigurePutItemDown(figure);
  Figure_Ctrl_0* body = gm->currentBody();
  Animator* anime = body ? body->anime() : nullptr;
  if (anime && tossUpScene->unitCase) {
    Transform* model = anime->transform();
    model->SetParent(tossUpScene->unitCase, true);
    model->SetPosition(tossUpScene->unitCase->position());
    model->SetLocalScale(Vector3(1, 1, 1));
  }
  if (body) body->PlayAnime(1, 0);
  Ui()->AppendPanel({"Public"});
  Ui()->SetExpStages(1, 0);
  Ui()->ShowHideExpStages(false, 0);
  SetStage(Stage::InHand);
  energy = energyCount();
  energyText_ = std::to_string(energy);
  Ui()->SetTossUpEnergy_Text(energyText_);
  touchCount = 0;
  targetValue = 0;
  currentTopValue = 0;
  gameTime = 0;
  isAutoToss = false;
  tossUpScene->isValueOrProgress = true;
  FigureStorageData* f = Figure();
  bestTopValue = f ? std::max(f->tossUpBestValue, 0.0f) : 0;
  // std::max hands back a stored NaN unchanged, since a comparison with NaN is false, so NaN and
  // infinity are replaced here.
  if (!std::isfinite(bestTopValue)) bestTopValue = 0;
  // The scene is moved to the best height for a moment, so that the record pack lookup and the top
  // point both answer for that height and the best marker can be placed there. The height goes
  // back to 0 just below.
  tossUpScene->SetValue(bestTopValue, false);
  TossUpStageRecordDataPack* pack = currentTossUpStageRecordDataPack();
  if (pack && pack->type == TossUpStageRecordDataType::Reference && pack->bestTarget)
    pack->bestTarget->SetPosition(tossUpScene->topPoint->position());
  tossUpScene->SetValue(0, false);
  PlayerStorageData* record = links::Record();
  // The tutorial runs only for a player who has not finished this game before; FinishGame sets the
  // flag that turns it off for later games.
  if (links::IsHeaveTeach() && record && !record->isBeenPlayTossUp) gm->isTeach = true;
  gm->canReviveCount = 1;
}

void Mode_TossUp::StartGame() {
  isMustFinish = false;
  if (!CheckScene() || !ManagersReady()) return;
  if (Camera_Ctrl::instance) Camera_Ctrl::instance->SetCameraDistancePerformance(tossUpScene->cameraSize(), 0);
  Gm()->FigureShowHideItem(links::CurrentFigureIndex(), false);
  Ui()->ShowPanel({"Game", "Public"});
  Ui()->SeMaxtForceText_0(std::to_string(links::CurrentFigureForce()));
  Ui()->ShowHideForceProgress_0(false, 0);
  Ui()->ShowHideExpStages(false, 0);
  // The item of the previous game is hidden before a new one is picked, or both would be on
  // screen. The pointer is cleared too, so a failed pick leaves no item instead of the old one.
  if (currentItem) currentItem->gameObject()->SetActive(false);
  currentItem = nullptr;
  if (itemGroup.Count() > 0) {
    GoodsData* goods = itemGroup[Random::Range(0, itemGroup.Count())];
    GameObject* tmpl = goods ? goods->gameObject : nullptr;
    if (tmpl) {
      GameObject* made = links::Create("Game", "TossItem" + std::to_string(tmpl->GetInstanceID()), tmpl, nullptr);
      currentItem = made ? made->GetComponent<Unit_Base>() : nullptr;
    }
  }
  if (!currentItem && !warnedItems_) {
    Debug::LogWarning("Mode_TossUp: no toss item (itemGroup is empty or its template has no unit)");
    warnedItems_ = true;
  }
  if (TossItem_Ctrl* item = tossItem()) {
    Transform* t = item->transform();
    item->Init(t->childCount() > 0 ? t->GetChild(0) : t);
  }
  ItemToHand();
  // RunGame ignores taps until this delay has passed, which keeps the tap that started the game
  // from counting as a toss.
  links::Wait(0.64f, "", [this] { isActive = true; });
  if (mode_Arrow) {
    mode_Arrow->RandomRoundData(0.5f, 1, 0.2f, 0.24f, 0.2f, 0.74f, 1, 0.024f, 0.064f, 0.04f);
    mode_Arrow->roundFinishEvent = VoidEvent([this] {
      if (!Gm()) return;
      Gm()->roundIndex += 1;
      if (Gm()->roundIndex > 0) {
        if (Ui()) Ui()->ShowHideForceProgress_0(false, 0.32f);
        FinishGame(true);
      }
      Gm()->NextRound();
    });
  }
  links::PlayAnime(2);
  links::SetAnimFloat("Blend", 0);
}

// The item back in the hand: under "body_pos" at its origin, its place relative to the top point kept.
void Mode_TossUp::ItemToHand() {
  if (!currentItem || !tossUpScene || !tossUpScene->topPoint) return;
  Transform* t = currentItem->transform();
  Transform* hand = BodyPos();
  // Passing through the top point first gives the item scale 1 in that frame, before it is placed
  // at the hand's origin.
  t->SetParent(tossUpScene->topPoint, false);
  t->SetLocalScale(Vector3(1, 1, 1));
  if (hand) {
    t->SetParent(hand, false);
    t->SetLocalPosition(Vector3(0, 0, 0));
  }
  // Put under the top point again with its world place kept, just to read the hand's position in
  // the top point's coordinates. FlightStep moves the item in that frame, starting from
  // itemInitPos. The item then returns to the hand and follows the body until the toss.
  t->SetParent(tossUpScene->topPoint, true);
  itemInitPos = t->localPosition();
  if (hand) t->SetParent(hand, true);
  if (TossItem_Ctrl* item = tossItem())
    if (item->spriteRenderer()) item->spriteRenderer()->sprite = item->downSprite;
}

// Handles input first, then launches, so a toss accepted in this frame also starts in it. An
// automatic toss goes through the same lock and catch test as a tap.
void Mode_TossUp::RunGame() {
  if (!isActive || !tossUpScene) return;
  if (keepAutoToss) isAutoToss = true;
  bool tapped = Input::GetMouseButtonDown(0) && !links::PointerOverUi();
  bool autoLow = isAutoToss && tossUpScene->value <= kLaterCatch * currentTopValue;
  if ((stage() == Stage::InHand || stage() == Stage::InFlight) && (tapped || autoLow) && canControl && energy > 0) {
    links::PlayAnime(3);
    // Locked before the catch test, so a badly timed tap costs the full 1.2 s as well. That is the
    // price of tapping at random.
    canControl = false;
    // Counted in unscaled time: the tutorial's slow motion must not stretch the lock to minutes.
    if (links::Timed())
      links::Wait(kLockTime, "", [this] {
        canControl = true;
        if (isActive) links::PlayAnime(2);
      }, Clock::Unscaled);
    else
      canControl = true;
    float v = tossUpScene->value;
    if (touchCount == 0) Ui()->ShowHideTossUp_Case(true, 0.32f);  // the first toss always catches
    if (!CatchWindowHolds(v, touchCount)) return;  // too early: the tap is wasted
    TryToss();
  }
  if (stage() == Stage::TossRequested) Launch();
  if (Gm()->isTeach && touchCount == 0) Ui()->ShowHideGameGuideClickHand(true);
  if (clockRuns()) gameTime += Time::deltaTime();
}

// Once isMustFinish is set, a tap only shakes the device: no new toss is requested, the item keeps
// falling and the landing ends the game.
void Mode_TossUp::TryToss() {
  if (!isMustFinish) {
    isAutoToss = false;
    Ui()->ShowHideGameGuideClickHand(false);
    Time::SetTimeScale(1);
    if (currentItem) {
      // The world place is kept, so the flight begins where the item is now, whether in the hand
      // or at the height where it was caught.
      currentItem->transform()->SetParent(tossUpScene->topPoint, true);
      itemInitPos = currentItem->transform()->localPosition();
    }
    // Uses the count before it is raised below, so the first toss gets the scene's firstStage.
    targetValue = NextTarget(touchCount);
    PlaySound("Lift", 0.5f);
    PlaySound(targetValue < tossUpScene->reactionStage ? "Cry_Neer" : "Cry_Far", 0.5f);
    SetStage(Stage::TossRequested);
    touchCount += 1;
    // Rolled after the count has gone up. The result does not affect this toss, only whether the
    // next tap is accepted.
    RollMustFinish();
    Ui()->SetTossUpEnergy_Text(energyText_);
  }
  Gm()->DeviceShake(1);
}

void Mode_TossUp::RollMustFinish() {
  FigureStorageData* f = Figure();
  int level = f ? f->level : 0;
  int R = Random::Range(0, 100);
  // A figure at level 0 can be stopped from its sixth toss on, higher levels from the fifth. R >
  // 40 is true in roughly 59 of 100 rolls, R > 50 in about 49.
  if (level == 0) {
    if (touchCount >= 6) isMustFinish = R > 40;
  } else if (level <= 3) {
    if (touchCount >= 5) isMustFinish = R > 40;
  } else if (touchCount >= 5) {
    isMustFinish = R > 50;
  }
  float cap = 60, softCap = 40;
  if (NimbusAdsInstance::instance) {
    cap = static_cast<float>(NimbusAdsInstance::instance->adData.ngsTim);
    softCap = static_cast<float>(NimbusAdsInstance::instance->adData.minNgsTim);
  }
  // Time overrides the roll above. Past the hard limit the game must finish; between the two
  // limits a fresh roll replaces the earlier result, whichever way that went.
  if (gameTime > cap)
    isMustFinish = true;
  else if (gameTime > softCap)
    isMustFinish = Random::Range(0, 100) > 50;
}

void Mode_TossUp::PlaySound(const char* group, float coolDown) {
  // RandomClip returns null when there is no game manager, so having a clip means Gm() can be used
  // here.
  if (AudioClip* clip = RandomClip(group)) Gm()->PlayVoice(clip, coolDown, 1, 1);
}

// ---- the flight ----

void Mode_TossUp::Launch() {
  SetStage(Stage::InFlight);
  if (TossItem_Ctrl* item = tossItem())
    if (item->spriteRenderer()) item->spriteRenderer()->sprite = item->upSprite;
  tossUpScene->SetValue(0, false);
  // The height restarts at 0, so the remembered one must too; otherwise the first step after a
  // catch in the air would look like a fall.
  lastValue = 0;
  // An item caught during its final drop still has that drop running, and its end would call
  // GroundHit and finish the game in the middle of the new flight.
  links::Stop("TossUpDown");
  float T = tossUpScene->tossUpStageTimeDataGroup.Item(targetValue)->TossTime(tossUpScene->GetProgressByValue(targetValue));
  const TossUpStageMoveCurveDataPack* curve = tossUpScene->tossUpStageMoveCurveDataGroup.Item(targetValue);
  links::Keep(
      T, "TossUp", [this, T, curve](float r) { FlightStep(r, T, curve); }, [this] { Landing(); });
}

// Raises the two tops and never lowers them. For a Reference pack the markers are objects in the
// scene and move to the item; the pack is looked up by the scene's height, so SetValue has to come
// first.
void Mode_TossUp::RaiseTops(float v, bool withTargets) {
  TossUpStageRecordDataPack* pack = withTargets ? currentTossUpStageRecordDataPack() : nullptr;
  bool reference = pack && pack->type == TossUpStageRecordDataType::Reference;
  Vector3 at = currentItem ? currentItem->transform()->position() : tossUpScene->topPoint->position();
  if (v > bestTopValue) {
    bestTopValue = v;
    if (reference && pack->bestTarget) pack->bestTarget->SetPosition(at);
  }
  if (v > currentTopValue) {
    currentTopValue = v;
    if (reference && pack->lastTarget) pack->lastTarget->SetPosition(at);
  }
}

void Mode_TossUp::SetItemScale(float v) {
  if (!currentItem) return;
  float t = Mathf::Clamp01(tossUpScene->itemScaleCurve.Evaluate(Over(v, tossUpScene->itemScaleStage)));
  // Runs from 1 down to 0.16: halfway along the curve the scale is 1 - 0.84 * 0.5 = 0.58.
  float s = 1 + (kItemSmallest - 1) * t;
  currentItem->transform()->SetLocalScale(Vector3(s, s, s));
}

// Turns the time left into a height. With 0.5 s left of 2 s the fraction is 0.75; the curve maps
// it to a share of targetValue, and without a curve the fraction itself is used. Whether the item
// is falling is read from the previous step's height, so lastValue is updated only after that
// comparison.
void Mode_TossUp::FlightStep(float remaining, float total, const TossUpStageMoveCurveDataPack* curve) {
  if (!tossUpScene) return;
  float fraction = total > 0 ? 1 - remaining / total : 1;
  float shape = curve ? curve->animationCurve.Evaluate(fraction) : fraction;
  float v = targetValue * Mathf::Clamp01(shape);
  tossUpScene->SetValue(v, false);
  RaiseTops(v, true);
  bool falling = lastValue > v;
  Vector3 fallOrigin = itemInitPos;
  if (falling) {
    if (TossItem_Ctrl* item = tossItem())
      if (item->spriteRenderer()) item->spriteRenderer()->sprite = item->downSprite;
    fallOrigin = tossUpScene->lowPoint->localPosition();
  }
  GameManager* gm = Gm();
  // In the tutorial, time almost stops when the first toss has fallen into the range of a later
  // catch, leaving the player time to tap. An accepted toss, the landing or the end of the game
  // sets the scale back to 1.
  if (gm && gm->isTeach && touchCount == 1 && v <= kLaterCatch * currentTopValue && falling) {
    if (Ui()) Ui()->ShowHideGameGuideClickHand(true);
    Time::SetTimeScale(kTeachTimeScale);
  }
  lastValue = v;
  SetItemScale(v);
  if (currentItem) {
    // The item moves between this origin (t = 0) and the top point (t = 1). After a top at or
    // above topToDownStage it falls toward the ground point; after a lower one it comes back to
    // where the toss began and Landing adds the rest of the drop.
    Vector3 origin = currentTopValue < tossUpScene->topToDownStage ? itemInitPos : fallOrigin;
    float t = Mathf::Clamp01(tossUpScene->itemPosCurve.Evaluate(Over(v, tossUpScene->itemPosStage)));
    currentItem->transform()->SetLocalPosition(Vector3::LerpUnclamped(origin, Vector3(0, 0, 0), t));
  }
}

void Mode_TossUp::Landing() {
  Time::SetTimeScale(1);
  if (!tossUpScene) return;
  // A high toss has already come down to the ground within its flight, and without an item there
  // is nothing to drop, so both cases go straight to the impact.
  if (currentTopValue >= tossUpScene->topToDownStage || !currentItem) {
    GroundHit();
    return;
  }
  Transform* t = currentItem->transform();
  Vector3 start = currentTopValue > tossUpScene->itemPosStage ? Vector3(0, 0, 0) : t->localPosition();
  float D = tossUpScene->topToLowTime;
  if (currentTopValue <= tossUpScene->itemPosStage) {
    // The share of the full drop still ahead: the item's height above the ground over the top point's.
    float ground = tossUpScene->lowPoint->position().y;
    float span = tossUpScene->topPoint->position().y - ground;
    float above = span != 0 ? (t->position().y - ground) / span : 0;
    // Shortens the drop for an item that is already low. With a topToLowTime of 1 s and the item
    // halfway up, D is 0.01 + 0.99 * 0.5 = 0.505 s.
    D = 0.01f + (tossUpScene->topToLowTime - 0.01f) * Mathf::Clamp01(above);
  }
  // The step below divides by D, and a topToLowTime of 0 or less could bring it to zero or under.
  if (D <= 0) D = 0.01f;
  Vector3 low = tossUpScene->lowPoint->localPosition();
  links::Keep(
      D, "TossUpDown",
      [this, start, low, D](float r) {
        // Checked on each step because the drop runs over many frames and the item or scene may be
        // gone by then.
        if (!currentItem || !tossUpScene) return;
        float f = Mathf::Clamp01(tossUpScene->fallGroundCurve.Evaluate(1 - r / D));
        currentItem->transform()->SetLocalPosition(Vector3::LerpUnclamped(start, low, f));
      },
      [this] { GroundHit(); });
}

void Mode_TossUp::GroundHit() {
  if (!isActive) return;  // a drop that ended after the game did
  links::CameraShake(0.64f, 0.016f, 20);
  if (groundDust && currentItem) {
    Vector3 at = currentItem->transform()->position();
    groundDust->transform()->SetPosition(Vector3(at.x, tossUpScene->lowPoint->position().y - 0.2f, at.z));
    groundDust->Play();
  }
  if (Gm()) Gm()->DeviceShake(2);
  PlaySound("TossGround", 0);
  isActive = false;
  FinishGame(true);
}

// ---- record markers ----

void Mode_TossUp::LateRunGame() {
  // Places the record markers from the heights reached so far. The tops are only read here, except
  // in the scene's test mode, where the item is pinned to the top point and the tops follow the
  // height set there.
  if (!tossUpScene || !tossUpScene->topPoint) return;
  float v = tossUpScene->value;
  if (tossUpScene->isTestRecordData) {
    if (currentItem) {
      currentItem->transform()->SetParent(tossUpScene->topPoint, false);
      currentItem->transform()->SetLocalPosition(Vector3(0, 0, 0));
    }
    RaiseTops(v, true);
  }
  TossUpStageRecordDataPack* pack = currentTossUpStageRecordDataPack();
  float Y = ScreenY(tossUpScene->topPoint->position());
  // Twice the screen height puts a marker out of view. It is the default, and with a Reference
  // pack the best marker keeps it.
  float far = 2 * static_cast<float>(Screen::height());
  float lastY = far, bestY = far;
  if (pack && pack->type == TossUpStageRecordDataType::Reference) {
    if (pack->maxValue > currentTopValue && pack->lastTarget) lastY = ScreenY(pack->lastTarget->position());
  } else if (pack) {
    // Other packs have no marker objects to measure, so the distance comes from the height
    // difference: a top of 10 at height 4 with speed 50 puts the marker 300 above the top point.
    float speed = pack->GetSpeed(v);
    lastY = Y + std::abs(currentTopValue - v) * speed;
    bestY = Y + std::abs(bestTopValue - v) * speed;
  }
  UiManager* ui = Ui();
  if (!ui) return;
  ui->SetTossUpLastRecord(lastY, currentTopValue);
  ui->SetTossUpBestRecord(bestY, bestTopValue);
  float itemY = currentItem ? ScreenY(currentItem->transform()->position()) : Y;
  ui->SetTossUpCurrentRecord(itemY, v);
}

// ---- the end of a game ----

void Mode_TossUp::FinishGame(bool /*result*/) {
  isActive = false;
  Time::SetTimeScale(1);
  ModeFlow* flow = links::Flow();
  if (!flow || flow->ended()) return;  // a game ends once
  if (PlayerStorageData* record = links::Record()) record->isBeenPlayTossUp = true;
  FigureStorageData* f = Figure();
  int gain = links::MoneyGainByLevel(f ? f->level : 0);  // the figure's own level, not its table row
  // The random part adds up to 0.5 to the toss factor, and the product is rounded up: a factor of
  // 1.2 on a gain of 101 pays 122.
  float factor = PayoutFactor(touchCount, energyCount()) + Random::Range(0.0f, 0.5f);
  gainMoney = std::max(0, static_cast<int>(std::ceil(factor * static_cast<float>(gain))));
  if (Ui()) Ui()->ShowHideGameGuideClickHand(false);
  // bestTopValue started from the stored best and only rises, so this never lowers a valid record.
  // It has to be written before the save below.
  if (f) f->tossUpBestValue = bestTopValue;
  links::Save();
  // The bonus game always ends well: it pays, and a game of two tosses or more may be revived first.
  GameEnd end;
  end.won = true;
  end.bonus = true;
  end.reviveAllowed = touchCount >= 2 && Store() && Store()->isTossUpHaveRivive;
  // Read when the flow asks for it, so it gives the value gainMoney has at that time and not a
  // copy taken now.
  end.gain = [this] { return gainMoney; };
  end.multiplier = kMultiple;
  end.sounds = true;
  flow->End(std::move(end));
}

// Continues the same game: the touch count and both tops are kept, so the next target goes on
// climbing, while the clock and the forced finish start afresh.
void Mode_TossUp::Revive() {
  if (!ManagersReady()) return;
  isMustFinish = false;
  isActive = true;
  canControl = true;
  // With the height back at 0, RunGame finds the item low enough and makes the next toss without
  // waiting for a tap.
  isAutoToss = true;
  Ui()->ShowPanel({"Game", "Public"});
  Ui()->SetBackBlack(0, 0);
  SetStage(Stage::InHand);
  gameTime = 0;
  if (tossUpScene) tossUpScene->SetValue(0, false);
  links::PlayAnime(2);
  links::SetAnimFloat("Blend", 0);
  ItemToHand();
}

void Mode_TossUp::NextRound() {
  roundFinishEvent();
  if (mode_Arrow) mode_Arrow->RandomRoundData(0.5f, 1, 0.2f, 0.24f, 0.2f, 0.74f, 1, 0.024f, 0.064f, 0.04f);
  if (Ui()) Ui()->NextExpStages();
}
