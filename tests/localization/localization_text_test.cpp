// Scene texts marked for localization: they take the table's text for their id in the chosen language,
// keep their scene content for an id the table lacks, and every id the shipped screens use is in the
// shipped table with all three languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "localization/Localization_Ctrl.h"
#include "localization/Localization_Text.h"
#include "util/CsvData.h"

namespace {

class LocalizedSceneText : public ::testing::Test {
protected:
  void SetUp() override {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    ctrl = GameObject::Create("GameManager")->AddComponent<Localization_Ctrl>();
  }
  // The label gets its scene content first and its marker last, with the id set once AddComponent
  // has returned. The engine from SetUp must already exist.
  Text* MakeText(const std::string& id, const std::string& sceneText) {
    GameObject* o = GameObject::Create("Label_" + id);
    Text* t = o->AddComponent<Text>();
    t->text = sceneText;
    o->AddComponent<Localization_Text>()->id = id;
    return t;
  }
  std::unique_ptr<Engine> engine;
  Localization_Ctrl* ctrl = nullptr;
};

TEST_F(LocalizedSceneText, FirstFrameSetsEveryTextInTheChosenLanguage) {
  struct Case {
    LanguageType language;
    const char* start;
  };
  for (Case c : {Case{LanguageType::Chinese, "点击开始"}, Case{LanguageType::English, "Tap to Start"},
                 Case{LanguageType::Thai, "แตะเพื่อเริ่ม"}}) {
    // The language field is written directly and AllTextInit is called by hand, so no frame is
    // run. Labels from earlier rounds stay in the scene, but each round checks just the pair it
    // made.
    ctrl->_language = c.language;
    Text* start = MakeText("Start", "scene text");
    Text* unknown = MakeText("NoSuchId", "scene text");
    ctrl->AllTextInit();
    EXPECT_EQ(start->text, c.start);
    EXPECT_EQ(unknown->text, "scene text") << "an id the table lacks keeps the scene's content";
  }
}

// Every Localization_Text id in the shipped scene and prefabs, with where it is used.
void CollectIds(const nlohmann::json& node, const std::string& where, std::set<std::pair<std::string, std::string>>& ids) {
  if (node.is_object()) {
    // An object with no type reads as "" and is passed over. The set holds id and file pairs, so
    // an id repeated in one file counts once, while the same id in two files gives two entries.
    if (node.value("type", "") == "Localization_Text" && node.contains("id"))
      ids.insert({node["id"].get<std::string>(), where});
    // The walk also goes on below a matching object, so nested markers are found.
    for (const auto& [key, value] : node.items()) CollectIds(value, where, ids);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectIds(value, where, ids);
  }
}

TEST(ShippedLocalization, EveryScreenTextIdHasAllThreeLanguages) {
  EngineConfig config;
  config.logToStderr = false;
  Engine engine(std::move(config));
  Localization_Group table;
  table.Analysis(CsvData::LoadCSVData("localization", 1));
  std::set<std::pair<std::string, std::string>> ids;
  const std::filesystem::path root = Resources::root();
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // The last two flags turn parse exceptions off and allow comments in the JSON. Text that
      // fails to parse becomes a discarded value, neither object nor array, so it adds no ids.
      CollectIds(nlohmann::json::parse(text.str(), nullptr, false, true), entry.path().filename().string(), ids);
    }
  }
  // With no ids the loop below would check nothing and still pass.
  EXPECT_FALSE(ids.empty());
  for (const auto& [id, where] : ids) {
    const Localization_Pack* pack = table.GetPack(id);
    ASSERT_NE(pack, nullptr) << id << " (" << where << ") is not in the table";
    ASSERT_GE(pack->texts.size(), 3u) << id;
    // An empty field still counts as a text, so the size check alone would let a blank translation
    // through.
    for (const std::string& text : pack->texts) EXPECT_FALSE(text.empty()) << id;
  }
}

}  // namespace
