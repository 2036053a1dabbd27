// A score made in the score editor and played by the rhythm mode: the author toggles keys in the editor's
// real scene and saves; the file is where the game's resources find the score, and the game's reader
// gives the rhythm mode a score whose notes spawn one second before each toggled cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "modes/rhythm/Mode_Rhythm_0.h"
#include "scenario/scenario_rig.h"
#include "tools/score_editor_rig.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Mode_Rhythm_0* Rhythm() {
  GameObject* o = GameObject::Find("/Modes/Mode_Rhythm_0");
  return o ? o->GetComponent<Mode_Rhythm_0>() : nullptr;
}

TEST(ScenarioScoreEditor, ASavedScoreSpawnsNotesAtTheToggledCells) {
  editor_test::EditorRoot root;
  // The game's own music, so the game finds the piece's clip in its assets too.
  std::filesystem::create_symlink(std::filesystem::path(HOIST_SOURCE_DIR) / "assets" / "MusicClip" / "HoistBounce.ogg",
                                  root.music() / "HoistBounce.ogg");
  const std::vector<int> toggled = {6, 9, 14};  // 3.0 s, 4.5 s and 7.0 s with keys of 0.5 s
  {
    editor_test::Editor e(root.dir);
    e.AddMusic("HoistBounce.ogg");
    ASSERT_EQ(e.m().musicsScoreDatas.Count(), 1) << e.m().lastMessage();
    e.TapButton("IntervalUp_Button");
    ASSERT_FLOAT_EQ(e.m().selectedClip()->timeInterval, 0.5f);
    for (int k : toggled) e.Tap(e.Key(k));
    e.TapButton("Save_Button");
    ASSERT_FALSE(e.m().lastMessageIsError()) << e.m().lastMessage();
  }
  // The game's resource look-up on that Resources root finds the file the editor wrote.
  auto resolved = hoist::ResourceStore(root.dir).Resolve(MusicScoreFile::kResource);
  ASSERT_TRUE(resolved);
  EXPECT_TRUE(std::filesystem::equivalent(*resolved, root.scoreFile()));
  const std::string fileText = ReadAll(root.scoreFile());

  scenario::Game game("", 17, scenario::RecordAfterTutorial(), "Rhythm_0", [&] {
    Rhythm()->musicsScoreData = MusicScoreFile::Parse(fileText, root.scoreFile().string());
  });
  ASSERT_TRUE(game.loaded());
  Mode_Rhythm_0* mode = Rhythm();
  ASSERT_TRUE(mode->musicsScoreData);
  ASSERT_TRUE(game.RunUntil([&] { return game.gm()->currentMode == mode && mode->isActive; }, 400));

  // Each note appears one second before its cell's time.
  std::vector<float> spawnedAt;
  size_t live = 0;
  for (int frame = 0; frame < 80 * 8 && mode->isActive; ++frame) {
    game.Run(1);
    if (mode->rhythmDatas.size() > live) spawnedAt.push_back(mode->audioSource->time());
    live = mode->rhythmDatas.size();
  }
  ASSERT_EQ(spawnedAt.size(), toggled.size());
  for (size_t i = 0; i < toggled.size(); ++i) {
    const float cellTime = static_cast<float>(toggled[i]) * 0.5f;
    EXPECT_GE(spawnedAt[i], cellTime - 1.0f) << "cell " << toggled[i];
    EXPECT_LE(spawnedAt[i], cellTime - 1.0f + 1.5f * 0.0125f) << "cell " << toggled[i];
  }
}

}  // namespace
