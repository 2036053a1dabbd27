/*
 * Checks rhythm scores from cell editing, through JSON and the encoded file, to the data the game
 * ships. A score is a clip name, an id, a time step and a row of cells; lists of scores are what
 * gets written and read. The early tests work in memory, the later ones through MusicScoreFile,
 * which wraps the JSON in a cipher. Its settings come from CipherSettings::Use, so tests that
 * encode or decode call that first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "modes/rhythm/MusicScoreData.h"
#include "util/EncryptedText.h"

namespace {

TEST(MusicScoreData, AudioResourceNameRule) {
  struct Case {
    const char* name;
    const char* resource;
  };
  // The name is cut at its first dot, not its last, so "song.v2.mp3" gives "song", and a name that
  // starts with a dot leaves just the folder prefix.
  const Case cases[] = {
      {"Hoist_Groove.wav", "MusicClip\\Hoist_Groove"},
      {"song.v2.mp3", "MusicClip\\song"},
      {"NoDot", "MusicClip\\NoDot"},
      {".hidden", "MusicClip\\"},
      {"", "MusicClip\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClipResourcePathForName(c.name), c.resource) << c.name;
    EXPECT_EQ(ClipScoreData(c.name, 0, "").ClipResourcePath(), c.resource) << c.name;
  }
}

TEST(MusicScoreData, ClipScoreConstructionAndCopies) {
  ClipScoreData score("Hoist_Groove.wav", 4, "id1");
  EXPECT_FLOAT_EQ(score.timeInterval, 0.45f);
  EXPECT_EQ(score.datas, (std::vector<int>{0, 0, 0, 0}));
  score.SetItem(2, 1);
  score.SetItem(4, 1);   // past the end: ignored
  score.SetItem(-1, 1);
  EXPECT_EQ(score.Item(2), 1);
  EXPECT_EQ(score.Item(9), 0);
  ClipScoreData copy(score);
  copy.SetItem(0, 1);
  copy.timeInterval = 0.3f;
  EXPECT_EQ(score.Item(0), 0);  // the source keeps its own cells
  EXPECT_FLOAT_EQ(score.timeInterval, 0.45f);
  // A negative cell count is taken as zero cells.
  EXPECT_EQ(ClipScoreData("x", -3, "").Count(), 0);
}

TEST(MusicScoreData, ListOperations) {
  MusicsScoreData scores;
  EXPECT_EQ(scores.Count(), 0);
  scores.Add(ClipScoreData("a.wav", 1, "1"));
  scores.Add(ClipScoreData("b.wav", 2, "2"));
  scores.Add(ClipScoreData("a.wav", 3, "3"));
  EXPECT_EQ(scores.Item(3), nullptr);  // one past the end is none, not a failure
  EXPECT_EQ(scores.Item(-1), nullptr);
  EXPECT_EQ(scores.Item("a.wav")->id, "1");
  EXPECT_EQ(scores.Item("A.wav"), nullptr);
  scores.SetItem(7, ClipScoreData("c.wav", 0, "7"));  // ignored
  scores.SetItem(1, ClipScoreData("c.wav", 0, "9"));
  EXPECT_EQ(scores.Item(1)->id, "9");
  // By id the list is now "1", "9", "3". Taking out the first leaves "9" and "3", so the lookup of
  // "a.wav" below moves on to the second entry of that name.
  EXPECT_TRUE(scores.Remove(scores.Item(0)));
  EXPECT_FALSE(scores.Remove(nullptr));
  ClipScoreData stranger;
  EXPECT_FALSE(scores.Remove(&stranger));
  EXPECT_EQ(scores.Item("a.wav")->id, "3");
  scores.RemoveAt(5);
  scores.RemoveAt(0);
  EXPECT_EQ(scores.Count(), 1);
}

TEST(MusicScoreData, CompactJsonInFieldOrder) {
  MusicsScoreData scores;
  EXPECT_EQ(scores.ToJson(), R"({"clipScoreDatas":[]})");
  ClipScoreData one("Hoist_Groove.wav", 3, "k2");
  one.SetItem(0, 1);
  one.timeInterval = 0.1f;
  scores.Add(one);
  // The comparison is on the exact text, so member order and spacing matter, and 0.1f must come
  // out as 0.1 rather than as its widened double value, 0.10000000149.
  EXPECT_EQ(scores.ToJson(),
            R"({"clipScoreDatas":[{"name":"Hoist_Groove.wav","id":"k2","timeInterval":0.1,"datas":[1,0,0]}]})");
  EXPECT_EQ(MusicsScoreData::FromJson(scores.ToJson(), "test"), scores);
}

TEST(MusicScoreData, ReadingFillsPresentMembersOnly) {
  // Members may come in another order than they are written in, and unknown ones are skipped. The
  // empty second object still makes a score, with no cells.
  auto scores = MusicsScoreData::FromJson(
      R"({"extra":1,"clipScoreDatas":[{"datas":[1,1],"name":"x.wav","more":[{}]},{}]})", "test");
  ASSERT_TRUE(scores);
  ASSERT_EQ(scores->Count(), 2);
  EXPECT_EQ(scores->Item(0)->name, "x.wav");
  EXPECT_EQ(scores->Item(0)->id, "");
  EXPECT_FLOAT_EQ(scores->Item(0)->timeInterval, 0.45f);
  EXPECT_EQ(scores->Item(0)->datas, (std::vector<int>{1, 1}));
  EXPECT_EQ(scores->Item(1)->Count(), 0);
  EXPECT_EQ(MusicsScoreData::FromJson("{}", "test"), MusicsScoreData{});
}

TEST(MusicScoreData, BadScoreTextGivesNone) {
  const char* bad[] = {
      "",
      "not json",
      "[]",
      R"({"clipScoreDatas":{}})",
      R"({"clipScoreDatas":[1]})",
      R"({"clipScoreDatas":[{"name":3}]})",
      R"({"clipScoreDatas":[{"timeInterval":"0.4"}]})",
      R"({"clipScoreDatas":[{"datas":[1,0.5]}]})",
      R"({"clipScoreDatas":[{"datas":[99999999999]}]})",
      R"({"clipScoreDatas":[{"datas":"1010"}]})",
      "{\"clipScoreDatas\":[{\"name\":\"\xFF\"}]}",
  };
  // A single wrong value fails the whole list: a fraction, a number too big for an int such as
  // 99999999999, or a byte that is not UTF-8 is refused rather than rounded, cut or replaced.
  for (const char* text : bad) EXPECT_EQ(MusicsScoreData::FromJson(text, "test"), std::nullopt) << text;
}

TEST(MusicScoreData, ScoreFileEnvelope) {
  CipherSettings::Use({"kvq", "rq3vn8kt", "5h2c9w4m"});
  const std::string json = R"({"clipScoreDatas":[]})";
  // Ciphertext from the openssl command line (see the cipher tests).
  EXPECT_EQ(MusicScoreFile::Encode(json), "kvqEbuto5EbonpNmXpMXKISCzYCCsdMdrsa");
  EXPECT_EQ(MusicScoreFile::DecodeText("kvqEbuto5EbonpNmXpMXKISCzYCCsdMdrsa"), json);
  EXPECT_EQ(MusicScoreFile::Parse("kvqEbuto5EbonpNmXpMXKISCzYCCsdMdrsa", "test"), MusicsScoreData{});
  // Encoded text that is cut short gives none, not a partial list.
  EXPECT_EQ(MusicScoreFile::Parse("kvqEbuto5EbonpNmXpMXKISC", "test"), std::nullopt);
  EXPECT_EQ(MusicScoreFile::Parse(json, "test"), std::nullopt);  // plain JSON is no score file
  // A name that is not UTF-8 is still written, as replacement characters.
  MusicsScoreData odd;
  // Reading refuses a raw \xFF byte, so the writer has to replace it with U+FFFD, the bytes EF BF
  // BD, for the text to read back.
  odd.Add(ClipScoreData("\xFF.wav", 1, ""));
  auto back = MusicsScoreData::FromJson(odd.ToJson(), "test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Item(0)->name, "\xEF\xBF\xBD.wav");
}

TEST(MusicScoreData, SaveThenReadBack) {
  EngineConfig config;
  config.logToStderr = false;
  Engine engine(std::move(config));  // saving remembers the path in the preferences
  CipherSettings::Use({"kvq", "rq3vn8kt", "5h2c9w4m"});
  // The process id keeps test processes that run at the same time in separate folders, and
  // remove_all clears what an earlier run with the same id left.
  auto dir = std::filesystem::temp_directory_path() / ("hoist_music_score_save_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  MusicsScoreData scores;
  ClipScoreData one("Hoist_Groove.wav", 5, "abc");
  one.SetItem(1, 1);
  scores.Add(one);
  const std::string path = (dir / "MusicScoreData.json").string();
  ASSERT_TRUE(MusicScoreFile::Save(scores, path));
  auto text = EncryptedText::LoadStringByTargetPath(path);
  ASSERT_TRUE(text);
  // The text loaded from the file is still encoded, as Parse refuses plain JSON. Decoding happens
  // here, under the settings used for saving.
  EXPECT_EQ(MusicScoreFile::Parse(*text, path), scores);
  std::filesystem::remove_all(dir);
}

// The score the game ships: read through the resources with the shipped cipher setting, its beats sit on
// the music's pulse, and the music it names is a shipped clip as long as the score.
TEST(MusicScoreData, ShippedScoreMatchesItsMusic) {
  EngineConfig config;
  config.logToStderr = false;
  Engine engine(std::move(config));
  auto cipher = CipherSettings::Parse(Resources::LoadText(CipherSettings::kResource).value_or(""), "test");
  ASSERT_TRUE(cipher);
  // Other tests put in settings of their own, so the shipped ones must be set before LoadResource
  // decodes the score.
  CipherSettings::Use(*cipher);
  auto scores = MusicScoreFile::LoadResource();
  ASSERT_TRUE(scores);
  ASSERT_GE(scores->Count(), 1);
  for (const ClipScoreData& score : scores->clipScoreDatas) {
    SCOPED_TRACE(score.name);
    EXPECT_GT(score.timeInterval, 0.f);
    int beats = 0;
    for (int cell : score.datas) {
      EXPECT_TRUE(cell == 0 || cell == 1);
      beats += cell;
    }
    EXPECT_GT(beats, 10);
    AudioClip* clip = AudioClip::Load(score.ClipResourcePath());
    ASSERT_NE(clip, nullptr);
    // With 100 cells of 0.45 s the score lasts 45 s, and a clip of 43.5 to 46.5 s passes.
    const float scoreSeconds = static_cast<float>(score.Count()) * score.timeInterval;
    EXPECT_NEAR(clip->length(), scoreSeconds, 1.5f);
  }
  // The shipped score has a note exactly on every beat of the music's tap list (made with no lead).
  auto beatsText = Resources::LoadText("MusicClip/HoistBounce.beats.json");
  ASSERT_TRUE(beatsText);
  const Json beats = Json::parse(*beatsText);
  const ClipScoreData* bounce = scores->Item("HoistBounce.ogg");
  ASSERT_NE(bounce, nullptr);
  std::vector<int> expected(static_cast<size_t>(bounce->Count()), 0);
  for (const Json& t : beats["beats"]) {
    // The nearest cell is taken: with a 0.45 s step, a beat at 0.89 s is 1.98 steps in and lands
    // in cell 2, where cutting the fraction would give 1.
    const long cell = std::lround(t.get<double>() / bounce->timeInterval);
    ASSERT_LT(cell, bounce->Count()) << t.dump();
    expected[static_cast<size_t>(cell)] = 1;
  }
  // Comparing whole rows also catches notes that no beat accounts for. Two beats that round to the
  // same cell make a single note.
  EXPECT_EQ(bounce->datas, expected);
}

}  // namespace
