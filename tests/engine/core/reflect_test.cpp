// Reflection: every field kind read from a scene file, written back, and copied.
#include <cmath>

#include <gmock/gmock.h>

#include "CoreTestRig.h"
#include "engine/core/ReflectTraits.h"

HOIST_REGISTER_COMPONENT(CoreKinds)

// Lists `count` only while `counted` is set: a list that depends on the values, which one table cannot describe.
class CoreShifting : public Component {
  // The scene texts pick this class by its name, "CoreShifting", so that string and the class name
  // have to change together.
  HOIST_COMPONENT(CoreShifting)
public:
  bool counted = false;
  int count = 0;
  // The number of fields listed depends on the value held at the time of the walk: one while
  // counted is false, two once it is true. The test at the end of the file relies on the first
  // walk seeing the default, false, and on a later walk seeing the true that was loaded.
  template <class V> void Reflect(V& v) {
    v("counted", counted);
    if (counted) v("count", count);
  }
};
HOIST_REGISTER_COMPONENT(CoreShifting)
HOIST_BINDABLE("CoreTest.Tap", [](const std::string& arg) { coretest::Journal().push_back("tap:" + arg); })

namespace {

// Some values are chosen to show a lossy path. 9007199254740993 is 2^53 + 1, which a double cannot
// hold, and 4294967295 is the largest 32-bit unsigned number. Holder stands before Target, so its
// references to /Target point forward in the document, while legs[1] points back at Holder itself.
// v3 gives only y, and the second onTap entry has no arg, to pin down what omitted parts read as.
const char* kAllKinds = R"({
  "format": "hoist-scene 1",
  "comment": "one component holding every kind",
  "objects": [
    { "name": "Holder", "components": [ { "type": "CoreKinds",
        "flag": true, "count": -7, "big": 9007199254740993, "mask": 4294967295, "speed": 0.1,
        "precise": 0.125, "label": "热身 ok", "heading": "South",
        "v2": [1, 2], "v3": {"y": 5}, "v4": [1, 2, 3, 4], "cell": [3, -4],
        "tint": "#FF000080", "area": [0, 1, 2, 3],
        "words": ["a", "b"], "switches": [true, false, true],
        "leg": {"length": 2.5, "marks": [1, 2], "anchor": {"ref": "/Target"}},
        "legs": [{"length": 3}, {"anchor": {"ref": "/Holder"}}],
        "target": {"ref": "/Target"}, "place": {"ref": "/Target/Inner"}, "probe": {"ref": "/Target"},
        "parts": [{"ref": "/Target"}, null, {"ref": "./Holder"}],
        "asset": "sprites/thing.svg",
        "onTap": [{"call": "CoreTest.Tap", "arg": "Option"}, {"call": "CoreTest.Tap"}] } ] },
    { "name": "Target", "components": [ { "type": "CoreProbe" } ],
      "children": [ { "name": "Inner", "position": [1, 2] } ] }
  ] })";

class Reflection : public ::testing::Test {
protected:
  // The journal outlives a single test, so entries left by an earlier one are thrown away before
  // the exact comparisons here.
  void SetUp() override { coretest::TakeJournal(); }
  // The scene has no engine behind it; loading, linking and Awake are exercised with a null one.
  Scene scene{nullptr};
};

TEST_F(Reflection, EveryKindReadsFromASceneFile) {
  std::string error;
  ASSERT_TRUE(scene.LoadFromText(kAllKinds, "kinds.json", error)) << error;
  CoreKinds* k = scene.Find("/Holder")->GetComponent<CoreKinds>();
  ASSERT_NE(k, nullptr);
  GameObject* target = scene.Find("/Target");
  EXPECT_TRUE(k->flag);
  EXPECT_EQ(k->count, -7);
  // Had the number passed through a double on the way, it would arrive as 9007199254740992.
  EXPECT_EQ(k->big, 9007199254740993LL);
  EXPECT_EQ(k->mask, 4294967295u);
  EXPECT_FLOAT_EQ(k->speed, 0.1f);
  EXPECT_DOUBLE_EQ(k->precise, 0.125);
  EXPECT_EQ(k->label, "热身 ok");
  EXPECT_EQ(k->heading, CoreHeading::South);
  EXPECT_EQ(k->v2.y, 2);
  // The object form of a vector may name only some of its parts; x was not in the file and stays
  // 0.
  EXPECT_EQ(k->v3.x, 0);
  EXPECT_EQ(k->v3.y, 5);
  EXPECT_EQ(k->v4.w, 4);
  EXPECT_EQ(k->cell.y, -4);
  EXPECT_FLOAT_EQ(k->tint.r, 1);
  // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(k->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(k->area.height, 3);
  EXPECT_EQ(k->words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(k->switches, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(k->leg.length, 2.5f);
  EXPECT_EQ(k->leg.marks, (std::vector<int>{1, 2}));
  EXPECT_EQ(k->leg.anchor, target);
  ASSERT_EQ(k->legs.size(), 2u);
  EXPECT_EQ(k->legs[0].length, 3);
  EXPECT_EQ(k->legs[1].anchor, scene.Find("/Holder"));
  EXPECT_EQ(k->target, target);
  EXPECT_EQ(k->place, scene.Find("/Target/Inner")->transform());
  EXPECT_EQ(k->probe, target->GetComponent<CoreProbe>());
  // The null entry keeps its place in the list, so the reference after it is still at index 2.
  EXPECT_EQ(k->parts, (std::vector<GameObject*>{target, nullptr, scene.Find("/Holder")}));
  ASSERT_NE(k->asset, nullptr);
  EXPECT_EQ(k->asset->path, "sprites/thing.svg");
  ASSERT_EQ(k->onTap.size(), 2u);
  EXPECT_EQ(k->onTap[0].arg, "Option");
  // Loading has already logged the Awake and OnEnable calls; they are dropped so that only the
  // taps are compared below.
  coretest::TakeJournal();
  InvokeAll(k->onTap);
  // A call written without an arg reaches its handler with an empty string, hence the bare "tap:".
  EXPECT_EQ(coretest::TakeJournal(), (std::vector<std::string>{"tap:Option", "tap:"}));
}

TEST_F(Reflection, ReferencesAreLinkedBeforeAnyAwakeAndObjectsWakeInDocumentOrder) {
  std::string error;
  ASSERT_TRUE(scene.LoadFromText(kAllKinds, "kinds.json", error)) << error;
  EXPECT_EQ(scene.Find("/Holder")->GetComponent<CoreKinds>()->awakeSaw, "Target");  // a forward reference
  // Inner carries no component, so it adds no entry. Holder's line coming ahead of Target's shows
  // that waking follows the order in the file, even though Holder refers to Target.
  EXPECT_EQ(coretest::TakeJournal(),
            (std::vector<std::string>{"Holder.CoreKinds.Awake", "Target.Awake", "Target.OnEnable"}));
}

TEST_F(Reflection, WrittenFieldsReadBackToTheSameValues) {
  std::string error;
  ASSERT_TRUE(scene.LoadFromText(kAllKinds, "kinds.json", error)) << error;
  CoreKinds* k = scene.Find("/Holder")->GetComponent<CoreKinds>();
  Json out = Json::object();
  hoist::reflect::WriteContext wctx;
  k->WriteFields(out, wctx);
  EXPECT_EQ(out["heading"], "South");  // enums by name
  // Widened to a double first, 0.1f would print as 0.10000000149011612 and every saved scene would
  // fill with such digits.
  EXPECT_EQ(out["speed"].dump(), "0.1");  // the float's shortest form
  EXPECT_EQ(out["target"]["ref"], "/Target");
  EXPECT_EQ(out["parts"][1], nullptr);
  EXPECT_EQ(out["asset"], "sprites/thing.svg");

  // Read the dump into a fresh component of a second object and compare.
  Json scene2 = Json::parse(kAllKinds);
  // The loader chooses the class by "type", so it is set here before the dump stands in for a
  // component.
  out["type"] = "CoreKinds";
  // Only Holder's component is swapped. Target and Inner stay in the document, since the written
  // paths must find them when the copy is linked.
  scene2["objects"][0]["components"][0] = out;
  Scene again{nullptr};
  ASSERT_TRUE(again.LoadFromText(scene2.dump(), "again.json", error)) << error;
  CoreKinds* k2 = again.Find("/Holder")->GetComponent<CoreKinds>();
  EXPECT_EQ(k2->big, k->big);
  EXPECT_EQ(k2->speed, k->speed);
  EXPECT_EQ(k2->tint.a, k->tint.a);
  EXPECT_EQ(k2->heading, k->heading);
  EXPECT_EQ(k2->switches, k->switches);
  // References travel as paths, so the copy's anchor must be the Holder of its own scene and not
  // the object in the first one.
  EXPECT_EQ(k2->legs[1].anchor, again.Find("/Holder"));
  EXPECT_EQ(k2->onTap, k->onTap);
  EXPECT_EQ(k2->label, k->label);
}

TEST_F(Reflection, EnumsReadByNameOrNumber) {
  struct Case {
    const char* value;
    CoreHeading expected;
  } cases[] = {{R"("North")", CoreHeading::North}, {R"("West")", CoreHeading::West}, {"5", CoreHeading::East}, {"6", CoreHeading::South}};
  for (const auto& c : cases) {
    Scene s{nullptr};
    std::string error;
    std::string text = std::string(R"({"objects": [{"components": [{"type": "CoreKinds", "heading": )") + c.value + "}]}]}";
    ASSERT_TRUE(s.LoadFromText(text, "enum.json", error)) << error;
    // The object in this text has no name to search for, so it is reached as the first root.
    EXPECT_EQ(s.roots()[0]->gameObject()->GetComponent<CoreKinds>()->heading, c.expected) << c.value;
  }
  EXPECT_STREQ(hoist::reflect::EnumName(CoreHeading::West), "West");
}

TEST_F(Reflection, PlainRecordsConvertToAndFromJson) {
  CoreLeg leg;
  leg.length = 0.3f;
  leg.marks = {4, 5};
  Json j = hoist::reflect::ToJson(leg);
  // The comparison covers the whole text, so it also fixes the order of the fields, and a null
  // reference is written as null instead of being left out.
  EXPECT_EQ(j.dump(), R"({"length":0.3,"marks":[4,5],"anchor":null})");
  CoreLeg back;
  std::string error;
  ASSERT_TRUE(hoist::reflect::FromJson(j, back, &error)) << error;
  EXPECT_EQ(back.length, 0.3f);
  EXPECT_EQ(back.marks, leg.marks);

  Json bad = Json::parse(R"({"length": "long", "extra": 1})");
  // With the strict flag false, the stray "extra" goes unmentioned and only the wrong type of
  // length is reported.
  EXPECT_FALSE(hoist::reflect::FromJson(bad, back, &error, false, "leg.json"));
  EXPECT_EQ(error, "leg.json: length: expected a number, got a string");
  Json unknown = Json::parse(R"({"lenght": 2})");
  // Unknown fields pass by default, and the error argument may be left out. The same text fails
  // just below once the strict flag is true.
  EXPECT_TRUE(hoist::reflect::FromJson(unknown, back));
  EXPECT_FALSE(hoist::reflect::FromJson(unknown, back, &error, true, "leg.json"));
  EXPECT_EQ(error, "leg.json: lenght: unknown field 'lenght'");
}

TEST_F(Reflection, AFieldListThatChangesWithTheValuesIsAProgrammerError) {
  // The type's table is written by its first walk; a later walk listing other fields stops with the reason.
  std::string error;
  ASSERT_TRUE(scene.LoadFromText(R"({"objects": [{"name": "A", "components": [{"type": "CoreShifting", "counted": true}]}]})",
                                 "shifting.json", error))
      << error;
  auto* shifting = scene.Find("/A")->GetComponent<CoreShifting>();
  ASSERT_TRUE(shifting->counted);
  // While this object lives, a failed engine assertion arrives as a std::logic_error that the
  // catch below can examine.
  coretest::AssertThrows asserts;
  Json out = Json::object();
  hoist::reflect::WriteContext wctx;
  try {
    // counted is now true, so this walk lists two fields against a table that was made with one.
    shifting->WriteFields(out, wctx);
    ADD_FAILURE() << "no assertion";
  } catch (const std::logic_error& e) {
    // Matching a substring leaves the rest of the message free to change, but the two counts must
    // stay in it.
    EXPECT_THAT(e.what(), ::testing::HasSubstr("a Reflect listed 2 fields where its first walk listed 1"));
  }
}

}  // namespace
