// The object pool keyed by class and group, and the short identifiers.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "util/Public_Ctrl.h"

namespace {

// The parent stands away from the origin so that world and local positions differ, and the
// template is inactive so that copies must be switched on by the pool.
class Pool : public ::testing::Test {
protected:
  void SetUp() override {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject::Create("GameManager")->AddComponent<Public_Ctrl>();
    parent = GameObject::Create("Parent")->transform();
    parent->SetPosition(Vector3(10, 0, 0));
    tmpl = GameObject::Create("Coin");
    tmpl->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    tmpl->SetActive(false);
  }

  // The default size 0 keeps the template's scale. Position and parent are fixed, so tests vary
  // only group and size.
  GameObject* Make(const std::string& group = "FlyParticle_Image", float size = 0) {
    return Public_Ctrl::Create("Particle", group, tmpl, parent, Vector3(1, 2, 3), size);
  }

  std::unique_ptr<Engine> engine;
  Transform* parent = nullptr;
  GameObject* tmpl = nullptr;
};

// An object counts as free when it is inactive; there is no separate call to give it back.
TEST_F(Pool, CreateHandsOutAFreeObjectOrMakesANewOne) {
  GameObject* a = Make();
  GameObject* b = Make();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "both in use: a second copy";
  EXPECT_NE(a, tmpl);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), parent);
  // The position is in world space: under the parent at x = 10 the local x has to be -9.
  EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));

  a->SetActive(false);
  // Reuse does not reset the rotation, so code that turns a pooled object has to set it again.
  a->transform()->SetLocalEulerAngles(Vector3(0, 0, 45));
  GameObject* c = Make();
  EXPECT_EQ(c, a) << "the hidden one is reused";
  EXPECT_EQ(c->transform()->localEulerAngles().z, 45) << "a reused object keeps its rotation";
  // Two objects were made in all; handing one out again adds no entry.
  EXPECT_EQ(Public_Ctrl::PoolObjects("Particle", "FlyParticle_Image").size(), 2u);

  // Another group of the same class does not share objects.
  a->SetActive(false);
  // The first object is hidden at this point, so a pool that ignored the group would return it.
  GameObject* other = Make("ExpStagePoint_Case");
  EXPECT_NE(other, a);
}

TEST_F(Pool, SizeSetsAUniformScaleElseTheTemplateScaleIsKept) {
  struct Case {
    float size;
    Vector3 scale;
  };
  const Case cases[] = {{0, Vector3(0.5f, 0.5f, 0.5f)}, {-1, Vector3(0.5f, 0.5f, 0.5f)}, {2, Vector3(2, 2, 2)}};
  for (const Case& c : cases) {
    GameObject* go = Make("Sized", c.size);
    EXPECT_EQ(go->transform()->localScale(), c.scale) << "size " << c.size;
    // Frees the object for the next case, so the scale is checked on reused objects too.
    go->SetActive(false);
  }
}

// Objects made elsewhere can join a pool. Adding one twice must not list it twice, and an unknown
// class or group gives nullptr.
TEST_F(Pool, AddPoolKeepsEachObjectOnce) {
  GameObject* x = GameObject::Create("X");
  Public_Ctrl::AddPool("Audio", "upup", x);
  Public_Ctrl::AddPool("Audio", "upup", x);
  EXPECT_EQ(Public_Ctrl::PoolObjects("Audio", "upup").size(), 1u);
  EXPECT_EQ(Public_Ctrl::GetPool("Audio", "upup"), nullptr) << "active objects are not free";
  x->SetActive(false);
  EXPECT_EQ(Public_Ctrl::GetPool("Audio", "upup"), x);
  EXPECT_EQ(Public_Ctrl::GetPool("Audio", "missing"), nullptr);
  EXPECT_EQ(Public_Ctrl::GetPool("Nothing", "upup"), nullptr);
}

TEST_F(Pool, HideAndDestroyByClassAndGroup) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  // An unknown group is ignored and hides nothing.
  Public_Ctrl::HideGroup("Particle", "Missing");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  Public_Ctrl::HideGroup("Particle", "A");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  Public_Ctrl::HideClass("Particle");
  EXPECT_FALSE(b->activeSelf());

  Public_Ctrl::DestroyGroup("Particle", "A");
  // The object is invalid as soon as its group is destroyed, before the frame ends.
  EXPECT_FALSE(a->IsValid());
  EXPECT_TRUE(b->IsValid());
  EXPECT_TRUE(Public_Ctrl::PoolObjects("Particle", "A").empty());
  Public_Ctrl::DestroyClass("Particle");
  EXPECT_FALSE(b->IsValid());
  // Lets the engine finish the pending destruction; after that the class must be usable again,
  // with a group holding only the new object.
  engine->Frame();
  GameObject* fresh = Make("B");
  EXPECT_TRUE(fresh->IsValid());
  EXPECT_EQ(Public_Ctrl::PoolObjects("Particle", "B").size(), 1u);
}

// The pool still lists the object when it is destroyed from outside, so Create has to drop that
// entry. The final size of 1 shows that the dead one is gone, not merely passed over.
TEST_F(Pool, AnObjectDestroyedElsewhereIsNeverHandedOut) {
  GameObject* a = Make();
  a->SetActive(false);
  Destroy(a);
  engine->Frame();  // freed at the end of the frame
  GameObject* b = Make();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsValid());
  EXPECT_EQ(Public_Ctrl::PoolObjects("Particle", "FlyParticle_Image").size(), 1u);
}

// An identifier is a time stamp in seconds, an underscore and 3 to 6 further characters.
TEST(RandomID, IdentifiersAreUniqueAndCarryTheTimePrefix) {
  EngineConfig config;
  config.logToStderr = false;
  Engine engine(std::move(config));
  // The set of used identifiers is static and outlives an engine, so it is emptied before counting
  // on it.
  Public_Ctrl::ClearRandomIDHash();
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = Public_Ctrl::RandomID(0);
    EXPECT_TRUE(seen.insert(id).second) << id;
    const size_t bar = id.find('_');
    ASSERT_NE(bar, std::string::npos);
    EXPECT_GE(id.size() - bar - 1, 3u);
    EXPECT_LE(id.size() - bar - 1, 6u);
  }
  const std::string a = Public_Ctrl::RandomID(5), b = Public_Ctrl::GetTimeStamp();
  // The argument is added to the stamp in seconds; 2 s of slack cover a clock tick between the two
  // calls.
  EXPECT_NEAR(std::stoll(a.substr(0, a.find('_'))), std::stoll(b) + 5, 2);
  Public_Ctrl::ClearRandomIDHash();
  EXPECT_TRUE(Public_Ctrl::idHashSet().empty());
}

}  // namespace
