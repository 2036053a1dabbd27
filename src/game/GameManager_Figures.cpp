// Figures, skins and held items: dressing a figure in the skin of its level, choosing the current
// figure, giving a figure the item of its rung and placing it in the hands, at the body or on the table.
#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/FigureSilhouette.h"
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
#include "units/AnimeEvent.h"
#include "units/Figure_Ctrl_0.h"
#include "units/Item_Ctrl_0.h"
#include "units/Unit_Base.h"

using namespace game_links;

namespace {

// Dresses figures in skins, gives them items and moves the selection between figures, keeping the
// chosen skin level and item rung in the player's record. SetFigureSkin has to run before an item
// is given if the item is to follow the skin's size, because SkinScale reads the skin it leaves in
// the pack. FigureSwitchItem by rung makes and scales a unit, then passes it to the overload by
// unit, which clears away the old item and calls FigurePickItemUp. PackAt answers null for an
// index outside the list, and its callers turn that into an early return or a null answer.
FigureDataPack* PackAt(std::vector<FigureDataPack>& packs, int index) {
  if (index < 0 || index >= static_cast<int>(packs.size())) return nullptr;
  return &packs[static_cast<size_t>(index)];
}

// Null for a null unit as well as for one of another type, so callers can pass currentItem()
// straight in and test the result once.
Item_Ctrl_0* AsItem0(Unit_Base* unit) {
  if (!unit || unit->unitType() != "Item_0") return nullptr;
  return dynamic_cast<Item_Ctrl_0*>(unit);
}

// A figure that has not been dressed yet has no skin pack and counts as scale 1.
float SkinScale(const FigureDataPack& pack) { return pack.figureSkinPack ? pack.figureSkinPack->scale() : 1.f; }

// (1, 1, 1) × v × s with v <= 0 counting as 1.
Vector3 ItemScale(float v, float s) { return Vector3::one() * ((v <= 0 ? 1.f : v) * s); }

// The offset is stretched by the multiple that SetFigureSkin takes from the skin's scale: a figure
// at x 1 with offset 2 and multiple 1.5 puts the camera at x 4. The depth stays at -10 wherever
// the figure stands.
void PlaceCamera(const FigureDataPack& pack) {
  Camera* cam = MainCamera();
  if (!cam || !pack.figure_Ctrl) return;
  const Vector3 f = pack.figure_Ctrl->transform()->position();
  const Vector3 d = pack.cameraPosDiffer;
  cam->transform()->SetPosition(Vector3(f.x + d.x * pack.cameraPosDifferMultiple,
                                        f.y + d.y * pack.cameraPosDifferMultiple, -10));
}

// A hand piece goes to a hand point at the item's world size; without the hand point it stays with the item.
void ToHand(Transform* piece, Transform* hand, Vector3 scale) {
  if (!piece || !hand) return;
  // Without a parent the local scale is the world scale, so the size is set while the piece is
  // detached. Attaching with the world transform kept then preserves that size even if the hand's
  // parents are scaled.
  piece->SetParent(nullptr, true);
  piece->SetLocalScale(scale);
  piece->SetParent(hand, true);
  piece->SetLocalPosition(Vector3::zero());
  piece->SetLocalEulerAngles(Vector3::zero());
}

// Pieces placed in the hands are no longer children of the item, so switching the item off would
// leave them visible. Bringing them back first makes them follow the item's active state again.
void PiecesBackUnder(Unit_Base* item) {
  for (Transform* c : item->childs)
    if (c) c->SetParent(item->transform(), true);
}

}  // namespace

// ---- the current figure ----

Figure_Ctrl_0* GameManager::currentBody() {
  FigureDataPack* pack = PackAt(figureDataPacks, CurrentFigureIndex());
  return pack ? pack->figure_Ctrl : nullptr;
}

Unit_Base* GameManager::currentItem() {
  FigureDataPack* pack = PackAt(figureDataPacks, CurrentFigureIndex());
  return pack ? pack->currentItem : nullptr;
}

// Looks the skin up by the saved level instead of reading the pack, so it does not depend on
// SetFigureSkin having dressed the figure.
FigureSkinPack* GameManager::currentFigureSkinPack() {
  FigureStorageData* record = FigureRecord(CurrentFigureIndex());
  FigureSkinGroup* group = SkinGroup(CurrentFigureIndex());
  if (!record || !group) return nullptr;
  return (*group)[record->level];
}

// ---- skins ----

Figure_Ctrl_0* GameManager::SetFigureSkin(int figureIndex, int skinIndex) {
  FigureDataPack* pack = PackAt(figureDataPacks, figureIndex);
  if (!pack) {
    Debug::LogWarning("SetFigureSkin: no figure " + std::to_string(figureIndex));
    return nullptr;
  }
  FigureSkinGroup* group = SkinGroup(pack->figureStorage.skinGroupName);
  if (!group || group->Count() == 0) {
    Debug::LogWarning("SetFigureSkin: no skin group \"" + pack->figureStorage.skinGroupName + "\" for " + pack->name);
    return pack->figure_Ctrl;
  }
  // With 3 skins a request for 5 becomes 2 and a request for -1 becomes 0. The clamped number is
  // what the record keeps as the level, so levels count from 0 here.
  const int k = std::clamp(skinIndex, 0, group->Count() - 1);
  if (FigureStorageData* record = FigureRecord(figureIndex)) record->level = k;
  FigureSkinPack* skin = (*group)[k];
  pack->figureSkinPack = skin;
  // Set before PlaceCamera runs further down, which multiplies the camera offset by it.
  pack->cameraPosDifferMultiple = skin->scale();

  Figure_Ctrl_0* figure = pack->figure_Ctrl;
  if (!figure) {
    Debug::LogWarning("SetFigureSkin: figure " + pack->name + " has no Figure_Ctrl_0");
    return nullptr;
  }
  // Replaced at each dressing, so faces come from the skin worn now. The head is looked up when a
  // face is asked for, not here, since the new body does not exist yet. A name other than "Fail"
  // or "Hard" gives the default face, and a skin without that sprite leaves the present face on.
  figure->changeFaceEvent = StringsEvent([figure, skin](const std::string& face, const std::vector<std::string>&) {
    Transform* head = figure->Part("head");
    SpriteRenderer* r = head ? head->gameObject()->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
    if (!r) return;
    Sprite* sprite = face == "Fail" ? skin->failFace : face == "Hard" ? skin->hardFace : skin->defaultFace;
    if (sprite) r->sprite = sprite;
  });

  // The body worn until now is switched off while _anime still points to it; further down _anime
  // moves on to the new body.
  if (figure->_anime && figure->_anime->IsValid()) figure->_anime->gameObject()->SetActive(false);
  if (!skin->gameObject) {
    Debug::LogWarning("SetFigureSkin: skin " + std::to_string(k) + " of " + pack->name + " has no body");
    return figure;
  }
  // The pool group is the requested index, so a clamped request files its body apart.
  GameObject* body = Create(pack->name, std::to_string(skinIndex), skin->gameObject, figure->transform());
  if (!body) return figure;
  body->transform()->SetLocalScale(body->transform()->localScale() * skin->scale());
  body->transform()->SetLocalPosition(Vector3::zero());
  body->transform()->SetLocalEulerAngles(Vector3::zero());
  // Assigned before Init and Glow, so both already find the new body's Animator on the figure.
  figure->_anime = body->GetComponentInChildren<Animator>(true);
  figure->Init();
  figure_silhouette::Glow(figure, false);
  if (AnimeEvent* events = body->GetComponentInChildren<AnimeEvent>(true)) {
    // A pooled body comes back with the forwarder of its last use; one is enough.
    events->animationStringEvent.RemoveAllListeners();
    // Goes through figure->changeFaceEvent rather than to the skin directly, so an animation's
    // face request reaches whichever handler the last dressing installed.
    events->animationStringEvent.AddListener([figure](const std::string& face) {
      figure->changeFaceEvent.Invoke(face, {});
    });
  }
  if (Cam()) Cam()->SetCameraDistancePerformance(skin->cameraSize, 0);
  PlaceCamera(*pack);
  Save();
  return figure;
}

Figure_Ctrl_0* GameManager::SetSkin(int index) { return SetFigureSkin(CurrentFigureIndex(), index); }

// ---- the current figure ----

void GameManager::SwitchFigure(int figureIndex, bool isReal) {
  if (figureDataPacks.empty()) return;
  figureIndex = std::clamp(figureIndex, 0, static_cast<int>(figureDataPacks.size()) - 1);
  // Choosing the figure that is already current does nothing unless isReal is set. The level-up
  // passes true, because there the index stays the same while the skin and level have changed.
  if (figureIndex == CurrentFigureIndex() && !isReal) return;
  FigureStorageData* record = FigureRecord(figureIndex);
  if (!record) {
    Debug::LogWarning("SwitchFigure: no saved record for figure " + std::to_string(figureIndex));
    return;
  }
  FigureSkinGroup* group = SkinGroup(record->name);
  FigureSkinPack* skin = group ? (*group)[record->level] : nullptr;
  UiManager* ui = Ui();
  if (ui) ui->SwitchFigureData_Case(figureIndex);
  RefreshFigureUiButton(figureIndex);
  const int shownLevel = record->levelCount();
  const float need = static_cast<float>(LevelNeedExp(shownLevel));
  // A need of 0 shows an empty bar instead of dividing by zero.
  if (ui) {
    ui->PaintExpBar(UiManager::ExpLayers::Main, need > 0 ? record->exp / need : 0.f, 0.16f, record->exp,
                    static_cast<int>(need), 0);
    ui->SetLevelText(shownLevel);
  }
  SetFigureUiData(figureIndex);
  SetCurrentFigureIndex(figureIndex);
  if (ui) {
    ui->SetFrontBlack(0, 1);
    ui->SetFrontBlack(0.64f, 0);
  }
  PlaceCamera(figureDataPacks[static_cast<size_t>(figureIndex)]);
  if (skin && Cam()) Cam()->SetCameraDistancePerformance(skin->cameraSize, 0);
  // Has to come after SetCurrentFigureIndex: currentItem() reads that index, and an earlier call
  // would judge the item of the figure being left.
  JudgeItemSwitchMode(false);
}

void GameManager::SetFigureUiData(int figureIndex) {
  FigureStorageData* record = FigureRecord(figureIndex);
  UiManager* ui = Ui();
  if (!record || !ui) return;
  ui->SetLevelText(record->level + 1);
  const float need = static_cast<float>(LevelNeedExp(record->level));
  // The need is a float, so 30 experience out of 120 gives 0.25 and not an integer 0.
  const float progress = need > 0 ? record->exp / need : 0.f;
  ui->PaintExpBar(UiManager::ExpLayers::Both, progress, 0, record->exp, static_cast<int>(need), 0);
}

// The four item types listed lead to the same mode. With no item, or a unit that is not an Item_0,
// the game mode stays as it was.
void GameManager::JudgeItemSwitchMode(bool isInit) {
  Item_Ctrl_0* item = AsItem0(currentItem());
  if (!item) return;
  switch (item->item_Type) {
    case Item_0_Type::Heavy:
    case Item_0_Type::Middle:
    case Item_0_Type::Light:
    case Item_0_Type::Thing:
      SwitchGameMode("AutoArrow", isInit);
      break;
  }
}

// ---- held items ----

void GameManager::FigureSwitchItem(int figureIndex, int itemIndex) {
  FigureDataPack* pack = PackAt(figureDataPacks, figureIndex);
  if (!pack) return;
  // The ladder is found by the figure's name, and its rungs are the goods in order.
  AllShopData* team = ItemTeam();
  ShopData* ladder = team ? (*team)[pack->name] : nullptr;
  if (!ladder || ladder->Count() == 0) {
    Debug::LogWarning("FigureSwitchItem: no item ladder for " + pack->name);
    return;
  }
  // On a ladder of 4 rungs a request for 9 gives rung 3 and a negative one gives rung 0. The
  // record stores this clamped value.
  itemIndex = std::clamp(itemIndex, 0, ladder->Count() - 1);
  GoodsData* goods = (*ladder)[itemIndex];
  if (!goods->gameObject) {
    Debug::LogWarning("FigureSwitchItem: rung " + std::to_string(itemIndex) + " of " + pack->name + " has no item");
    return;
  }
  // The pool group carries the instance ID of the prefab, so rungs with different prefabs do not
  // share a group, while rungs with the same prefab do.
  GameObject* made =
      Create("Game", "Item" + std::to_string(goods->gameObject->GetInstanceID()), goods->gameObject, table_Case);
  Unit_Base* item = made ? made->GetComponent<Unit_Base>() : nullptr;
  if (!item) {
    Debug::LogWarning("FigureSwitchItem: rung " + std::to_string(itemIndex) + " of " + pack->name + " is no unit");
    // The object was already created on the table, so it is switched off rather than left lying
    // there.
    if (made) made->SetActive(false);
    return;
  }
  // Written after the unit is known to exist, so a rung that fails above leaves the saved choice
  // untouched.
  if (PlayerStorageData* record = Record())
    if (FigureStorageData* f = (*record)[pack->name]) f->itemIndex = itemIndex;
  // FigurePickItemUp works out the size again from this value, so it must be set before the item
  // is handed over.
  item->value = goods->value;
  if (Item_Ctrl_0* item0 = AsItem0(item)) {
    const Vector3 scale = ItemScale(goods->value, SkinScale(*pack));
    // A hand-held item is scaled piece by piece, because its pieces leave it for the hands and
    // would not keep a scale set on the item itself.
    if (item0->isHandHeld()) {
      for (Transform* c : item0->childs)
        if (c) c->SetLocalScale(scale);
    } else {
      item0->transform()->SetLocalScale(scale);
    }
  }
  FigureSwitchItem(figureIndex, item);
  Save();
}

// Takes over a finished unit without touching the record. The old item gets its pieces back before
// it is switched off, otherwise they would stay visible in the hands. If the pool returned the
// very unit already held, it is not switched off.
void GameManager::FigureSwitchItem(int figureIndex, Unit_Base* itemUnit) {
  FigureDataPack* pack = PackAt(figureDataPacks, figureIndex);
  if (!pack) return;
  if (Unit_Base* old = pack->currentItem; old && old->IsValid() && old != itemUnit) {
    PiecesBackUnder(old);
    old->gameObject()->SetActive(false);
  }
  pack->currentItem = itemUnit;
  FigurePickItemUp(figureIndex);
  // The game mode follows the current figure's item, so equipping another figure leaves it alone.
  // The item must be in the pack by now, since currentItem() reads it there.
  if (figureIndex == CurrentFigureIndex()) JudgeItemSwitchMode(true);
}

// Middle and Light items are split over the two hands, while Heavy and Thing items go whole to the
// body. The work starts from the table, so calling it again for an item already held gives the
// same placement.
void GameManager::FigurePickItemUp(int figureIndex) {
  FigureDataPack* pack = PackAt(figureDataPacks, figureIndex);
  if (!pack || !pack->currentItem) return;
  Unit_Base* unit = pack->currentItem;
  // Done before the type test, so a unit that is not an Item_0 is still shown, just not placed
  // anywhere.
  unit->gameObject()->SetActive(true);
  Item_Ctrl_0* item = AsItem0(unit);
  if (!item) return;
  item->transform()->SetParent(table_Case, true);
  Figure_Ctrl_0* figure = pack->figure_Ctrl;
  if (!figure) return;
  Unit_Base* held = currentItem();
  const int pose = held ? held->state : 0;
  // The same formula as in FigureSwitchItem: value 2 on a skin of scale 1.5 gives 3, and value 0
  // counts as 1 and gives 1.5.
  const Vector3 scale = ItemScale(item->value, SkinScale(*pack));
  switch (item->item_Type) {
    case Item_0_Type::Middle:
    case Item_0_Type::Light:
      figure->PlayAnime("list", pose);
      // The first piece goes to the right hand and the second to the left. A single piece leaves
      // the left hand empty, and further pieces stay with the item.
      if (!item->childs.empty()) ToHand(item->childs[0], figure->Part("Right_Hand_Point"), scale);
      if (item->childs.size() >= 2) ToHand(item->childs[1], figure->Part("Left_Hand_Point"), scale);
      break;
    case Item_0_Type::Heavy:
    case Item_0_Type::Thing: {
      Transform* t = item->transform();
      // Detached first for the same reason as in ToHand: the scale set next is then a world scale.
      t->SetParent(nullptr, true);
      t->SetLocalScale(scale);
      if (Transform* at = figure->Part("body_pos")) t->SetParent(at, true);
      t->SetLocalPosition(Vector3::zero());
      // This is the world rotation, so the item stands upright even if the body point is tilted,
      // whereas a hand piece takes on the rotation of its hand.
      t->SetEulerAngles(Vector3::zero());
      figure->PlayAnime(2);
      // A Thing has its own fixed pose, 3; a Heavy item uses the pose read above.
      figure->PlayAnime("list", item->item_Type == Item_0_Type::Thing ? 3 : pose);
      break;
    }
  }
}

// Changes the height and keeps x and z, so the item comes down where it was held. Hand pieces
// return to the item first and are then levelled one by one, 0.4 above the figure's y. A unit that
// is not an Item_0 is just moved under the table.
void GameManager::FigurePutItemDown(int figureIndex) {
  FigureDataPack* pack = PackAt(figureDataPacks, figureIndex);
  if (!pack || !pack->currentItem) return;
  Unit_Base* unit = pack->currentItem;
  const float figureY = pack->figure_Ctrl ? pack->figure_Ctrl->transform()->position().y : 0;
  float y = figureY;
  unit->gameObject()->SetActive(true);
  if (Item_Ctrl_0* item = AsItem0(unit)) {
    y += 0.4f;
    if (item->isHandHeld()) {
      for (Transform* c : item->childs) {
        if (!c) continue;
        c->SetParent(item->transform(), true);
        const Vector3 p = c->position();
        c->SetPosition(Vector3(p.x, y, p.z));
        c->SetEulerAngles(Vector3::zero());
      }
    } else {
      Transform* t = item->transform();
      // Raises the pivot by its distance from the bottom point, so that the bottom lands on the
      // figure's y. With the figure at 1, the pivot at 2.5 and the bottom at 2, y becomes 1.5 and
      // the bottom ends at 1. Without a bottom point the 0.4 offset stays in force.
      if (item->bottomPoint) y = figureY + t->position().y - item->bottomPoint->position().y;
      const Vector3 p = t->position();
      t->SetPosition(Vector3(p.x, y, p.z));
    }
  }
  unit->transform()->SetParent(table_Case, true);
}

// Showing a hand-held item again does not put its pieces back in the hands; that takes a call to
// FigurePickItemUp, as the level-up does for Middle and Light items.
void GameManager::FigureShowHideItem(int figureIndex, bool isSwitch) {
  FigureDataPack* pack = PackAt(figureDataPacks, figureIndex);
  if (!pack || !pack->currentItem || !pack->currentItem->IsValid()) return;
  if (Item_Ctrl_0* item = AsItem0(pack->currentItem); item && item->isHandHeld()) PiecesBackUnder(item);
  pack->currentItem->gameObject()->SetActive(isSwitch);
}

// ---- the menu's switching arrows ----

// Moves the selection by `step` figures while the menu is up, and dims the arrow that can go no further.
static void SwitchFigureBy(int step) {
  GameManager* gm = GameManager::instance;
  if (!gm || gm->gameState != GameState::Idle || gm->figureDataPacks.empty()) return;
  const int count = static_cast<int>(gm->figureDataPacks.size());
  // The sum is made in long long, so a huge step from the scene cannot overflow int before it is
  // clamped. The ends do not wrap: with 5 figures, a step of 1 from index 4 stays at 4.
  const int next = static_cast<int>(std::clamp(static_cast<long long>(CurrentFigureIndex()) + step, 0LL,
                                                static_cast<long long>(count - 1)));
  gm->SwitchFigure(next, false);
  // The position runs from 0 at the first figure to 1 at the last: index 1 of 5 gives 0.25. A
  // single figure gives 0 and avoids dividing by zero.
  if (UiManager* ui = Ui()) ui->ArrowShopArrowPerformance(Vector2(count > 1 ? next / float(count - 1) : 0.f, 0));
}

// The scene's argument is the step ("1", "-1"; none means 1). Anything that is not a whole number is
// refused with a log line rather than read as some number.
HOIST_BINDABLE("GameManager.SwitchFigureBy", [](const std::string& arg) {
  int step = 1;
  if (!arg.empty()) {
    const char* first = arg.data();
    const char* last = arg.data() + arg.size();
    // std::from_chars does not accept a leading plus sign, so "+1" is read from its digit on.
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, step);
    // "1.5" and "2x" stop before the end of the text, a lone "+" leaves nothing to read, and a
    // number too large for int sets ec.
    if (ec != std::errc() || end != last || first == last) {
      Debug::LogError("GameManager.SwitchFigureBy: the step '" + arg + "' is not a whole number; the call is ignored");
      return;
    }
  }
  SwitchFigureBy(step);
})
