// Units: the touch list kept from trigger callbacks, the nearest-unit queries and their ties, part
// look-up, layers.
#include "engine/core/Collider2D.h"
#include "units/GroupItem_Ctrl.h"
#include "units/Item_Ctrl.h"
#include "units/Item_Ctrl_0.h"
#include "units_rig.h"

// Calls the trigger callbacks directly, so the list rules are checked without the physics step.
TEST_F(UnitsRig, TouchListTakesTouchableUnitsOnceAndDropsAnyUnitThatLeaves) {
  auto* self = Make<GroupItem_Ctrl>("Self");
  auto* group = Make<GroupItem_Ctrl>("Group");
  auto* held = Make<Item_Ctrl_0>("Held");  // a held item is never touchable
  auto* groupCollider = group->gameObject()->AddComponent<BoxCollider2D>();
  auto* heldCollider = held->gameObject()->AddComponent<BoxCollider2D>();
  auto* bare = GameObject::Create("Bare")->AddComponent<BoxCollider2D>();

  self->OnTriggerEnter2D(groupCollider);
  self->OnTriggerEnter2D(groupCollider);
  self->OnTriggerEnter2D(heldCollider);
  self->OnTriggerEnter2D(bare);  // no unit on it: ignored
  ASSERT_EQ(self->touchUnits.size(), 1u);
  EXPECT_EQ(self->touchUnits[0], group);

  // Entering would have refused this unit, so it is put in by hand. The exit path must not repeat
  // the touchable test, or a unit that changed while in contact would stay listed.
  self->touchUnits.push_back(held);  // listed somehow: leaving still removes it
  self->OnTriggerExit2D(heldCollider);
  self->OnTriggerExit2D(groupCollider);
  EXPECT_TRUE(self->touchUnits.empty());
}

// Covers the same list through the engine. Only A's collider is a trigger, yet both units must
// list each other.
TEST_F(UnitsRig, OverlappingTriggersFillTheTouchListInTheFixedStep) {
  auto* a = Make<GroupItem_Ctrl>("A");
  auto* b = Make<GroupItem_Ctrl>("B", Vector3(0.5f, 0, 0));
  a->gameObject()->AddComponent<BoxCollider2D>()->isTrigger = true;
  b->gameObject()->AddComponent<BoxCollider2D>();
  // Three frames are 0.0375 s of game time, and at least one fixed step has to fall within them
  // for the contact to be reported.
  Frames(3);
  ASSERT_EQ(a->touchUnits.size(), 1u);
  EXPECT_EQ(a->touchUnits[0], b);
  EXPECT_EQ(b->touchUnits.size(), 1u);
  // Setting the position moves B out of reach without any exit call from the test; the next fixed
  // steps have to notice the lost overlap.
  b->transform()->SetPosition(Vector3(5, 0, 0));
  Frames(3);
  EXPECT_TRUE(a->touchUnits.empty());
}

// The distances from Self are 2 for Right and Left, 3 for Food and 1 for Near.
TEST_F(UnitsRig, NearestUnitQueriesPreferTheEarliestOfEquallyNearUnits) {
  auto* self = Make<GroupItem_Ctrl>("Self");
  auto* right = Make<GroupItem_Ctrl>("Right", Vector3(2, 0, 0));
  auto* left = Make<GroupItem_Ctrl>("Left", Vector3(-2, 0, 0));
  auto* food = Make<Item_Ctrl>("Food", Vector3(0, 3, 0));
  auto* near = Make<Item_Ctrl>("Near", Vector3(0, 1, 0));
  EXPECT_EQ(self->GetClosestUnit(), nullptr);
  // The order of this list matters: Right goes in before Left, and that alone decides the tie at
  // distance 2.
  for (Unit_Base* u : std::initializer_list<Unit_Base*>{right, left, food, near}) self->AddTouchUnit(u);

  // unlessBusy picks which of the two queries a case runs; an expected nullptr means that no
  // listed unit fits.
  struct Case { std::vector<std::string> types; bool unlessBusy; Unit_Base* expected; };
  near->isBusy = true;
  // An empty type list matches nothing rather than everything. With both types and busy units
  // skipped, Near at 1 drops out, and Right at 2 beats Food at 3.
  const Case cases[] = {
      {{}, false, nullptr},
      {{"GroupItem"}, false, right},  // right and left are equally near: right came first
      {{"Item"}, false, near},
      {{"Item"}, true, food},         // the busy one is skipped
      {{"Item", "GroupItem"}, true, right},
      {{"Figure_0"}, false, nullptr},
  };
  for (const Case& c : cases) {
    Unit_Base* got = c.unlessBusy ? self->GetClosestUnitUnlessBusyByUnitTypes(c.types) : self->GetClosestUnitByUnitTypes(c.types);
    EXPECT_EQ(got, c.expected) << (c.types.empty() ? "(none)" : c.types[0]) << " busy-skip " << c.unlessBusy;
  }
  // The query without types also ignores isBusy, so the busy unit at distance 1 still wins over
  // all others.
  EXPECT_EQ(self->GetClosestUnit(), near);
}

// The walk meets Hand, its Inner, Hidden, the Hand below Hidden, and last the Inner directly under
// the unit. The first object met under a name is kept, so the order of creation below is part of
// the test.
TEST_F(UnitsRig, GetPartsTakesTheFirstOfEachNameInactiveOnesIncluded) {
  auto* unit = Make<GroupItem_Ctrl>("Unit");
  GameObject* a = GameObject::Create("Hand", unit->transform());
  GameObject* deep = GameObject::Create("Inner", a->transform());
  GameObject* hidden = GameObject::Create("Hidden", unit->transform());
  hidden->SetActive(false);
  GameObject::Create("Hand", hidden->transform());
  GameObject::Create("Inner", unit->transform());
  unit->GetParts({"Hand", "Inner", "Hidden", "Missing"});
  EXPECT_EQ(unit->parts.Get("Hand"), a);
  EXPECT_EQ(unit->parts.Get("Inner"), deep) << "depth first: the nested one is met before its later cousin";
  EXPECT_EQ(unit->parts.Get("Hidden"), hidden);
  EXPECT_EQ(unit->parts.Get("Missing"), nullptr);
  // Four names were asked for, but the missing one adds no entry, and the second Hand and Inner
  // replace nothing.
  EXPECT_EQ(unit->parts.Count(), 3);
}

TEST_F(UnitsRig, SetLayerMovesTheSortingGroupAndIgnoresAUnitWithoutOne) {
  auto* plain = Make<GroupItem_Ctrl>("Plain");
  plain->SetLayer("Front", 4);  // nothing to move
  auto* grouped = Make<GroupItem_Ctrl>("Grouped");
  auto* sg = grouped->gameObject()->AddComponent<SortingGroup>();
  grouped->SetLayer("Front", 4);
  EXPECT_EQ(sg->sortingLayerName, "Front");
  EXPECT_EQ(sg->sortingOrder, 4);
  // Without an order argument only the layer name changes; the 4 set before must survive.
  grouped->SetLayer("Back");
  EXPECT_EQ(sg->sortingLayerName, "Back");
  EXPECT_EQ(sg->sortingOrder, 4);
}

// Init raises the renderer on the object itself and those on its children to the same order, 3.
TEST_F(UnitsRig, APlacedThingDrawsAboveTheFigureOnceCreated) {
  GameObject* g = GameObject::Create("Thing");
  auto* r = g->AddComponent<SpriteRenderer>();
  auto* child = GameObject::Create("Part", g->transform())->AddComponent<SpriteRenderer>();
  auto* item = g->AddComponent<Item_Ctrl_0>();
  // The type has to be set before Init, because the order expected below is the one for a Thing.
  item->item_Type = Item_0_Type::Thing;
  item->Init();
  EXPECT_EQ(r->sortingOrder, 3);
  EXPECT_EQ(child->sortingOrder, 3);
}
