// The whole game on a data folder it cannot write: the store backs off instead of retrying every frame, the
// log says it once, and the player sees one short localized notice. A second copy of the game on the same
// folder plays without writing and says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "localization/Localization_Ctrl.h"
#include "ui/SaveNotice_Ctrl.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path = fs::temp_directory_path() / ("hoist_savefaults_" + std::to_string(::getpid()));
  Folder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

std::unique_ptr<Engine> StartGame(const fs::path& dataDir, const char* language) {
  EngineConfig config;
  config.logToStderr = false;
  config.dataDir = dataDir;
  config.language = std::string(language) == "zh" ? SystemLanguage::Chinese : SystemLanguage::English;
  auto engine = std::make_unique<Engine>(std::move(config));
  std::string error;
  EXPECT_TRUE(engine->LoadScene("scenes/game.json", error)) << error;
  return engine;
}

SaveNotice_Ctrl* Notice() {
  GameObject* o = GameObject::Find("/SaveNotice");
  return o ? o->GetComponent<SaveNotice_Ctrl>() : nullptr;
}

int LogLines(Engine& e, const std::string& part) {
  int n = 0;
  for (const auto& l : e.log().lines()) n += l.find(part) != std::string::npos;
  return n;
}

TEST(SaveFaults, AnUnwritableFolderBacksOffAndTellsThePlayerOnce) {
  Folder f;
  std::ofstream(f.path / "file") << "x";  // the data folder would have to be inside a file
  auto engine = StartGame(f.path / "file" / "hoist", "en");
  engine->RunFrames(2000);  // 25 s of play at 80 frames a second
  PlayerStorageData_Ctrl::instance->SaveData();
  engine->RunFrames(400);
  const int attempts = engine->prefs().writeAttempts();
  EXPECT_GE(attempts, 2);
  EXPECT_LE(attempts, 2 + 30 / static_cast<int>(hoist::PrefsStore::kRetrySeconds)) << "no retry every frame";
  EXPECT_EQ(LogLines(*engine, "prefs: cannot write"), 1);
  SaveNotice_Ctrl* notice = Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->timesShown(), 1);
  EXPECT_EQ(notice->shownText(), "Progress cannot be saved");
  EXPECT_FALSE(notice->showing()) << "a short notice, gone after a few seconds";
  EXPECT_FALSE(PlayerStorageData_Ctrl::instance->playerData.figureDatas.empty()) << "the game plays on";
}

TEST(SaveFaults, ASecondCopyOnTheSameFolderPlaysWithoutWriting) {
  Folder f;
  auto first = StartGame(f.path, "en");
  first->RunFrames(10);
  ASSERT_TRUE(fs::exists(f.path / "prefs.json"));
  const auto written = fs::last_write_time(f.path / "prefs.json");
  {
    auto second = StartGame(f.path, "zh");
    second->RunFrames(10);
    PlayerStorageData_Ctrl::instance->SaveData();
    second->RunFrames(10);
    EXPECT_TRUE(second->prefs().readOnly());
    EXPECT_EQ(second->prefs().writeAttempts(), 0);
    EXPECT_EQ(LogLines(*second, "another copy of the game"), 1);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->timesShown(), 1);
    EXPECT_EQ(Notice()->shownText(), "无法保存进度");
  }
  EXPECT_EQ(fs::last_write_time(f.path / "prefs.json"), written);
  EXPECT_EQ(std::distance(fs::directory_iterator(f.path), fs::directory_iterator()), 2)
      << "prefs.json and prefs.lock, no stray temporary files";
}

}  // namespace
