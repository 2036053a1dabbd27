// Named containers: look-ups by name and index and what a miss gives.
#include <gtest/gtest.h>

#include <memory>

#include "data/BoolObjectList.h"
#include "data/ColorGroup.h"
#include "data/MaterialGroup.h"
#include "data/ObjectTeam.h"
#include "data/ShopData.h"
#include "data/SpriteTeam.h"
#include "data/ValuePacks.h"
#include "data/VectorTeam.h"
#include "data/VoiceTeam.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

// Each test gets a new Engine, so Logged searches messages from that test alone and the objects it
// creates do not meet those of another.
class Containers : public ::testing::Test {
protected:
  void SetUp() override {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
  }
  bool Logged(const char* fragment) const { return engine->log().Contains(fragment); }
  std::unique_ptr<Engine> engine;
};

TEST_F(Containers, ObjectTeamFindsByClassAndNameFirstMatchWins) {
  GameObject* menu = GameObject::Create("Menu");
  GameObject* menu2 = GameObject::Create("Menu2");
  GameObject* pub = GameObject::Create("Public");
  ObjectTeam team;
  // "Menu" appears twice in this group and the next group repeats the name "Panel". Each duplicate
  // points at a different object, so a look-up that took the later one would show up below.
  team.objectGroups.push_back({"Panel", {{"Menu", menu}, {"Public", pub}, {"Menu", menu2}}});
  team.objectGroups.push_back({"Panel", {{"Menu", pub}}});

  EXPECT_EQ(team.Get("Panel", "Menu"), menu);
  // The result is compared by address: the look-up hands out the stored group, not a copy. Adding
  // groups afterwards could move them, so both are pushed before this.
  EXPECT_EQ(team["Panel"], &team.objectGroups[0]);
  EXPECT_EQ(team("Panel", "Public")->gameObject, pub);
  EXPECT_EQ(team.Get("Panel", "menu"), nullptr) << "case-sensitive";
  EXPECT_EQ(team.Get("Popup", "Menu"), nullptr);
  EXPECT_EQ(team[team.Count()], nullptr) << "index == Count: none";
  EXPECT_EQ(team[-1], nullptr);

  ObjectGroup& g = team.objectGroups[0];
  EXPECT_EQ(g.Get(3), nullptr);
  // Get gives the object itself, while the index operator on the next line gives the pack around
  // it.
  EXPECT_EQ(g.Get(1), pub);
  EXPECT_EQ(g[1]->name, "Public");
  EXPECT_EQ(ObjectGroup{}[0], nullptr) << "an empty group gives none for any index";
  // 5 is used nowhere else in this test, so the logged message can come from no other look-up.
  EXPECT_EQ(g[5], nullptr);
  EXPECT_TRUE(Logged("index 5 out of range"));

  g.HideAll();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(pub->activeSelf());
}

TEST_F(Containers, ObjectGroupAddReplacesInPlace) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  ObjectGroup g{"SceneObject", {}};
  g.Add("Rainbow_Particle", a);
  g.Add("Other", a);
  // Values unlike the defaults mark the existing pack. They must survive the second Add, which
  // shows that the pack is updated in its slot and not rebuilt.
  g.objectPacks[0].state = 7;
  g.objectPacks[0].value = 0.5f;
  g.Add("Rainbow_Particle", b);
  ASSERT_EQ(g.Count(), 2);
  EXPECT_EQ(g.objectPacks[0].gameObject, b);
  EXPECT_EQ(g.objectPacks[0].state, 7);
  EXPECT_EQ(g.objectPacks[0].value, 0.5f);
  EXPECT_EQ(g.objectPacks[1].name, "Other");
}

TEST_F(Containers, ValueContainersGiveNeutralValuesOnAMiss) {
  ColorGroup colors;
  // Two packs share the name and differ in colour, which shows that the first one is taken.
  colors.colorPacks = {{"Yellow", Color(1, 0.8f, 0, 1)}, {"Yellow", Color(0, 0, 0, 1)}};
  EXPECT_EQ(colors.Get("Yellow"), Color(1, 0.8f, 0, 1));
  EXPECT_EQ(colors.Get("Blue"), Color::white());
  EXPECT_EQ(colors[2], Color::white());
  EXPECT_EQ(ColorGroup{}.Get(0), Color::white());

  StringIntGroup ints;
  // "a" really holds 0, so a stored 0 can be told from the -1 of a missing name. The sum is 0 + 4
  // = 4.
  ints.stringIntPacks = {{"a", 0, 0}, {"b", 4, 1.5f}};
  EXPECT_EQ(ints["a"], 0);
  EXPECT_EQ(ints["missing"], -1) << "a missing name is -1, not 0";
  EXPECT_EQ(ints[1], 4);
  EXPECT_EQ(ints.valueCount(), 4);
  EXPECT_EQ(StringIntGroup{}.valueCount(), 0);
  EXPECT_EQ(ints.Get("b")->floatValue, 1.5f);
  EXPECT_EQ(ints.Get("c"), nullptr);

  VectorGroup points("Path", {Vector3(1, 0, 0), Vector3(2, 0, 0)});
  // Packs built from bare vectors have empty names; just the two pushed below can be found by
  // name.
  EXPECT_EQ(points.Count(), 2);
  EXPECT_EQ(points.vectorPacks[0].name, "");
  points.vectorPacks.push_back({"Top", Vector3(0, 1, 0), 0});
  points.vectorPacks.push_back({"Top", Vector3(0, 2, 0), 0});
  // Here the later duplicate wins, the opposite of ColorGroup and ObjectTeam. Callers that rely on
  // duplicates cannot swap one container for another.
  EXPECT_EQ(points["Top"], Vector3(0, 2, 0)) << "the last pack of the name";
  EXPECT_EQ(points["None"], Vector3());
  EXPECT_TRUE(points.Contains("Top"));
  EXPECT_EQ(points.vectors().size(), 4u);

  VectorTeam team;
  team.Add("Path", {Vector3(1, 1, 1)});
  EXPECT_EQ(team["Path"]->Count(), 1);
  EXPECT_EQ(team["Other"], nullptr);
}

TEST_F(Containers, IndexesThatMustBeValidAreLoggedFaults) {
  // Each of these reads past its list: a logged data fault with a neutral result, never a crash.
  VoiceGroup voices{"Effect", {{"upup", nullptr}}};
  // The pack exists although its clip is null, so a null clip is not mistaken for a miss.
  EXPECT_NE(voices[0], nullptr);
  EXPECT_EQ(voices[voices.Count()], nullptr);
  EXPECT_TRUE(Logged("VoiceGroup Effect: index 1 out of range"));

  VoiceDataGroup data;
  EXPECT_EQ(data[0], nullptr);
  StringIntGroup ints;
  // An index miss gives 0 here, unlike the -1 that a missing name gives.
  EXPECT_EQ(ints[3], 0);
  ListIntPack list(std::vector<int>{1, 2});
  EXPECT_EQ(list[1], 2);
  EXPECT_EQ(list[2], 0);
  ListFloatPack floats(std::vector<float>{0.5f});
  EXPECT_EQ(floats[-1], 0);
  VectorGroup points;
  EXPECT_EQ(points[0], Vector3());
  VectorTeam team;
  EXPECT_EQ(team[0], nullptr);
  SpriteTeam sprites;
  // The group exists but is empty, so this look-up fails on the index and logs it. "Missing" fails
  // one step earlier, on the group name. Both give null.
  sprites.spriteGroups.push_back({"Particle", {}});
  EXPECT_EQ(sprites.Get("Particle", 0), nullptr);
  EXPECT_EQ(sprites.Get("Missing", 0), nullptr);
  EXPECT_TRUE(Logged("SpriteGroup Particle: index 0 out of range"));
  MaterialGroup materials;
  EXPECT_EQ(materials[0], nullptr);
  EXPECT_EQ(materials.Get(0), nullptr);
}

TEST_F(Containers, ShopAndItemTablesByNameAndIndex) {
  AllShopData shops;
  shops.shopDatas.push_back({"Muscle", {{"Dumbbell", nullptr, 10, 1, Color::white(), nullptr}}});
  EXPECT_EQ(shops["Muscle"]->Count(), 1);
  EXPECT_EQ((*shops["Muscle"])["Dumbbell"]->price, 10);
  // The shop holds one item, so index 1 is the first position past its end.
  EXPECT_EQ((*shops["Muscle"])[1], nullptr);
  EXPECT_EQ(shops["Bao"], nullptr);
  EXPECT_EQ(shops[1], nullptr);

  GoodsPack goods;
  // A new GoodsPack already carries three voices. ASSERT stops the test here if it does not, since
  // voices[2] is read next.
  ASSERT_EQ(goods.voices.size(), 3u);
  EXPECT_EQ(goods.voices[2].name, "Jump");
  EXPECT_EQ(goods.voices[2].value, "Fail");
  goods.name = "copy";
  // The count must still be 3 after copying: a copy that added the default voices to the copied
  // ones would hold 6.
  GoodsPack copy(goods);
  EXPECT_EQ(copy.name, "copy");
  EXPECT_EQ(copy.voices.size(), 3u);

  ItemDataGroup items;
  items.itemDataPacks.push_back({"Rocket", nullptr, "AutoArrow", 3});
  EXPECT_EQ(items["Rocket"]->modeName, "AutoArrow");
  EXPECT_EQ(items[1], nullptr);
}

TEST_F(Containers, BoolObjectListHandsOutInactiveObjects) {
  BoolObjectList list;
  EXPECT_TRUE(list.OnOff);
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  list.Add(a);
  // Adding the same object again has no effect, so three calls leave two entries.
  list.Add(a);
  list.Add(b);
  EXPECT_EQ(list.gameObjects.size(), 2u);
  // Both objects are still active, so there is none to hand out. Once b is switched off it is the
  // one returned, although a stands before it.
  EXPECT_EQ(list.GetUnacticeObject(), nullptr);
  b->SetActive(false);
  EXPECT_EQ(list.GetUnacticeObject(), b);
}

}  // namespace
