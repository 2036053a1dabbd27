// The score editor, headless through its real authoring scene: adding music from the chooser, keys cut
// by the selected interval, toggling keys, saving (crash-safe, read back as the game reads it) and
// loading, playback with the beat marker, and every failure answered on screen without losing anything.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "tools/score_editor/ScoreEditorHost.h"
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
      const char* button;  // null: not offered by the chooser, added by name
      const char* file;
      const char* says;
    } cases[] = {
        {"AddMusic_Button", "broken.mp3", "cannot be decoded"},
        {nullptr, "notes.txt", "is not music"},
        {"LoadScore_Button", "foreign.json", "is not a score file"},
        {"LoadScore_Button", "garbage.txt", "is not a score file"},
    };
    for (const Case& c : cases) {
      e.m().ShowHideLoadMusicScore_Panell(false);
      // Unsaved keys: the first choice of a score file only warns.
      if (!c.button) {
        e.TapButton("AddMusic_Button");
        EXPECT_EQ(e.ChooserRow(c.file), nullptr) << "Add music lists music only";
        e.m().ShowHideAddMusiceClip_Panel(false);
        e.m().AddClipData(c.file);
      } else if (std::string(c.button) == "LoadScore_Button") {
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

// "+" then "-" gives back the author's keys: each beat keeps the time it was placed at, and a key length
// at which two beats share a key says so.
TEST(ScoreEditor, AKeyLengthAndItsReverseGiveBackTheSameKeys) {
  EditorRoot root;
  Editor e(root.dir);
  e.AddMusic("tone3.wav");  // 3 s in keys of 0.45 s: 7 keys
  for (int k : {1, 3, 5}) e.Tap(e.Key(k));  // 0.45, 1.35 and 2.25 s
  const std::vector<int> authored = e.m().selectedClip()->datas;
  e.TapButton("IntervalUp_Button");
  EXPECT_FLOAT_EQ(e.m().selectedClip()->timeInterval, 0.5f);
  EXPECT_EQ(MusicScoreManager::KeysOn(*e.m().selectedClip()), 3);
  e.TapButton("IntervalDown_Button");
  EXPECT_EQ(e.m().selectedClip()->datas, authored) << e.m().lastMessage();
  EXPECT_NE(e.m().lastMessage().find("3 on"), std::string::npos) << e.m().lastMessage();
  e.TapButton("Save_Button");
  auto saved = ReadScoreFile(root.scoreFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Item(0)->datas, authored) << "the saved keys are the author's";

  // Longer keys until the beats at 0.45 and 1.35 s... share one: said, and the way back parts them.
  e.Tap(e.Key(2));  // 0.90 s
  const std::vector<int> four = e.m().selectedClip()->datas;
  for (int i = 0; i < 5; ++i) e.TapButton("IntervalUp_Button");  // 0.70 s: 0.45 and 0.90 s share key 1
  EXPECT_FLOAT_EQ(e.m().selectedClip()->timeInterval, 0.7f);
  EXPECT_TRUE(e.m().lastMessageIsError());
  EXPECT_NE(e.m().lastMessage().find("share keys"), std::string::npos) << e.m().lastMessage();
  EXPECT_NE(e.m().lastMessage().find("0.45 s and 0.90 s"), std::string::npos) << e.m().lastMessage();
  EXPECT_EQ(e.m().beatTimes(0).size(), 4u);
  EXPECT_LT(MusicScoreManager::KeysOn(*e.m().selectedClip()), 4);
  for (int i = 0; i < 5; ++i) e.TapButton("IntervalDown_Button");
  EXPECT_EQ(e.m().selectedClip()->datas, four);
  EXPECT_FALSE(e.m().lastMessageIsError()) << e.m().lastMessage();
}

// The game plays the first piece: the list marks it, and To top puts the selected piece there, its beats
// with it.
TEST(ScoreEditor, ToTopPutsAPieceWhereTheGamePlaysIt) {
  EditorRoot root;
  Editor e(root.dir);
  e.AddMusic("tone3.wav");
  e.AddMusic("tone2.wav");
  ASSERT_EQ(e.m().musicsScoreDatas.Count(), 2);
  e.Run(30);
  EXPECT_EQ(e.RowText(0, "Plays_Text"), "the game plays this one");
  EXPECT_EQ(e.RowText(1, "Plays_Text"), "");
  e.Tap(e.PieceRow(1));
  ASSERT_EQ(e.m().selectClipIndex, 1);
  EXPECT_NE(e.m().lastMessage().find("To top"), std::string::npos) << e.m().lastMessage();
  const std::string header = e.m().clipName_Text->text;
  EXPECT_EQ(header, "1. tone2.wav") << "no raw id in the header";
  e.Tap(e.Key(2));
  e.TapButton("ToTop_Button");
  ASSERT_EQ(e.m().musicsScoreDatas.Item(0)->name, "tone2.wav") << e.m().lastMessage();
  EXPECT_EQ(e.m().musicsScoreDatas.Item(1)->name, "tone3.wav");
  EXPECT_EQ(e.m().selectClipIndex, 0);
  EXPECT_EQ(e.m().selectedClip()->Item(2), 1);
  EXPECT_EQ(e.m().beatTimes(0).size(), 1u);
  EXPECT_TRUE(e.m().beatTimes(1).empty());
  e.Run(5);
  EXPECT_EQ(e.RowText(0, "Name_Text"), "tone2.wav");
  EXPECT_EQ(e.RowText(0, "Plays_Text"), "the game plays this one");
  EXPECT_EQ(e.RowText(1, "Plays_Text"), "");
  EXPECT_EQ(e.m().clipName_Text->text, "0. tone2.wav (the game plays it)");
  EXPECT_EQ(e.engine().DumpState()["scoreEditor"]["playedByGame"], "tone2.wav");
  e.TapButton("ToTop_Button");
  EXPECT_NE(e.m().lastMessage().find("already at the top"), std::string::npos) << e.m().lastMessage();
  e.TapButton("Save_Button");
  auto saved = ReadScoreFile(root.scoreFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Item(0)->name, "tone2.wav") << "the rhythm mode plays the first piece of the file";
}

TEST(ScoreEditor, RoughEdges) {
  EditorRoot root;
  // A save killed mid-way left temporary files: one of a copy that is gone, one of a copy still running.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = "MusicScoreData.json.tmp-" + std::to_string(gone) + "-1";
  const std::string running = "MusicScoreData.json.tmp-" + std::to_string(::getpid()) + "-7";
  WriteText(root.scores() / stale, "half");
  WriteText(root.scores() / running, "half");
  // A name that is not UTF-8, and a WAV whose header says it plays for hours (its samples are not there).
  WriteWav(root.music() / "caf\xe9.wav", 1.0f);
  {
    WriteWav(root.music() / "hours.wav", 0.5f);
    std::fstream f(root.music() / "hours.wav", std::ios::binary | std::ios::in | std::ios::out);
    const uint32_t claimed = 1u << 30;  // 1 GB of samples: 18 hours at 8000 Hz
    f.seekp(40);
    f.write(reinterpret_cast<const char*>(&claimed), 4);
  }
  {
    Editor e(root.dir);
    EXPECT_FALSE(fs::exists(root.scores() / stale)) << "cleaned at start";
    EXPECT_TRUE(fs::exists(root.scores() / running)) << "another copy's is left to it";
    Json dump = e.engine().DumpState()["scoreEditor"];
    EXPECT_TRUE(dump["folders"]["score"]["files"].empty()) << "temporary files are not listed: " << dump.dump();

    e.AddMusic("tone3.wav");
    // The status line counts the keys as they are toggled, like the list row.
    for (int k = 0; k < 6; ++k) e.Tap(e.Key(k));
    EXPECT_NE(e.m().lastMessage().find("6 of 7 keys on"), std::string::npos) << e.m().lastMessage();
    e.Run(5);
    EXPECT_NE(e.RowText(0, "Info_Text").find("6 on"), std::string::npos) << e.RowText(0, "Info_Text");

    // Music that cannot be a piece is refused on add, saying why; nothing is read to find out.
    struct Refused {
      const char* file;
      const char* says;
    } refused[] = {{"caf\xe9.wav", "not UTF-8"}, {"hours.wav", "minutes"}};
    for (const Refused& r : refused) {
      EXPECT_FALSE(e.m().AddClipData(r.file)) << r.says;
      EXPECT_TRUE(e.m().lastMessageIsError());
      EXPECT_NE(e.m().lastMessage().find(r.says), std::string::npos) << e.m().lastMessage();
      EXPECT_EQ(e.m().musicsScoreDatas.Count(), 1);
    }

    // Add music lists music only.
    e.TapButton("AddMusic_Button");
    std::vector<std::string> offered;
    for (const PathDataPack& f : e.m().chooserFiles()) offered.push_back(f.name);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "notes.txt"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "tone2.wav"), 1);
    e.m().ShowHideAddMusiceClip_Panel(false);

    // A piece can be removed: the first press asks, the second removes.
    e.AddMusic("tone2.wav");
    e.Tap(e.PieceRow(1));
    e.TapButton("Remove_Button");
    EXPECT_EQ(e.m().musicsScoreDatas.Count(), 2);
    EXPECT_NE(e.m().lastMessage().find("again"), std::string::npos) << e.m().lastMessage();
    e.TapButton("Remove_Button");
    ASSERT_EQ(e.m().musicsScoreDatas.Count(), 1) << e.m().lastMessage();
    EXPECT_EQ(e.m().musicsScoreDatas.Item(0)->name, "tone3.wav");
    EXPECT_EQ(e.m().selectClipIndex, 0);
    // Anything in between disarms it.
    e.TapButton("Remove_Button");
    e.Tap(e.Key(6));
    e.TapButton("Remove_Button");
    EXPECT_EQ(e.m().musicsScoreDatas.Count(), 1);
  }  // closed with unsaved keys

  // The next start says so and offers them back; taken back, they are still unsaved until saved.
  Editor e(root.dir);
  EXPECT_TRUE(e.m().lastMessageIsError());
  EXPECT_NE(e.m().lastMessage().find("unsaved"), std::string::npos) << e.m().lastMessage();
  e.TapButton("LoadScore_Button");
  ASSERT_FALSE(e.m().chooserFiles().empty());
  EXPECT_EQ(e.m().chooserFiles().front().name, "MusicScoreData.unsaved.json");
  e.m().ShowHideLoadMusicScore_Panell(false);
  e.LoadScore("MusicScoreData.unsaved.json");
  ASSERT_EQ(e.m().musicsScoreDatas.Count(), 1) << e.m().lastMessage();
  EXPECT_EQ(MusicScoreManager::KeysOn(*e.m().musicsScoreDatas.Item(0)), 7);
  EXPECT_TRUE(e.m().hasUnsavedChanges());
  e.TapButton("Save_Button");
  EXPECT_TRUE(ReadScoreFile(root.scoreFile()));
  EXPECT_FALSE(fs::exists(root.scores() / "MusicScoreData.unsaved.json")) << "saved: nothing left to offer back";
  fs::remove(root.scores() / running);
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

namespace {

// The editor's own options: the host's without the game's, its name in its messages and its title.
TEST(ScoreEditorHost, TheEditorsOptionsAreItsOwn) {
  const std::string usage = score_editor::EditorUsage();
  EXPECT_EQ(usage.rfind("usage: hoist-score-editor", 0), 0u) << usage;
  for (const char* game : {"--autoplay", "--mode", "--ads", "AutoArrow", "nofill"})
    EXPECT_EQ(usage.find(game), std::string::npos) << game << " in\n" << usage;
  for (const char* own : {"--headless", "--frames", "--assets", "--record", "--screen", "--timing", "scenes/score_editor.json"})
    EXPECT_NE(usage.find(own), std::string::npos) << own << " missing from\n" << usage;

  hoist::HostOptions o;
  std::string error;
  ASSERT_TRUE(score_editor::ParseEditorOptions({"--headless", "--frames", "5"}, o, error)) << error;
  EXPECT_EQ(o.programName, "hoist-score-editor");
  EXPECT_EQ(o.windowTitle, "Hoist score editor");
  EXPECT_EQ(o.scene, "scenes/score_editor.json");
  for (const char* game : {"--mode", "--autoplay", "--ads"}) {
    EXPECT_FALSE(score_editor::ParseEditorOptions({"--headless", std::string(game) + "=x"}, o, error)) << game;
    EXPECT_NE(error.find(std::string(game) + " is an option of the game"), std::string::npos) << error;
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(score_editor::RunEditor({"--frames", "many"}), hoist::kExitBadArguments);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("hoist-score-editor: --frames", 0), 0u) << said;
  // Errors of the run itself carry the editor's name too.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(score_editor::RunEditor({"--headless", "--assets", "/nonexistent-hoist-folder"}), hoist::kExitBadArguments);
  const std::string run = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.rfind("hoist-score-editor: --assets", 0), 0u) << run;
}

}  // namespace
