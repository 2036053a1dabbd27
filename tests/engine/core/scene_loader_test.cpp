// Scene files: prefab instances with overrides, includes, pool templates, and the one-message errors of
// broken files.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "CoreTestRig.h"

namespace {

std::string Data(const char* name) { return std::string(HOIST_TEST_DATA_DIR) + "/scenes/" + name; }

class SceneFiles : public ::testing::Test {
protected:
  // The journal is shared by all tests, so lines left by an earlier one would spoil the counts
  // made here.
  void SetUp() override { coretest::TakeJournal(); }
  // No Engine is created for these tests: loading, lookup and waking are checked on a bare Scene.
  Scene scene{nullptr};
};

TEST_F(SceneFiles, PrefabInstancesTakeOverridesAndPointAtTheirOwnParts) {
  std::string error;
  ASSERT_TRUE(scene.Load(Data("with_prefabs.json"), error)) << error;
  GameObject* left = scene.Find("/Left");
  GameObject* right = scene.Find("/Right");
  // Stops the test here if a path is wrong, because the lines below dereference both pointers.
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->transform()->localPosition().x, -2);
  EXPECT_EQ(right->transform()->localPosition().y, 1);  // the prefab's own placement stays when not overridden
  EXPECT_FALSE(right->activeSelf());

  CoreKinds* lk = left->GetComponent<CoreKinds>();
  EXPECT_EQ(lk->label, "left");
  EXPECT_EQ(lk->count, 1);  // fields the override leaves out keep the prefab's values
  // A reference written inside the prefab is resolved again for each instance. Left must get its
  // own Body; a pointer to the template's Body or to Right's would let one instance change
  // another.
  EXPECT_EQ(lk->target, scene.Find("/Left/Body"));
  // The same holds inside lists, and for a reference to the prefab's root, which becomes the
  // instance root.
  EXPECT_EQ(lk->parts, (std::vector<GameObject*>{left, scene.Find("/Left/Body/Shine")}));
  EXPECT_EQ(lk->place, scene.Find("/World")->transform());  // outside references are shared
  EXPECT_EQ(left->GetComponents<CoreProbe>().size(), 1u);        // a type the prefab root lacks is added
  EXPECT_EQ(left->GetComponent<CoreProbe>()->tag, "added");

  EXPECT_EQ(right->GetComponent<CoreKinds>()->target, scene.Find("/Right/Body"));
  // A child that the instance adds can refer to parts that come from the prefab, so references are
  // resolved against the finished instance.
  EXPECT_EQ(scene.Find("/Right/Extra")->GetComponent<CoreKinds>()->target, scene.Find("/Right/Body"));
  EXPECT_EQ(right->transform()->GetChild(1)->gameObject()->name, "Extra");  // added after the prefab's children

  // A prefab inside a prefab.
  EXPECT_NE(scene.Find("/Pouch/Inside/Body"), nullptr);
  // With nesting, the inner instance's references stay within the inner instance and do not stop
  // at the outer prefab.
  EXPECT_EQ(scene.Find("/Pouch/Inside")->GetComponent<CoreKinds>()->target, scene.Find("/Pouch/Inside/Body"));
}

TEST_F(SceneFiles, APrefabFieldPointsAtAnInactiveTemplateOutsideTheScene) {
  std::string error;
  ASSERT_TRUE(scene.Load(Data("with_prefabs.json"), error)) << error;
  CoreKinds* pool = scene.Find("/Pool")->GetComponent<CoreKinds>();
  // The target is the template itself and not an instance, so it belongs to the scene's prefab
  // store and has no path in the tree.
  GameObject* tmpl = pool->target;
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->name, "Coin");
  EXPECT_FALSE(tmpl->activeInHierarchy());
  EXPECT_TRUE(scene.IsInPrefabStore(tmpl));
  // Neither lookup by path nor the list of roots may show the template, or code that walks the
  // scene would treat it as a live object.
  EXPECT_EQ(scene.Find("/Coin"), nullptr);
  for (Transform* r : scene.roots()) EXPECT_NE(r->gameObject(), tmpl);
  // The template's components never woke: only those of the two active instances did.
  auto lines = coretest::TakeJournal();
  // Right is loaded inactive, so its body adds no line. A third line would mean that the template
  // or Right had woken.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "body.Awake"), 2);
  // Included list.
  ASSERT_EQ(pool->legs.size(), 2u);
  EXPECT_EQ(pool->legs[1].marks, std::vector<int>{1});
  // The same prefab file is read once: the instances and the template share it.
  std::string again;
  // Pointer equality is the proof: a second read of the file would build another template at
  // another address.
  EXPECT_EQ(scene.LoadPrefab("prefabs/coin.json", again), tmpl);
}

TEST_F(SceneFiles, TheSceneMustBeEmptyAndAFailedLoadLeavesItEmpty) {
  std::string error;
  ASSERT_TRUE(scene.Load(Data("with_prefabs.json"), error)) << error;
  // The refusal comes before anything is added, and the caller has to Clear first. Loading does
  // not replace what is there.
  EXPECT_FALSE(scene.Load(Data("with_prefabs.json"), error));
  EXPECT_NE(error.find("already holds objects"), std::string::npos) << error;
  scene.Clear();
  EXPECT_FALSE(scene.Load(Data("broken_prefab_scene.json"), error));
  // The failed load cleans up after itself. The load below succeeds without another Clear, so
  // nothing may be left from the broken prefab, neither objects nor components.
  EXPECT_EQ(scene.objectCount(), 0u);
  EXPECT_EQ(scene.componentCount(), 0u);
  ASSERT_TRUE(scene.Load(Data("with_prefabs.json"), error)) << error;  // and it is usable again
}

// Broken files: each gives one message naming the file, the place and the problem.
TEST_F(SceneFiles, BrokenFilesNameTheFileThePlaceAndTheProblem) {
  // Places are written as a path of keys and list positions from the top of the file, and only
  // text that does not parse gets a line and column. In the first case the second comma is
  // character 28, which is the column reported. Unknown keys are looked for before missing ones:
  // {"objcts": []} also lacks "objects", but the misspelt key is the message. The key "comment" is
  // accepted, so there the missing list is reported.
  struct Case {
    const char* text;
    const char* message;  // the start of the message after "broken.json: "
  } cases[] = {
      {R"({"objects": [ {"name": "A",, } ]})", "line 1, column 28: syntax error"},
      {R"([1, 2])", "(top): expected a scene object"},
      {R"({"format": "hoist-scene 2", "objects": []})", "format: expected \"hoist-scene 1\""},
      {R"({"objcts": []})", "objcts: unknown key 'objcts' of a scene"},
      {R"({"comment": "no objects"})", "(top): missing \"objects\""},
      {R"({"objects": {}})", "objects: expected a list of objects"},
      {R"({"objects": [ 3 ]})", "objects[0]: expected an object entry"},
      {R"({"objects": [ {"name": "A", "positon": [0, 0]} ]})", "objects[0].positon: unknown key 'positon' of an object"},
      {R"({"objects": [ {"name": 5} ]})", "objects[0].name: expected a string, got an integer"},
      {R"({"objects": [ {"position": [1]} ]})", "objects[0].position: expected a Vector3 as a list of 3 numbers"},
      {R"({"objects": [ {"position": [1, "x", 3]} ]})", "objects[0].position[1]: expected a number, got a string"},
      {R"({"objects": [ {"active": null} ]})", "objects[0].active: expected true or false, got null"},
      {R"({"objects": [ {"components": [ {"speed": 1} ]} ]})", "objects[0].components[0]: missing the component \"type\""},
      {R"({"objects": [ {"components": [ {"type": "Nope"} ]} ]})",
       "objects[0].components[0].type: unknown component type 'Nope'"},
      {R"({"objects": [ {"name": "A"}, {"children": [ {"components": [ {"type": "CoreKinds", "speeed": 1} ]} ]} ]})",
       "objects[1].children[0].components[0].speeed: unknown field 'speeed' of CoreKinds"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "count": "3"} ]} ]})",
       "objects[0].components[0].count: expected a whole number, got a string"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "count": 2.5} ]} ]})",
       "objects[0].components[0].count: expected a whole number"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "count": 99999999999} ]} ]})",
       "objects[0].components[0].count: number out of range"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "big": 9223372036854775807.0} ]} ]})",
       "objects[0].components[0].big: number out of range"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "mask": 4294967296.0} ]} ]})",
       "objects[0].components[0].mask: number out of range"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "mask": -1} ]} ]})",
       "objects[0].components[0].mask: expected a number of at least 0"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "speed": 1e300} ]} ]})",
       "objects[0].components[0].speed: number out of range for a float"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "heading": "Up"} ]} ]})",
       "objects[0].components[0].heading: unknown value 'Up' (expected one of North, East, South, West)"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "tint": "#GG0000"} ]} ]})",
       "objects[0].components[0].tint: expected a colour"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "leg": {"lenght": 1}} ]} ]})",
       "objects[0].components[0].leg.lenght: unknown field 'lenght'"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "legs": [{}, {"marks": [1, true]}]} ]} ]})",
       "objects[0].components[0].legs[1].marks[1]: expected a whole number, got a boolean"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "target": {"ref": "/Nowhere"}} ]} ]})",
       "objects[0].components[0].target: dangling reference '/Nowhere'"},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "CoreKinds", "probe": {"ref": "/A"}} ]} ]})",
       "objects[0].components[0].probe: object '/A' has no CoreProbe"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "target": {"ref": "A"}} ]} ]})",
       "objects[0].components[0].target: reference 'A' must start with '/'"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "target": "/A"} ]} ]})",
       "objects[0].components[0].target: expected {\"ref\": \"/path\"}"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "asset": "missing/thing.svg"} ]} ]})",
       "objects[0].components[0].asset: missing asset 'missing/thing.svg'"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "onTap": [{"call": "Nobody.Home"}]} ]} ]})",
       "objects[0].components[0].onTap[0].call: no bindable method 'Nobody.Home'"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "words": {"include": "nowhere.json"}} ]} ]})",
       "objects[0].components[0].words: missing resource 'nowhere.json'"},
      {R"({"objects": [ {"prefab": "prefabs/nowhere.json"} ]})", "objects[0].prefab: missing prefab 'prefabs/nowhere.json'"},
      {R"({"objects": [ {"prefab": "prefabs/coin.json", "colour": 1} ]})",
       "objects[0].colour: unknown key 'colour' of an object"},
  };
  // The number cases sit just past the edges. 9223372036854775807.0 is read as a double and rounds
  // up to 2^63, one more than a signed 64-bit integer holds, so a check made after the cast would
  // come too late. 4294967296.0 is 2^32, one more than 32 unsigned bits hold. A whole number
  // written with a decimal point is therefore judged by its range, while 2.5 is refused for its
  // fraction.
  for (const auto& c : cases) {
    // A new scene for each case, so that one case that wrongly loads cannot make the later ones
    // fail with "already holds objects".
    Scene s{nullptr};
    std::string error;
    EXPECT_FALSE(s.LoadFromText(c.text, "broken.json", error)) << c.text;
    std::string expected = std::string("broken.json: ") + c.message;
    // Only the start is compared, so a message may go on with more detail. If the message is
    // shorter than expected, substr returns all of it and the comparison fails without throwing.
    EXPECT_EQ(error.substr(0, expected.size()), expected) << c.text;
    // Holds even when the error comes late: in the case with objects[1], the entry "A" before it
    // is valid and must not remain.
    EXPECT_EQ(s.objectCount(), 0u) << c.text;
  }
}

TEST_F(SceneFiles, ErrorsInsidePrefabsAndIncludesNameThoseFiles) {
  // The message must lead to the file that needs editing. For a prefab it starts from the prefab's
  // own name and place, with the place of use after it; for a cycle it lists the whole chain, with
  // the first file repeated at the end.
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"broken_prefab_scene.json", "prefabs/broken_field.json: components[0].count: expected a whole number, got a string"
                                   " (used at "},
      {"loop_scene.json", "prefab cycle: prefabs/loop_a.json -> prefabs/loop_b.json -> prefabs/loop_a.json"},
      {"self_include_scene.json", "self_include.json: marks: 'self_include.json' includes itself"},
      // An include that is only another include is followed, so the cycle through it is what is reported.
      {"chain_scene.json", "chain_b.json: (top): 'chain_a.json' includes itself (through an include that is only an include)"},
  };
  for (const auto& c : cases) {
    Scene s{nullptr};
    std::string error;
    EXPECT_FALSE(s.Load(Data(c.file), error)) << c.file;
    // Searched anywhere in the message, since these cases leave open what stands before the
    // fragment.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(s.objectCount(), 0u);
  }
}

TEST_F(SceneFiles, AnIncludeOfAnIncludeReadsTheFinalFile) {
  Scene s{nullptr};
  std::string error;
  ASSERT_TRUE(s.Load(Data("chain_ok_scene.json"), error)) << error;
  // One object shows that the chain was followed to real content, and that passing through several
  // includes is not itself taken for a cycle.
  EXPECT_EQ(s.objectCount(), 1u);
}

TEST_F(SceneFiles, ParseErrorsKeepTheirDescriptionAndPlace) {
  struct Case {
    std::string text;
    const char* fragment;
  } cases[] = {
      {"{\"objects\": [\n  {\"position\": [N, 0, 0]}\n]}",
       "broken.json: line 2, column 17: syntax error while parsing value - invalid literal; last read: '\"position\": [N'"},
      {"{\"objects\": [\n\n  {\"components\": [ {\"type\": \"CoreKinds\", \"precise\": -1e999} ]}\n]}",
       "broken.json: line 3, column 53: the number -1e999 is out of range"},
  };
  for (const auto& c : cases) {
    Scene s{nullptr};
    std::string error;
    EXPECT_FALSE(s.LoadFromText(c.text, "broken.json", error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

// Includes and prefabs used many times multiply: a few small files must not expand into millions of objects
// or values.
TEST_F(SceneFiles, FanOutOfIncludesIsBounded) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("hoist_fanout_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, destroyed at the end of the statement, so each file is flushed and
  // closed before a scene reads it.
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  // 13 files, each an object with four children that are the next file: 4^12 objects.
  write("fan0.json", R"({"name": "Leaf"})");
  // Each file names the one before it four times, so the text stays tiny while the tree grows
  // fourfold per level: 4^12 is 16,777,216 leaves, against a limit of 100,000 objects. The count
  // has to be checked while expanding, as a check on the finished tree would come after the memory
  // was spent.
  for (int k = 1; k <= 12; ++k) {
    std::string inc = "{\"include\": \"fan" + std::to_string(k - 1) + ".json\"}";
    write("fan" + std::to_string(k) + ".json",
          "{\"name\": \"N" + std::to_string(k) + "\", \"children\": [" + inc + "," + inc + "," + inc + "," + inc + "]}");
  }
  write("fan_scene.json", R"({"objects": [ {"include": "fan12.json"} ]})");
  // A list of 50,000 numbers used by 100 legs.
  std::string marks = "[0";
  // The first number is written before the loop, so every later one can bring its own leading
  // comma.
  for (int i = 1; i < 50000; ++i) marks += ",1";
  write("marks.json", marks + "]");
  std::string legs = R"({"objects": [ {"components": [ {"type": "CoreKinds", "legs": [)";
  // 100 legs with 50,000 numbers each make 5,000,000 values, and 40 legs are enough to reach the
  // limit of 2,000,000. There is only one object here, so the object limit cannot catch it.
  for (int i = 0; i < 100; ++i) legs += std::string(i ? "," : "") + R"({"marks": {"include": "marks.json"}})";
  write("values_scene.json", legs + "]} ]} ]}");
  struct Case {
    const char* file;
    const char* fragment;
  } cases[] = {
      {"fan_scene.json", "the scene would make more than 100000 objects"},
      {"values_scene.json", "includes bring in more than 2000000 values"},
  };
  for (const auto& c : cases) {
    Scene s{nullptr};
    std::string error;
    // EXPECT and not ASSERT, so that a failure still reaches the removal of the temporary folder
    // below.
    EXPECT_FALSE(s.Load((dir / c.file).string(), error)) << c.file;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(s.objectCount(), 0u);
  }
  fs::remove_all(dir);
}

TEST_F(SceneFiles, HostileFilesAreRefusedWithoutACrash) {
  // 5,000 open brackets are far past the limit of 256. A reader that recurses once per level
  // without a limit could run out of stack on such input.
  std::string deepList = R"({"objects": [ {"components": [ {"type": "CoreKinds", "words": )" + std::string(5000, '[') +
                         std::string(5000, ']') + "} ]} ]}";
  std::string deepObjects = R"({"objects": [)";
  // Each object level adds two JSON levels, the object and its list. 110 of them and the two outer
  // ones make 222, which is below the 256 allowed for JSON, so it is the limit of 100 on objects
  // that has to answer.
  for (int i = 0; i < 110; ++i) deepObjects += R"({"children": [)";
  for (int i = 0; i < 110; ++i) deepObjects += "]}";
  deepObjects += "]}";
  struct Case {
    // A std::string and not a plain C string, because one case holds a zero byte, where a C string
    // would end.
    std::string text;
    const char* fragment;
  } cases[] = {
      {deepList, "nested more than 256 levels deep"},
      {deepObjects, "objects nested more than 100 deep"},
      {R"({"objects": [ {"components": [ {"type": "CoreKinds", "precise": 1e999} ]} ]})", "broken.json: line 1"},
      {std::string("{\"objects\": [ {\"name\": \"\xff\xfe\"} ]}"), "broken.json: line 1"},
      {"", "broken.json: line 1, column 1"},
      {std::string("{\"objects\": [\0]}", 15), "broken.json: line 1"},
  };
  // The remaining cases are a number too large for a double, bytes that are not valid UTF-8, an
  // empty text and a raw zero byte. Each must end in an ordinary error with a place, not in an
  // exception that leaves the loader.
  for (const auto& c : cases) {
    Scene s{nullptr};
    std::string error;
    EXPECT_FALSE(s.LoadFromText(c.text, "broken.json", error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

}  // namespace
