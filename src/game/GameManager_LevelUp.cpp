// Levelling up: the experience for the level is taken off, the bar drains into a stream of dots (2 s),
// a pause (0.64 s), the figure grows to its next skin as a bright silhouette while the camera shakes and
// zooms (1.6 s), then it wears the next skin with a sound and the camera glides back (0.32 s).
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/FigureSilhouette.h"
#include "game/GameManager.h"
#include "game/GameLinks.h"
#include "data/PlayerStorageData.h"
#include "data/PlayerStorageData_Ctrl.h"
#include "data/ShopData.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "data/FigureSkin.h"
#include "data/GameData_Ctrl.h"
#include "input/Camera_Ctrl.h"
#include "ui/UiManager.h"
#include "util/Public_Ctrl.h"
#include "units/Figure_Ctrl_0.h"
#include "units/Item_Ctrl_0.h"

using namespace game_links;

namespace {
// An offset of at most 0.032 on x and y. With z at 0 the shake never changes the camera's depth.
Vector3 RandomJitter() { return Vector3(Random::Range(-0.032f, 0.032f), Random::Range(-0.032f, 0.032f), 0); }
}  // namespace

// Only tests, changing nothing. It reads the real experience, so a won game must commit its shadow
// experience first.
bool GameManager::JudgeFigureCanUpLevel() {
  FigureStorageData* record = FigureRecord(CurrentFigureIndex());
  if (!record) return false;
  const int skins = SkinCount(CurrentFigureIndex());
  // Level is an index into the skins: with 5 skins, level 4 is the last and never rises, whatever
  // the experience.
  if (record->level >= skins - 1) return false;
  return record->exp >= LevelNeedExp(record->levelCount());
}

bool GameManager::JudgeFigureCanUpLevelAndUpLevel() {
  if (!JudgeFigureCanUpLevel()) return false;
  FigureStorageData* record = FigureRecord(CurrentFigureIndex());
  // The surplus is kept: 130 with a need of 100 leaves 30 towards the next level. One call raises
  // at most one level.
  record->exp -= LevelNeedExp(record->levelCount());
  // The shadow must drop as well, or the next RealExpEqualViceExp would write the experience just
  // spent back into the record.
  SetViceExp(record->exp);
  FigureUpLevelPerformanceWithUi();
  // The record still holds the old level here; the skin for level + 1 is put on at the end of the
  // show.
  if (Ui()) Ui()->SetLevelText(record->level + 1);
  return true;
}

void GameManager::FigureUpLevelPerformanceWithUi() {
  figure_silhouette::Glow(currentBody(), true);
  UiManager* ui = Ui();
  if (ui) {
    ui->ShowPanel({"Public"});
    ui->ShowLevelUpBanner();
    ui->ShowHideExpStages(false, 0.32f);
    // Drains over the same 2 s as the dot stream below, while the shadow layer empties at once and
    // does not cover the movement.
    ui->PaintExpBar(UiManager::ExpLayers::Main, 0, 2);
    ui->PaintExpBar(UiManager::ExpLayers::Vice, 0, 0);
  }
  // Lives in shared memory so that it carries over from one frame's call to the next. Starting at
  // 0 lets the first dot leave immediately.
  auto coolDown = std::make_shared<float>(0.f);
  Sprite* dot = sundries.spriteTeam.Get("Particle", "Circle");
  const Color yellow = sundries.colorGroup.Get("Yellow");
  Keep(
      2, "",
      [this, ui, coolDown, dot, yellow](float) {
        if (*coolDown > 0) {
          *coolDown -= Time::deltaTime();
          // The call that uses up the wait also returns, so dots are at least 0.1 s apart, about
          // 20 at most over the 2 s.
          return;
        }
        if (ui) {
          const Vector2 rate = ui->canvasRate();
          const Vector3 centre(Screen::width() * 0.5f * rate.x, Screen::height() * 0.5f * rate.y, 0);
          ui->CommonFlyParticle(dot, yellow, 1, ui->GetExpProgress_Progress_Pos(-1), centre,
                                [this]() { PlayVoice("Effect", "Dot", 0.08f, 1, 1); });
        }
        *coolDown = 0.1f;
      },
      [this]() { Wait(0.64f, "", [this]() { FigureUpLevelPerformance(); }); });
}

// The second half of the show, run once the dot stream and the pause are over. It grows the old
// body to the next skin's size, swaps the skin behind the glow and only then invokes
// figureUpLevelFinishEvent.
void GameManager::FigureUpLevelPerformance() {
  if (Ui()) Ui()->ShowPanel({""});
  const int current = CurrentFigureIndex();
  if (current < 0 || current >= static_cast<int>(figureDataPacks.size())) return;
  FigureDataPack& pack = figureDataPacks[static_cast<size_t>(current)];
  FigureStorageData* record = FigureRecord(current);
  FigureSkinGroup* group = SkinGroup(pack.figureStorage.skinGroupName);
  Figure_Ctrl_0* body = pack.figure_Ctrl;
  if (!record || !group || group->Count() == 0 || !body) {
    Debug::LogWarning("FigureUpLevelPerformance: figure " + pack.name + " lacks its record, skins or controller");
    return;
  }
  // The clamp keeps the index on the last skin if the figure is already at the top.
  FigureSkinPack* next = (*group)[std::clamp(record->level + 1, 0, group->Count() - 1)];

  FigureShowHideItem(current, false);
  // Registered before the growth starts, since the event fires at its end. It captures the index
  // and looks the pack up again, because a reference into the vector could dangle by then.
  figureUpLevelFinishEvent.AddListener([this, current]() {
    FigureShowHideItem(current, true);
    FigureDataPack* p = current < static_cast<int>(figureDataPacks.size()) ? &figureDataPacks[static_cast<size_t>(current)] : nullptr;
    Unit_Base* unit = p ? p->currentItem : nullptr;
    // Any other kind of unit gives null here and simply stays shown.
    auto* item = unit && unit->unitType() == "Item_0" ? dynamic_cast<Item_Ctrl_0*>(unit) : nullptr;
    if (!item) return;
    switch (item->item_Type) {
      case Item_0_Type::Middle:
      case Item_0_Type::Light: FigurePickItemUp(current); break;
      case Item_0_Type::Heavy: FigurePutItemDown(current); break;
      case Item_0_Type::Thing: FigureShowHideItem(current, false); break;
    }
  });

  figure_silhouette::Glow(body, true);
  Transform* model = body->anime() ? body->anime()->transform() : nullptr;
  const Vector3 fromScale = model ? model->localScale() : Vector3::one();
  // A value of 0 counts as scale 1; taken literally it would shrink the figure to nothing.
  const Vector3 toScale = Vector3::one() * (next->value == 0 ? 1.f : next->value);
  Camera* cam = MainCamera();
  // The shake moves around this fixed point, so it cannot drift, and the camera is put back here
  // afterwards.
  const Vector3 camFrom = cam ? cam->transform()->position() : Vector3::zero();
  auto jitter = std::make_shared<Vector3>(RandomJitter());
  const float sizeFrom = Cam() ? Cam()->cameraSize() : 0;
  const float sizeTo = next->cameraSize;

  Keep(
      1.6f, "",
      [model, fromScale, toScale, camFrom, jitter, sizeFrom, sizeTo](float r) {
        // r is the time left, so t runs from 0 to 1: with 0.4 s left, t = 1 - 0.4 / 1.6 = 0.75.
        const float t = Mathf::Clamp01(1 - r / 1.6f);
        if (model && model->gameObject()->IsValid()) model->SetLocalScale(fromScale + (toScale - fromScale) * t);
        // A duration of 0 because the Lerp already supplies the gradual change frame by frame.
        if (Cam()) Cam()->SetCameraDistancePerformance(Mathf::Lerp(sizeFrom, sizeTo, t), 0);
        if (Camera* c = MainCamera()) {
          const Vector3 aim = camFrom + *jitter;
          const Vector3 p = c->transform()->position();
          // The camera heads for the jittered point at 6 units per second and draws a new point
          // only once it is within 0.01 of it.
          if (Vector3::Distance(p, aim) > 0.01f)
            c->transform()->SetPosition(Vector3::MoveTowards(p, aim, 6 * Time::deltaTime()));
          else
            *jitter = RandomJitter();
        }
      },
      [this, current, camFrom, sizeTo]() {
        PlayVoice("Effect", "LevelUp", 0.08f, 1, 1);
        // Removes the leftover shake offset before the skin changes and the glide is planned.
        if (Camera* c = MainCamera()) c->transform()->SetPosition(camFrom);
        FigureStorageData* r = FigureRecord(current);
        figure_silhouette::Glow(currentBody(), false);  // the old skin's body goes back to the pool as it was
        SetSkin((r ? r->level : 0) + 1);
        SwitchFigure(current, true);
        if (FigureStorageData* after = FigureRecord(current)) FigureSwitchItem(current, after->itemIndex);
        if (Figure_Ctrl_0* b = currentBody()) b->PlayAnime(0);
        // Comes after the new skin and its item are in place, because the listener added above
        // acts on the current item.
        figureUpLevelFinishEvent.Invoke();
        if (Camera* c = MainCamera()) {
          const FigureDataPack& p = figureDataPacks[static_cast<size_t>(current)];
          const Vector3 start = c->transform()->position();
          const Vector3 f = p.figure_Ctrl ? p.figure_Ctrl->transform()->position() : Vector3::zero();
          const Vector3 d = p.realCameraPosDiffer();
          // The camera ends 10 units in front of the figure on z, whatever d.z holds: a figure at
          // (2, 1, 0) with an offset of (0, 0.5) gives (2, 1.5, -10).
          const Vector3 target(f.x + d.x, f.y + d.y, f.z - 10);
          AnimationCurve* ease = curveGroup.Get("FastToSlow");
          Keep(0.32f, "MoveCamera", [start, target, ease](float rr) {
            const float u = 1 - rr / 0.32f;
            // Without the curve the glide is linear.
            const float e = Mathf::Clamp01(ease ? ease->Evaluate(u) : u);
            if (Camera* cc = MainCamera()) cc->transform()->SetPosition(start + (target - start) * e);
          }, nullptr);
        }
        if (Cam()) Cam()->SetCameraDistancePerformance(sizeTo, 0.32f);
      });
}

// The index is unused: the experience goes to the current figure, so the one being rewarded must
// be current when this is called.
void GameManager::AddExpPerformance(int /*figureIndex*/, int exp) {
  if (Ui()) Ui()->ShowPanel({"Public"});
  AddExp(exp, 0.5f, ScreenCentre());
  Save();
  // Can be tested right away, because AddExp has changed the record even though its dots are still
  // in the air.
  if (JudgeFigureCanUpLevel()) {
    // The dots all set off within 0.5 s, so this wait lets the bar fill before the level-up drains
    // it.
    Wait(1.6f, "", [this]() {
      if (Figure_Ctrl_0* b = currentBody()) {
        b->AnimationChangeFace("Default");
        b->PlayAnime(-3);
      }
      FigureShowHideItem(CurrentFigureIndex(), false);
      // Assigned, not added: it replaces earlier listeners, so the return to the menu is scheduled
      // once. It must be set before the next call, whose show adds its own listener to this event.
      figureUpLevelFinishEvent = VoidEvent([this]() { Wait(1.2f, "", [this]() { BackToMenu(); }); });
      JudgeFigureCanUpLevelAndUpLevel();
    });
  } else {
    Wait(1.2f, "", [this]() { BackToMenu(); });
  }
}
