// Placement in the tree: local and world values, reparenting with or without keeping the world placement,
// sibling order and paths.
#include <functional>

#include "CoreTestRig.h"

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

class Placement : public ::testing::Test {
protected:
  void SetUp() override {
    parent = scene.CreateObject("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    child = scene.CreateObject("Child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
  }
  Scene scene{nullptr};
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(Placement, WorldValuesComeThroughTheParents) {
  ExpectNear(child->position(), {10, 2, 0});  // scaled by 2, turned a quarter to the left
  ExpectNear(child->eulerAngles(), {0, 0, 90});
  ExpectNear(child->lossyScale(), {2, 2, 1});
  ExpectNear(child->InverseTransformPoint(child->TransformPoint({3, 4, 0})), {3, 4, 0});
  parent->SetLocalPosition({0, 0, 0});  // moving the parent moves the cached world position of the child
  ExpectNear(child->position(), {0, 2, 0});
  child->SetPosition({4, 4, 0});
  ExpectNear(child->localPosition(), {2, -2, 0});
}

TEST_F(Placement, ReparentingKeepsTheWorldPlacementOrTheLocalValues) {
  Transform* other = scene.CreateObject("Other")->transform();
  other->SetLocalPosition({-5, 0, 0});
  Vector3 world = child->position();
  child->SetParent(other, true);
  ExpectNear(child->position(), world);
  ExpectNear(child->lossyScale(), {2, 2, 1});
  ExpectNear(child->eulerAngles(), {0, 0, 90});
  child->SetParent(parent, false);
  ExpectNear(child->localPosition(), {15, 2, 0});  // the local values stay, so the world place changes
  child->SetParent(nullptr, true);
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(scene.roots().back(), child);
  child->SetParent(child);  // under itself: refused
  EXPECT_EQ(child->parent(), nullptr);
  child->SetParent(parent);
  parent->SetParent(child);  // under its own child: refused
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(child->parent(), parent);
}

TEST_F(Placement, SiblingOrderAndPaths) {
  Transform* b = scene.CreateObject("B", parent)->transform();
  Transform* c = scene.CreateObject("C", parent)->transform();
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), c);
  b->SetSiblingIndex(-3);  // clamped
  EXPECT_EQ(parent->GetChild(0), b);
  child->SetAsLastSibling();
  EXPECT_EQ(parent->GetChild(2), child);
  EXPECT_EQ(parent->GetChild(3), nullptr);
  scene.CreateObject("Leaf", c);
  EXPECT_EQ(parent->Find("C/Leaf")->GetPath(), "/Parent/C/Leaf");
  EXPECT_EQ(parent->Find("C/Nope"), nullptr);
  EXPECT_EQ(parent->Find("C/../Child"), child);
  Transform* root2 = scene.CreateObject("Root2")->transform();
  root2->SetAsFirstSibling();
  EXPECT_EQ(scene.roots().front(), root2);
  root2->SetSiblingIndex(-1);
  EXPECT_EQ(scene.roots().front(), root2);
  EXPECT_EQ(parent->GetSiblingIndex(), 1);
}

}  // namespace

// What is worked out from a world placement is kept under the placement stamp: it must change with every
// change above or at the transform, and only then.
TEST_F(Placement, ThePlacementStampChangesWithEveryChangeAtOrAboveTheTransformAndOnlyThen) {
  Transform* grandchild = scene.CreateObject("Grandchild", child)->transform();
  Transform* other = scene.CreateObject("Other")->transform();
  struct Case {
    const char* name;
    std::function<void()> change;
    bool moves;  // whether the grandchild's world placement may have changed
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"reading world values", [&] { (void)grandchild->position(); (void)parent->lossyScale(); }, false},
      {"a sibling tree moves", [&] { other->SetLocalPosition({3, 3, 0}); }, false},
      {"the transform moves", [&] { grandchild->SetLocalPosition({1, 2, 0}); }, true},
      {"the transform turns", [&] { grandchild->SetLocalEulerAngles({0, 0, 10}); }, true},
      {"the transform scales", [&] { grandchild->SetLocalScale({3, 3, 1}); }, true},
      {"the parent moves", [&] { child->SetLocalPosition({2, 0, 0}); }, true},
      {"the top moves", [&] { parent->SetLocalPosition({0, 5, 0}); }, true},
      {"the top scales", [&] { parent->SetLocalScale({1, 1, 1}); }, true},
      {"the top moves twice before a look", [&] {
         parent->SetLocalPosition({1, 5, 0});
         child->SetLocalEulerAngles({0, 0, 5});
       }, true},
      {"a new parent", [&] { child->SetParent(other, true); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t before = grandchild->placementStamp();
    EXPECT_EQ(grandchild->placementStamp(), before) << "reading it changes nothing";
    c.change();
    EXPECT_EQ(grandchild->placementStamp() != before, c.moves);
    EXPECT_NE(grandchild->placementStamp(), other->placementStamp()) << "no two transforms share one";
  }
}

// The scale version stands still unless some scale is set or some transform changes parent: what is worked
// out from the scales up a tree (a label's size on its canvas) is kept while it does.
TEST_F(Placement, TheScaleVersionGrowsWithEveryScaleSetAndEveryNewParentOnly) {
  Transform* other = scene.CreateObject("Other")->transform();
  struct Case {
    const char* name;
    std::function<void()> change;
    bool grows;
  };
  const Case cases[] = {
      {"a move", [&] { child->SetLocalPosition({4, 0, 0}); }, false},
      {"a turn", [&] { parent->SetLocalEulerAngles({0, 0, 30}); }, false},
      {"reading the scales", [&] { (void)child->lossyScale(); }, false},
      {"a scale", [&] { parent->SetLocalScale({3, 3, 1}); }, true},
      {"the same scale again", [&] { parent->SetLocalScale({3, 3, 1}); }, true},
      {"a new parent", [&] { child->SetParent(other, true); }, true},
      {"a new parent keeping the local values", [&] { child->SetParent(parent, false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t before = Transform::scaleVersion();
    c.change();
    EXPECT_EQ(Transform::scaleVersion() != before, c.grows);
  }
}
