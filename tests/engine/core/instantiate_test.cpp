// Instantiate: a deep copy through the reflected fields, with references into the copied subtree remapped.
#include "CoreTestRig.h"

using coretest::Frame;
using coretest::TakeJournal;

namespace {

// The fixture builds World with Coin below it, Body and Hidden below Coin, and Outside apart from
// them. The references held by kinds point both into Coin's subtree and out of it, so a test can
// tell a remapped reference from a shared one.
class Copying : public ::testing::Test {
protected:
  void SetUp() override {
    TakeJournal();
    world = scene.CreateObject("World");
    outside = scene.CreateObject("Outside");
    outside->AddComponent<CoreProbe>()->tag = "outside";
    original = scene.CreateObject("Coin", world->transform());
    original->transform()->SetLocalPosition({1, 2, 0});
    original->transform()->SetLocalEulerAngles({0, 0, 30});
    body = scene.CreateObject("Body", original->transform());
    CoreProbe* bodyProbe = body->AddComponent<CoreProbe>();
    bodyProbe->tag = "body";
    GameObject* hidden = scene.CreateObject("Hidden", original->transform());
    hidden->SetActive(false);
    kinds = original->AddComponent<CoreKinds>();
    kinds->count = 7;
    kinds->label = "gold";
    // From here kinds holds a reference in each shape the copy must follow: object, transform,
    // component, vector, nested struct and vector of structs. Body and Hidden must turn into their
    // copies, while outside must stay the same pointer.
    kinds->target = body;
    kinds->place = hidden->transform();
    kinds->probe = bodyProbe;
    kinds->parts = {original, body, outside};
    kinds->leg.anchor = outside;
    kinds->legs = {CoreLeg{2, {1}, body}};
    kinds->SetEnabled(false);
    // Drops the Awake and OnEnable lines written while building, so the journal a test reads
    // starts with its own actions.
    TakeJournal();
  }
  Scene scene{nullptr};
  GameObject* world = nullptr;
  GameObject* outside = nullptr;
  GameObject* original = nullptr;
  GameObject* body = nullptr;
  CoreKinds* kinds = nullptr;
};

TEST_F(Copying, TheCopyHasItsOwnPartsAndSharesOutsideReferences) {
  GameObject* copy = Instantiate(original, world->transform());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->name, "Coin");
  EXPECT_EQ(copy->transform()->parent(), world->transform());
  EXPECT_EQ(copy->transform()->localPosition().y, 2);
  EXPECT_EQ(copy->transform()->localEulerAngles().z, 30);
  GameObject* copyBody = copy->transform()->Find("Body")->gameObject();
  GameObject* copyHidden = copy->transform()->Find("Hidden")->gameObject();
  EXPECT_NE(copyBody, body);
  EXPECT_FALSE(copyHidden->activeSelf());

  CoreKinds* k = copy->GetComponent<CoreKinds>();
  ASSERT_NE(k, nullptr);
  EXPECT_NE(k, kinds);
  EXPECT_EQ(k->count, 7);
  EXPECT_EQ(k->label, "gold");
  EXPECT_FALSE(k->enabled());
  EXPECT_EQ(k->target, copyBody);
  EXPECT_EQ(k->place, copyHidden->transform());
  EXPECT_EQ(k->probe, copyBody->GetComponent<CoreProbe>());
  // The order of the list is kept and each entry is judged by itself: original becomes copy, body
  // becomes copyBody, and outside lies beyond the subtree and stays as it is.
  EXPECT_EQ(k->parts, (std::vector<GameObject*>{copy, copyBody, outside}));
  EXPECT_EQ(k->leg.anchor, outside);
  ASSERT_EQ(k->legs.size(), 1u);
  EXPECT_EQ(k->legs[0].anchor, copyBody);
  EXPECT_EQ(copyBody->GetComponent<CoreProbe>()->tag, "body");

  // The original is untouched.
  EXPECT_EQ(kinds->target, body);
  EXPECT_EQ(original->transform()->childCount(), 2);
}

TEST_F(Copying, TheCopyWakesAfterItsFieldsAreCopiedAndStartsNextFrame) {
  kinds->SetEnabled(true);
  GameObject* copy = Instantiate(original, nullptr);
  EXPECT_EQ(copy->GetComponent<CoreKinds>()->awakeSaw, "Body");  // references were in place at Awake
  // The lowercase "body" is the probe's tag, not the object name "Body", so the tag too had been
  // copied before Awake ran.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Coin.CoreKinds.Awake", "body.Awake", "body.OnEnable"}));
  EXPECT_EQ(scene.roots().back(), copy->transform());
  Frame(scene);
  auto lines = TakeJournal();
  // SetUp never runs a frame, so the original's probe is still waiting for Start and both probes
  // start in this one.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "body.Start"), 2);  // the original's and the copy's
}

TEST_F(Copying, AtAWorldPositionUnderAMovedParent) {
  world->transform()->SetLocalPosition({10, 0, 0});
  world->transform()->SetLocalScale({2, 2, 1});
  // The position is given in world space and the parent's move and scale are undone to get the
  // local one: x is (4 - 10) / 2 = -3.
  GameObject* copy = Instantiate(original, world->transform(), Vector3(4, 6, 0));
  Vector3 p = copy->transform()->position();
  EXPECT_NEAR(p.x, 4, 1e-5);
  EXPECT_NEAR(p.y, 6, 1e-5);
  EXPECT_NEAR(copy->transform()->localPosition().x, -3, 1e-5);
}

TEST_F(Copying, CopiesOfAnInactiveObjectStayAsleepAndCopiesOfComponentsReturnTheComponent) {
  original->SetActive(false);
  // Switching the original off writes callbacks of its own, which must be gone before the check
  // that the copy writes none.
  TakeJournal();
  GameObject* copy = Instantiate(original, nullptr);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(TakeJournal().empty());
  // Passing a component copies the object that owns it and returns the matching component of the
  // copy, so the parent applies to the new object.
  CoreProbe* probeCopy = Instantiate(outside->GetComponent<CoreProbe>(), world->transform());
  ASSERT_NE(probeCopy, nullptr);
  EXPECT_EQ(probeCopy->tag, "outside");
  EXPECT_EQ(probeCopy->transform()->parent(), world->transform());
}

TEST_F(Copying, MissingOriginalsAndParentsGiveNoCopy) {
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  // Destroy only marks the object, so the pointer can still be passed until EndOfFrame. A marked
  // object is refused both as the original and as the parent.
  Destroy(outside);
  EXPECT_EQ(Instantiate(outside, nullptr), nullptr);
  EXPECT_EQ(Instantiate(original, outside->transform()), nullptr);
  // The marked object still counts here, and EndOfFrame then takes off exactly that one.
  size_t before = scene.objectCount();
  scene.EndOfFrame();
  EXPECT_EQ(scene.objectCount(), before - 1);
}

TEST_F(Copying, ACopyOfAPrefabTemplateLivesInTheScene) {
  std::string error;
  Scene loaded{nullptr};
  ASSERT_TRUE(loaded.Load(std::string(HOIST_TEST_DATA_DIR) + "/scenes/with_prefabs.json", error)) << error;
  GameObject* tmpl = loaded.Find("/Pool")->GetComponent<CoreKinds>()->target;
  // The copy must follow its new parent, not its template: it is active under World, outside the
  // prefab store, and its target is its own Body.
  GameObject* coin = Instantiate(tmpl, loaded.Find("/World")->transform());
  EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_FALSE(loaded.IsInPrefabStore(coin));
  EXPECT_EQ(coin->GetComponent<CoreKinds>()->target, coin->transform()->Find("Body")->gameObject());
  EXPECT_EQ(loaded.Find("/World/Coin"), coin);
}

}  // namespace
