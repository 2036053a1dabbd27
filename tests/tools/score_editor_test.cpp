// The score editor, headless through its real authoring scene: adding music from the chooser, keys cut
// by the selected interval, toggling keys, saving (crash-safe, read back as the game reads it) and
// loading, playback with the beat marker, and every failure answered on screen without losing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Host.h"
#include "engine/core/Json.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "modes/rhythm/MusicScoreData.h"
#include "tools/score_editor/ScoreEditorPaths.h"
#include "tools/score_editor_rig.h"

namespace {

using namespace editor_test;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<MusicsScoreData> ReadScoreFile(const fs::path& p) {
  return MusicScoreFile::Parse(ReadAll(p), p.string());
}

const char* KeySprite(GameObject* key) {
  Image* image = key ? key->GetComponent<Image>() : nullptr;
  return image && image->sprite ? (image->sprite->assetPath().find("key_on") != std::string::npos ? "on" : "off") : "none";
}

TEST(ScoreEditorPaths, BackslashSeparatesOnEveryPlatform) {
  const fs::path root = "/data/assets";
  EXPECT_EQ(score_editor::EditorPath(root, "MusicScore\\MusicScoreData.json"), root / "MusicScore" / "MusicScoreData.json");
  EXPECT_EQ(score_editor::EditorPath(root, "\\MusicClip\\"), root / "MusicClip");
  EXPECT_EQ(score_editor::EditorPath(root, "MusicScore/MusicScoreData.json"), root / "MusicScore" / "MusicScoreData.json");
  // Never out of the root.
  EXPECT_EQ(score_editor::EditorPath(root, "..\\..\\etc\\passwd"), root / "etc" / "passwd");
  struct Case {
    const char* extension;
    const char* icon;
  } icons[] = {{".json", "json"}, {".TXT", "txt"}, {".wav", "music"}, {".Mp3", "music"},
               {".ogg", "music"}, {".bak", "unknow"}, {"", "unknow"}};
  for (const Case& c : icons) EXPECT_EQ(score_editor::FileIconName(c.extension), c.icon) << c.extension;
}

// The whole authoring flow: add → keys cut by the selected interval → toggle → save → load.
TEST(ScoreEditor, AddToggleSaveAndLoadGiveTheSameRecord) {
  EditorRoot root;
  MusicsScoreData saved;
  {
    Editor e(root.dir);
    ASSERT_TRUE(e.loaded());
    EXPECT_EQ(e.m().musicsScoreDatas.Count(), 0);
    EXPECT_EQ(e.m().clipPathDataGroup.Count(), 4);

    // The first piece is cut with the record's interval (0.45 s): 3 s of music, 7 keys.
    e.AddMusic("tone3.wav");
    ASSERT_EQ(e.m().musicsScoreDatas.Count(), 1) << e.m().lastMessage();
    EXPECT_EQ(e.m().selectClipIndex, 0);
    EXPECT_EQ(e.m().selectedClip()->Count(), 7);
    EXPECT_FLOAT_EQ(e.m().selectedClip()->timeInterval, 0.45f);
    EXPECT_EQ(e.m().chooser(), MusicScoreManager::Chooser::None);
    EXPECT_FALSE(GameObject::Find("/Canvas/CommonLoadList_Panel")->activeSelf());

    // Shorter keys for the selected piece: 0.25 s, 12 keys.
    for (int i = 0; i < 4; ++i) e.TapButton("IntervalDown_Button");
    EXPECT_FLOAT_EQ(e.m().selectedClip()->timeInterval, 0.25f);
    EXPECT_EQ(e.m().selectedClip()->Count(), 12);

    // A second piece beside it is cut with the selected interval, keeps it, and leaves the selection.
    e.AddMusic("tone2.wav");
    ASSERT_EQ(e.m().musicsScoreDatas.Count(), 2) << e.m().lastMessage();
    EXPECT_EQ(e.m().selectClipIndex, 0);
    EXPECT_EQ(e.m().musicsScoreDatas.Item(1)->Count(), 8);
    EXPECT_FLOAT_EQ(e.m().musicsScoreDatas.Item(1)->timeInterval, 0.25f);

    // Keys: on with a tap, off again with a second one.
    for (int k : {0, 3, 5, 11}) e.Tap(e.Key(k));
    EXPECT_EQ(e.m().selectedClip()->datas, (std::vector<int>{1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_STREQ(KeySprite(e.Key(3)), "on");
    e.Tap(e.Key(3));
    EXPECT_EQ(e.m().selectedClip()->Item(3), 0);
    EXPECT_STREQ(KeySprite(e.Key(3)), "off");
    e.Tap(e.Key(7));
    e.Tap(e.Key(7));
    EXPECT_EQ(MusicScoreManager::KeysOn(*e.m().selectedClip()), 3);
    EXPECT_TRUE(e.m().hasUnsavedChanges());

    // Save: the game's reader gets exactly this set; no backup of a file that was not there.
    e.TapButton("Save_Button");
    ASSERT_TRUE(fs::exists(root.scoreFile())) << e.m().lastMessage();
    EXPECT_FALSE(e.m().lastMessageIsError()) << e.m().lastMessage();
    EXPECT_FALSE(fs::exists(hoist::BackupPathFor(root.scoreFile())));
    auto read = ReadScoreFile(root.scoreFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, e.m().musicsScoreDatas);
    EXPECT_FALSE(e.m().hasUnsavedChanges());
    saved = *read;

    // A second save keeps the first file as the backup.
    const std::string first = ReadAll(root.scoreFile());
    e.Tap(e.Key(1));
    e.TapButton("Save_Button");
    EXPECT_EQ(ReadAll(hoist::BackupPathFor(root.scoreFile())), first);
    e.Tap(e.Key(1));
    e.TapButton("Save_Button");
    saved = *ReadScoreFile(root.scoreFile());
    EXPECT_EQ(saved, e.m().musicsScoreDatas);

    // The state dump tells a headless run what is there.
    Json dump = e.engine().DumpState()["scoreEditor"];
    ASSERT_EQ(dump["pieces"].size(), 2u);
    EXPECT_EQ(dump["pieces"][0]["name"], "tone3.wav");
    EXPECT_EQ(dump["pieces"][0]["cells"], 12);
    EXPECT_EQ(dump["pieces"][0]["keysOn"], 3);
    EXPECT_FLOAT_EQ(dump["pieces"][1]["timeInterval"].get<float>(), 0.25f);
    EXPECT_EQ(dump["pieces"][1]["id"], saved.Item(1)->id);
    EXPECT_EQ(dump["selected"], "tone3.wav");
    EXPECT_EQ(dump["folders"]["score"]["files"][0], "MusicScoreData.json");
    EXPECT_EQ(dump["folders"]["music"]["files"].size(), 4u);
  }

  // A new session loads the file through the chooser and gets the same record.
  Editor e(root.dir);
  e.LoadScore("MusicScoreData.json");
  EXPECT_EQ(e.m().musicsScoreDatas, saved) << e.m().lastMessage();
  EXPECT_EQ(e.m().selectClipIndex, 1);
  EXPECT_EQ(e.m().selectedClip()->Count(), 8);
  EXPECT_FLOAT_EQ(e.m().timeInterval, 0.25f);
}

TEST(ScoreEditor, BadMusicAndForeignFilesChangeNothing) {
  EditorRoot root;
  WriteText(root.scores() / "foreign.json", R"({"clipScoreDatas": []})");  // plain JSON: not a score file
  WriteText(root.scores() / "garbage.txt", "kvqthis is not base64 at all");
  MusicsScoreData before;
  {
    Editor e(root.dir);
    e.AddMusic("tone2.wav");
    ASSERT_EQ(e.m().musicsScoreDatas.Count(), 1);
    before = e.m().musicsScoreDatas;

    struct Case {
      const char* button;
      const char* file;
      const char* says;
    } cases[] = {
        {"AddMusic_Button", "broken.mp3", "cannot be decoded"},
        {"AddMusic_Button", "notes.txt", "is not music"},
        {"LoadScore_Button", "foreign.json", "is not a score file"},
        {"LoadScore_Button", "garbage.txt", "is not a score file"},
    };
    for (const Case& c : cases) {
      e.m().ShowHideLoadMusicScore_Panell(false);
      // Unsaved keys: the first choice of a score file only warns.
      if (std::string(c.button) == "LoadScore_Button") {
        e.Choose(c.button, c.file);
        EXPECT_NE(e.m().lastMessage().find("unsaved changes"), std::string::npos) << e.m().lastMessage();
        e.Tap(e.ChooserRow(c.file));
      } else {
        e.Choose(c.button, c.file);
      }
      EXPECT_TRUE(e.m().lastMessageIsError()) << c.file;
      EXPECT_NE(e.m().lastMessage().find(c.says), std::string::npos) << e.m().lastMessage();
      EXPECT_EQ(e.m().musicsScoreDatas, before) << c.file;
      // The message is on screen and in the log.
      Text* shown = Public_Ctrl::GetChild<Text>(GameObject::Find("/Canvas"), "Message_Text");
      EXPECT_EQ(shown->text, e.m().lastMessage());
      EXPECT_NE(e.engine().log().lines().back().find(e.m().lastMessage()), std::string::npos);
    }
    EXPECT_EQ(e.m().selectClipIndex, 0);
    EXPECT_FALSE(fs::exists(root.scores() / "MusicScoreData.unsaved.json"));
  }
  // Closing with changes never saved keeps them as a score file the chooser lists.
  auto kept = ReadScoreFile(root.scores() / "MusicScoreData.unsaved.json");
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, before);
  EXPECT_FALSE(fs::exists(root.scoreFile()));
}

TEST(ScoreEditor, EmptyFoldersAndUnwritableSaves) {
  EditorRoot root;
  fs::remove_all(root.music());
  fs::create_directories(root.music());
  Editor e(root.dir);
  EXPECT_TRUE(e.m().lastMessageIsError());
  EXPECT_NE(e.m().lastMessage().find("has no files"), std::string::npos) << e.m().lastMessage();

  // Empty folders: no chooser, one message.
  e.TapButton("AddMusic_Button");
  EXPECT_EQ(e.m().chooser(), MusicScoreManager::Chooser::None);
  EXPECT_NE(e.m().lastMessage().find("is empty"), std::string::npos) << e.m().lastMessage();
  e.TapButton("LoadScore_Button");
  EXPECT_EQ(e.m().chooser(), MusicScoreManager::Chooser::None);
  EXPECT_NE(e.m().lastMessage().find("is empty"), std::string::npos) << e.m().lastMessage();

  // A save whose target cannot be replaced reports it and leaves what is there.
  WriteWav(root.music() / "tone3.wav", 3.0f);
  e.AddMusic("tone3.wav");
  fs::create_directories(root.scoreFile());  // a folder where the file should go
  e.TapButton("Save_Button");
  EXPECT_TRUE(e.m().lastMessageIsError());
  EXPECT_NE(e.m().lastMessage().find("Not saved"), std::string::npos) << e.m().lastMessage();
  EXPECT_TRUE(fs::is_directory(root.scoreFile()));
  EXPECT_TRUE(e.m().hasUnsavedChanges());
  for (const auto& entry : fs::directory_iterator(root.scores()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "a temporary file was left behind";

  // A missing score folder is made on save.
  fs::remove_all(root.scores());
  e.TapButton("Save_Button");
  EXPECT_FALSE(e.m().lastMessageIsError()) << e.m().lastMessage();
  EXPECT_TRUE(ReadScoreFile(root.scoreFile()));
}

TEST(ScoreEditor, PlaybackMovesTheSliderTheStripAndBlinksPerKey) {
  EditorRoot root;
  Editor e(root.dir);
  e.AddMusic("tone3.wav");
  Animator* marker = e.m().pointAnime;
  RectTransform* strip = e.m().scroll_Ctrl->scrollRect->content;
  e.TapButton("Play_Button");
  EXPECT_TRUE(e.m().isPlaying);
  int blinks = 0;
  bool wasBlinking = false;
  for (int frame = 0; frame < 160; ++frame) {  // 2 s
    e.Run(1);
    bool blinking = marker->GetCurrentAnimatorStateInfo().IsName("Blink");
    if (blinking && !wasBlinking) ++blinks;
    wasBlinking = blinking;
  }
  EXPECT_NEAR(e.m().audioTime, 2.0f, 0.1f);
  EXPECT_NEAR(e.m().progressSlider->value(), 2.0f / 3.0f, 0.05f);
  // One blink per 0.45 s key in 2 s.
  EXPECT_GE(blinks, 3);
  EXPECT_LE(blinks, 5);
  EXPECT_LT(strip->anchoredPosition().x, -100);

  // Pause (Space, like the button) holds the place; the music's end rewinds everything.
  hoist::InputEvent space;
  space.type = hoist::InputEvent::Type::Key;
  space.key = "Space";
  e.engine().InjectEvent(space);
  e.Run(2);
  EXPECT_FALSE(e.m().isPlaying);
  const float held = e.m().audioTime;
  e.Run(40);
  EXPECT_FLOAT_EQ(e.m().audioTime, held);
  e.TapButton("Play_Button");
  e.Run(120);
  EXPECT_FALSE(e.m().isPlaying);
  EXPECT_FLOAT_EQ(e.m().progress, 0);
  EXPECT_FLOAT_EQ(e.m().progressSlider->value(), 0);

  // Dragging the slider scrolls the strip; letting go puts the music there.
  e.m().SetAudioProgressUpdate(0.5f);
  EXPECT_TRUE(e.m().isControl);
  const float half = strip->anchoredPosition().x;
  EXPECT_LT(half, 0);
  e.m().SetAudioProgressFinish(0.5f);
  EXPECT_FALSE(e.m().isControl);
  EXPECT_NEAR(e.m().audioTime, 1.5f, 1e-4);
  EXPECT_NEAR(e.m().currentTime, 0.45f * 3, 1e-4);
}

}  // namespace

namespace {

// The program's own run: the host with the editor's scene, its dump naming the pieces and the folders.
TEST(ScoreEditorHost, HeadlessRunDumpsTheEditorsState) {
  using namespace editor_test;
  EditorRoot root;
  hoist::HostOptions o;
  o.headless = true;
  o.frames = 10;
  o.seed = 3;
  o.scene = "scenes/score_editor.json";
  o.assetsDir = root.dir;
  o.dataDir = root.dir / "prefs";
  o.dumpStateFile = (root.dir / "dump.json").string();
  o.logToStderr = false;
  fs::create_directories(o.dataDir);
  ASSERT_EQ(hoist::RunHost(o), hoist::kExitOk);
  Json dump;
  std::string error;
  ASSERT_TRUE(hoist::ParseJson(ReadAll(root.dir / "dump.json"), dump, error)) << error;
  const Json& editor = dump["scoreEditor"];
  EXPECT_TRUE(editor["pieces"].empty());
  EXPECT_EQ(editor["selected"], nullptr);
  EXPECT_EQ(editor["folders"]["music"]["files"],
            Json::array({"broken.mp3", "notes.txt", "tone2.wav", "tone3.wav"}));
  EXPECT_EQ(editor["folders"]["music"]["path"], (root.dir / "MusicClip").string());
  EXPECT_TRUE(editor["folders"]["score"]["files"].empty());
}

}  // namespace
