// Figures, skins and held items on the real stage: dressing by level (and the clamp), faces, switching
// the current figure, item ladders, and where each kind of item goes when picked up or put down.
#include <cmath>

#include "stage_rig.h"
#include "units/AnimeEvent.h"
#include "util/Public_Ctrl.h"

namespace {
// A pool's list holds the worn objects as well as the idle ones, so a count that stays at 1 after
// another request means the object was reused.
int PoolCount(const std::string& cls, const std::string& group) {
  return static_cast<int>(Public_Ctrl::PoolObjects(cls, group).size());
}
// The tolerance applies to each axis by itself, not to the distance between the points.
void ExpectNear3(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// The stage rig, for the figure, skin and item cases.
class FiguresStage : public StageRig {};

TEST_F(FiguresStage, EverySkinOfEveryFigureHasItsPartsFacesAndAgreeingGroups) {
  Load();
  FigureSkinTeam& team = GameData_Ctrl::instance->figureSkinTeam;
  for (int i = 0; i < 3; ++i) {
    const FigureDataPack& pack = gm->figureDataPacks[static_cast<size_t>(i)];
    // The three ways the game finds a figure's skins lead to the same group.
    ASSERT_NE(team[i], nullptr);
    EXPECT_EQ(team[i], team[pack.name]);
    EXPECT_EQ(team[i], team[pack.figureStorage.skinGroupName]);
    // Other cases here wear skin 4 and expect rung 7 to be the end of a ladder, which takes five
    // skins and eight rungs.
    ASSERT_GE(team[i]->Count(), 5);
    ASSERT_NE(GameData_Ctrl::instance->itemTeam[pack.name], nullptr);
    EXPECT_GE(GameData_Ctrl::instance->itemTeam[pack.name]->Count(), 8);
    // Starting from 0 also makes the first skin's scale prove itself positive.
    float lastScale = 0;
    for (int k = 0; k < team[i]->Count(); ++k) {
      // Each skin is really put on, so the parts, the animator and the materials checked below are
      // those found while skin k is worn.
      Figure_Ctrl_0* f = gm->SetFigureSkin(i, k);
      ASSERT_NE(f, nullptr);
      // Faces are drawn on the head, one-piece body items hang from body_pos, and two-piece items
      // go to the hand points.
      for (const char* part : {"head", "body_pos", "Right_Hand_Point", "Left_Hand_Point"})
        EXPECT_NE(f->Part(part), nullptr) << pack.name << " skin " << k << " lacks " << part;
      EXPECT_NE(f->anime(), nullptr);
      EXPECT_NE(f->bodyMaterial, nullptr);
      EXPECT_NE(f->headMaterial, nullptr);
      // The level-up show sets _High on the body's material and _Color on the head's. With one
      // shared material, each change would reach both.
      EXPECT_NE(f->bodyMaterial, f->headMaterial);
      FigureSkinPack* skin = (*team[i])[k];
      EXPECT_TRUE(skin->defaultFace && skin->hardFace && skin->failFace);
      EXPECT_GT(skin->scale(), lastScale) << "each skin is bigger than the last";
      lastScale = skin->scale();
    }
  }
}

TEST_F(FiguresStage, SkinIndexIsClampedButTheBodyIsPooledUnderTheRequestedIndex) {
  Load();
  // Index 99 is clamped to 4 for the record and the skin data, but the body is filed in the pool
  // under "99" as asked.
  Figure_Ctrl_0* f = gm->SetFigureSkin(0, 99);
  EXPECT_EQ(Record(0).level, 4);
  EXPECT_EQ(gm->figureDataPacks[0].figureSkinPack, Skins(0)[4]);
  EXPECT_EQ(PoolCount("Muscle", "99"), 1);
  EXPECT_FLOAT_EQ(gm->figureDataPacks[0].cameraPosDifferMultiple, 1.6f);
  // The worn body is scaled by the skin and the camera frames it.
  EXPECT_NEAR(f->anime()->transform()->localScale().x, 1.6f, 1e-4f);
  EXPECT_FLOAT_EQ(Cam()->orthographicSize, Skins(0)[4]->cameraSize);
  const Vector3 fp = f->transform()->position();
  // The camera's height follows the skin's scale: 0.8 times 1.6 puts it 1.28 above the figure's
  // position, against 0.8 for a skin of scale 1.
  ExpectNear3(Cam()->transform()->position(), Vector3(fp.x, fp.y + 0.8f * 1.6f, -10));

  // The low end works the same way: the record gets 0 and the pool group is "-3".
  gm->SetFigureSkin(0, -3);
  EXPECT_EQ(Record(0).level, 0);
  EXPECT_EQ(PoolCount("Muscle", "-3"), 1);
  // The body worn before went back to the pool; a request for the same index reuses it.
  GameObject* old = Public_Ctrl::PoolObjects("Muscle", "99").front();
  EXPECT_FALSE(old->activeSelf());
  // The very object seen inactive above must become active again, with no second one added to its
  // group.
  gm->SetFigureSkin(0, 99);
  EXPECT_TRUE(old->activeSelf());
  EXPECT_EQ(PoolCount("Muscle", "99"), 1);
}

TEST_F(FiguresStage, FacesFollowTheFaceRequestsAndAMissingFaceKeepsTheSprite) {
  Load();
  Figure_Ctrl_0* f = gm->SetFigureSkin(1, 2);
  FigureSkinPack* skin = Skins(1)[2];
  SpriteRenderer* head = f->Part("head")->gameObject()->GetComponent<SpriteRenderer>();
  struct Case { const char* face; Sprite* expected; };
  // Names other than Fail and Hard fall back to the default face. Hard comes again before the last
  // case so that the head wears another sprite and the fallback has something to change.
  for (const Case& c : {Case{"Fail", skin->failFace}, Case{"Hard", skin->hardFace}, Case{"Default", skin->defaultFace},
                        Case{"Hard", skin->hardFace}, Case{"Anything", skin->defaultFace}}) {
    f->AnimationChangeFace(c.face);
    EXPECT_EQ(head->sprite, c.expected) << c.face;
  }
  // Clip events reach the face through the body's event receiver.
  f->anime()->GetComponent<AnimeEvent>()->OnAnimationEvent("Fail");
  EXPECT_EQ(head->sprite, skin->failFace);
  Sprite* hard = skin->hardFace;
  // The head shows the fail face at this point, so a kept sprite can be told from a fallback to
  // the default. The pointer is put back afterwards because the skin's data is changed in place.
  skin->hardFace = nullptr;
  f->AnimationChangeFace("Hard");
  EXPECT_EQ(head->sprite, skin->failFace) << "no hard face: the sprite stays";
  skin->hardFace = hard;
}

TEST_F(FiguresStage, SwitchFigureClampsAndOnlyRepeatsWhenAskedTo) {
  Load();
  ASSERT_EQ(store->currentFigureIndex, 0);
  gm->SwitchFigure(2, false);
  EXPECT_EQ(store->currentFigureIndex, 2);
  const Vector3 f2 = Figure(2)->transform()->position();
  ExpectNear3(Cam()->transform()->position(), Vector3(f2.x, f2.y + 0.8f, -10));

  // The same index without isReal does nothing, with it the whole refresh runs again.
  Cam()->transform()->SetPosition(Vector3(100, 100, -10));
  gm->SwitchFigure(2, false);
  ExpectNear3(Cam()->transform()->position(), Vector3(100, 100, -10));
  gm->SwitchFigure(2, true);
  ExpectNear3(Cam()->transform()->position(), Vector3(f2.x, f2.y + 0.8f, -10));

  // With three figures the index is held within 0 to 2, so -5 gives the first and 7 the last.
  gm->SwitchFigure(-5, false);
  EXPECT_EQ(store->currentFigureIndex, 0);
  gm->SwitchFigure(7, false);
  EXPECT_EQ(store->currentFigureIndex, 2);
}

TEST_F(FiguresStage, TheMenusSwitchingArrowTakesOnlyAWholeNumberStep) {
  Load();
  ASSERT_EQ(gm->gameState, GameState::Idle);
  // The step is looked up by its text name and takes its argument as text, so parsing and refusing
  // bad text are tested along with the switch.
  const hoist::reflect::BindableMethod* step = hoist::reflect::FindBindable("GameManager.SwitchFigureBy");
  ASSERT_NE(step, nullptr);
  struct Case {
    const char* arg;
    int index;   // current figure after the call, starting from 0 each time
    bool refused;
  };
  // Empty text counts as a step of one. The largest and smallest int are valid steps that end
  // clamped at 2 and 0, while 99999999999 does not fit an int and is refused like letters,
  // fractions, a leading space or a lone plus sign.
  const Case cases[] = {
      {"", 1, false},          {"1", 1, false},           {"+2", 2, false},  {"-1", 0, false},
      {"2147483647", 2, false}, {"-2147483648", 0, false}, {"abc", 0, true}, {"2x", 0, true},
      {"1.5", 0, true},        {" 1", 0, true},           {"99999999999", 0, true}, {"+", 0, true},
  };
  // This counts over the whole log, which keeps growing, so each case compares the count before
  // and after its own call.
  auto refusals = [&]() {
    int n = 0;
    for (const auto& l : engine->log().lines()) n += l.find("is not a whole number") != std::string::npos;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.arg + "'");
    // Going back to figure 0 makes each expected index independent of the case before it. It also
    // comes before the count is taken, so that only the step itself is measured.
    gm->SwitchFigure(0, false);
    const int before = refusals();
    (*step)(c.arg);
    EXPECT_EQ(store->currentFigureIndex, c.index);
    EXPECT_EQ(refusals() - before, c.refused ? 1 : 0);
  }
}

TEST_F(FiguresStage, SwitchingTheCurrentFiguresItemPreparesTheModeAgainButNotAnotherFigures) {
  Load();
  ASSERT_EQ(gm->currentMode, mode);
  // The mode may have been prepared during the first frame already, so only the difference from
  // here on counts.
  const int before = mode->inits;
  // Figure 1 is not on stage, yet its new rung must still be written to its record.
  gm->FigureSwitchItem(1, 3);  // not the current figure
  EXPECT_EQ(mode->inits, before);
  EXPECT_EQ(Record(1).itemIndex, 3);
  gm->FigureSwitchItem(0, 2);
  EXPECT_EQ(mode->inits, before + 1);
  EXPECT_EQ(Record(0).itemIndex, 2);
  // Rungs past the ladder are clamped and stored clamped.
  gm->FigureSwitchItem(0, 42);
  // The ladder has eight rungs, so 42 is stored as 7. Storing the clamped value keeps the record a
  // valid index.
  EXPECT_EQ(Record(0).itemIndex, 7);
  gm->FigureSwitchItem(0, -1);
  EXPECT_EQ(Record(0).itemIndex, 0);
}

TEST_F(FiguresStage, AFigureWithoutALadderKeepsItsItemAndSaysWhy) {
  Load();
  Unit_Base* held = Item(0);
  // Renaming the ladder makes the lookup by the figure's name fail, while the item already held
  // stays in place.
  GameData_Ctrl::instance->itemTeam.shopDatas[0].name = "Nobody";
  gm->FigureSwitchItem(0, 3);
  // The same pointer is expected, so the item may not be swapped for an equal copy either.
  EXPECT_EQ(Item(0), held);
  EXPECT_EQ(Record(0).itemIndex, 0);
  EXPECT_TRUE(Logged("no item ladder for Muscle"));
}

TEST_F(FiguresStage, HandItemsGoToTheHandsAndDownBesideTheFeet) {
  Load();
  gm->SetFigureSkin(0, 4);  // skin scale 1.6
  gm->FigureSwitchItem(0, 0);  // dumbbells: a Middle item of two pieces
  auto* item = dynamic_cast<Item_Ctrl_0*>(Item(0));
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->item_Type, Item_0_Type::Middle);
  Figure_Ctrl_0* f = Figure(0);
  // The order of the pieces matters: the first goes to the right hand and the second to the left.
  EXPECT_EQ(item->childs[0]->parent(), f->Part("Right_Hand_Point"));
  EXPECT_EQ(item->childs[1]->parent(), f->Part("Left_Hand_Point"));
  ExpectNear3(item->childs[0]->position(), f->Part("Right_Hand_Point")->position());
  EXPECT_NEAR(item->childs[0]->lossyScale().x, 1.6f, 1e-3f) << "rung value 1 times skin 1.6";

  // Putting down takes the pieces out of the hands and under the item again, and the item itself
  // moves to table_Case.
  gm->FigurePutItemDown(0);
  const float feet = f->transform()->position().y;
  for (Transform* piece : item->childs) {
    EXPECT_EQ(piece->parent(), item->transform());
    EXPECT_NEAR(piece->position().y, feet + 0.4f, 1e-4f);
  }
  EXPECT_EQ(item->transform()->parent(), gm->table_Case);

  // With a single piece only the right hand is filled.
  Transform* left = item->childs[1];
  // The left piece leaves the list only after the put-down, when it is a child of the item again.
  // Picking up then has no second piece to move, so it stays there and the left hand stays empty.
  item->childs.pop_back();
  gm->FigurePickItemUp(0);
  EXPECT_EQ(item->childs[0]->parent(), f->Part("Right_Hand_Point"));
  EXPECT_EQ(left->parent(), item->transform());
  EXPECT_EQ(f->Part("Left_Hand_Point")->childCount(), 0);
}

TEST_F(FiguresStage, BodyItemsSitAtTheChestAndStandOnTheFloorWhenPutDown) {
  Load();
  Figure_Ctrl_0* f = Figure(0);
  struct Case { int rung; Item_0_Type kind; int list; };
  // Both kinds hang from body_pos and share animation id 2; the list value, 0 for Heavy and 3 for
  // Thing, tells their poses apart.
  for (const Case& c : {Case{2, Item_0_Type::Heavy, 0}, Case{3, Item_0_Type::Thing, 3}}) {
    gm->FigureSwitchItem(0, c.rung);
    auto* item = dynamic_cast<Item_Ctrl_0*>(Item(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->item_Type, c.kind);
    EXPECT_EQ(item->transform()->parent(), f->Part("body_pos"));
    ExpectNear3(item->transform()->position(), f->Part("body_pos")->position());
    EXPECT_EQ(f->anime()->GetInteger("id"), 2);
    EXPECT_EQ(f->anime()->GetInteger("list"), c.list);

    gm->FigurePutItemDown(0);
    EXPECT_EQ(item->transform()->parent(), gm->table_Case);
    // The item's bottom point is what meets the floor, so where the model has its origin does not
    // matter.
    EXPECT_NEAR(item->bottomPoint->position().y, f->transform()->position().y, 1e-4f) << "its bottom on the floor";
  }
  // Without a bottom point the item lands 0.4 above the figure's height.
  auto* item = dynamic_cast<Item_Ctrl_0*>(Item(0));
  // The item is still the Thing from the last round and already lies on the floor. Putting it down
  // again must work too, now with the fixed height.
  item->bottomPoint = nullptr;
  gm->FigurePutItemDown(0);
  EXPECT_NEAR(item->transform()->position().y, f->transform()->position().y + 0.4f, 1e-4f);
}

TEST_F(FiguresStage, ShowHideItemGathersHandPiecesBackIntoTheItem) {
  Load();
  gm->FigureSwitchItem(0, 1);  // kettlebells
  Unit_Base* item = Item(0);
  // Pieces in the hands are not children of the item, so switching off the item alone would leave
  // them visible. They are gathered back first.
  gm->FigureShowHideItem(0, false);
  EXPECT_FALSE(item->gameObject()->activeSelf());
  for (Transform* piece : item->childs) EXPECT_EQ(piece->parent(), item->transform());
  gm->FigureShowHideItem(0, true);
  EXPECT_TRUE(item->gameObject()->activeSelf());
}

TEST_F(FiguresStage, TheFirstFrameDressesEveryFigureFromItsRecord) {
  // Bolt's record has only a name and must still be dressed, while Bao's level 9 lies past the
  // last skin, 4.
  Load(R"({"figureDatas":[{"name":"Muscle","level":2,"itemIndex":4},{"name":"Bao","level":9,"itemIndex":1},{"name":"Bolt"}]})");
  EXPECT_EQ(gm->figureDataPacks[0].figureSkinPack, Skins(0)[2]);
  EXPECT_EQ(Record(1).level, 4) << "a level past the skins is clamped";
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(Item(i), nullptr);
    // This needs every parent to be active as well, so it also covers the hand or body point the
    // item may hang from.
    EXPECT_TRUE(Item(i)->gameObject()->activeInHierarchy());
  }
  EXPECT_EQ(gm->currentBody(), Figure(0));
  EXPECT_EQ(gm->currentItem(), Item(0));
  EXPECT_EQ(gm->currentFigureSkinPack(), Skins(0)[2]);
}

TEST_F(FiguresStage, AMissingSkinGroupOrPartIsNamedInTheLogAndNothingBreaks) {
  Load();
  // The group no longer answers to "Bolt", so the request for skin 1 leaves the record at level 0
  // and still returns the figure.
  Skins(2).name = "Elsewhere";
  EXPECT_EQ(gm->SetFigureSkin(2, 1), Figure(2));
  EXPECT_EQ(Record(2).level, 0);
  EXPECT_TRUE(Logged("no skin group \"Bolt\" for Bolt"));

  // A skin model without its left hand: the piece for it stays with the item.
  Figure_Ctrl_0* f = gm->SetFigureSkin(0, 1);
  GameObject* hand = f->Part("Left_Hand_Point")->gameObject();
  hand->name = "Lost";
  // The part list is emptied before Init so that the parts are looked up again and the renamed
  // hand is missed.
  f->parts.objectPacks.clear();
  f->Init();
  EXPECT_TRUE(Logged("has no part \"Left_Hand_Point\""));
  gm->FigureSwitchItem(0, 0);
  auto* item = dynamic_cast<Item_Ctrl_0*>(Item(0));
  ASSERT_NE(item, nullptr);
  // One missing hand must not stop the other piece from reaching its own.
  EXPECT_EQ(item->childs[0]->parent(), f->Part("Right_Hand_Point"));
  EXPECT_EQ(item->childs[1]->parent(), item->transform());
}
