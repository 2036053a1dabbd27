// The stored player record: its exact text, reading foreign and damaged texts, and the deferred write.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Reflect.h"

namespace {

// Two figures are used so the list separator and both constructor shapes show up in the text. The
// constructor's second argument lands in hideLevel, so Bao has hideLevel 2 while its level stays
// 0. Several tests below depend on these exact values, so a change here also changes their
// expected results.
PlayerStorageData SampleRecord() {
  PlayerStorageData d;
  d.version = 2;
  d.name = "player";
  d.money = 1234;
  d.otherGameNames = {"Puzzle"};
  FigureStorageData muscle("Muscle", 0);
  muscle.level = 2;
  muscle.exp = 40;
  muscle.itemIndex = 3;
  muscle.tossUpBestValue = 0.5f;
  FigureStorageData bao("Bao", 2);
  // 12.3 has no exact binary form. Widened to double it would print as 12.300000190734863, so the
  // expected text "12.3" holds only if the writer prints the shortest form of the float.
  bao.tossUpBestValue = 12.3f;
  d.figureDatas = {muscle, bao};
  d.sundries = {"EvaluateState"};
  d.isBeenPlayAutoArrow = true;
  d.haveShake = false;
  return d;
}

TEST(PlayerRecord, StoredTextIsCompactInDeclarationOrder) {
  // The adjacent raw literals join into one string that is compared byte for byte. Renaming,
  // reordering or adding a stored field, or writing a space after a comma, fails here.
  const std::string expected =
      R"({"version":2,"name":"player","money":1234,"figureIndex":0,"otherGameNames":["Puzzle"],)"
      R"("figureDatas":[{"name":"Muscle","skinGroupName":"","level":2,"hideLevel":0,"exp":40,)"
      R"("gameLevelIndex":0,"itemIndex":3,"itemUnlockIndex":0,"tossUpBestValue":0.5},)"
      R"({"name":"Bao","skinGroupName":"","level":0,"hideLevel":2,"exp":0,"gameLevelIndex":0,"itemIndex":0,)"
      R"("itemUnlockIndex":0,"tossUpBestValue":12.3}],"sundries":["EvaluateState"],)"
      R"("isBeenPlayAutoArrow":true,"isBeenPlayTossUp":false,"haveVoice":true,"haveShake":false})";
  EXPECT_EQ(SampleRecord().ToJson(), expected);
  // An untouched record still writes out its keys, with empty lists as []. haveVoice and haveShake
  // are the two flags that start true.
  EXPECT_EQ(PlayerStorageData{}.ToJson(),
            R"({"version":0,"name":"","money":0,"figureIndex":0,"otherGameNames":[],"figureDatas":[],)"
            R"("sundries":[],"isBeenPlayAutoArrow":false,"isBeenPlayTossUp":false,"haveVoice":true,"haveShake":true})");
}

TEST(PlayerRecord, RoundTripKeepsEveryField) {
  const PlayerStorageData d = SampleRecord();
  PlayerStorageData back;
  ASSERT_EQ(PlayerStorageData::FromJson(d.ToJson(), back), PlayerStorageData::ReadResult::Ok);
  EXPECT_EQ(back, d);
  // Exact comparison is fine for this float because 0.5 is a power of two.
  EXPECT_EQ(back.figureDatas[0].tossUpBestValue, 0.5f);
  // Comparing the texts as well catches a stored field that operator== might leave out.
  EXPECT_EQ(back.ToJson(), d.ToJson());
}

TEST(PlayerRecord, ForeignAndDamagedTexts) {
  using R = PlayerStorageData::ReadResult;
  // One text with the outcome expected of it. haveVoice is checked because it starts true, so a
  // false can only have come from the text.
  struct Case {
    const char* name;
    const char* text;
    R result;
    int money;          // money read
    size_t figures;     // figure records read
    float best;         // tossUpBestValue of the first figure (when there is one)
    bool haveVoice;
  };
  // Ok allows unknown and absent keys. Partial means a known value had the wrong kind or was out
  // of range, while the other fields were still read. Unreadable leaves the record as constructed:
  // the truncated text holds money 5, yet 0 is expected.
  const Case cases[] = {
      {"unknown keys are ignored", R"({"money":5,"coins":9,"figureDatas":[{"name":"A","hat":1}]})", R::Ok, 5, 1, 0, true},
      {"absent keys keep construction values", R"({"figureDatas":[{"name":"A","level":1}]})", R::Ok, 0, 1, 0, true},
      {"a float written long", R"({"figureDatas":[{"name":"A","tossUpBestValue":0.5000000000001}]})", R::Ok, 0, 1, 0.5f, true},
      {"wrong kinds keep defaults", R"({"money":"lots","haveVoice":0,"figureDatas":[{"name":"A","exp":"x"}]})", R::Partial, 0, 1, 0, true},
      {"a figure that is no object keeps its slot", R"({"money":3,"figureDatas":[7,{"name":"B"}]})", R::Partial, 3, 2, 0, true},
      {"an int beyond the range", R"({"money":99999999999})", R::Partial, 0, 0, 0, true},
      {"truncated", R"({"money":5,"figureDatas":[{"name":"A")", R::Unreadable, 0, 0, 0, true},
      {"not an object", R"([1,2,3])", R::Unreadable, 0, 0, 0, true},
      {"empty", "", R::Unreadable, 0, 0, 0, true},
      {"false voice", R"({"haveVoice":false})", R::Ok, 0, 0, 0, false},
      // A number beyond float (or even double) range fails only its own field.
      {"1e39 under an unknown key", R"({"money":5,"odd":1e39,"figureDatas":[{"name":"A","hat":[1e39]}]})", R::Ok, 5, 1, 0, true},
      {"1e400 under an unknown key", R"({"money":4,"odd":-1e400})", R::Ok, 4, 0, 0, true},
      {"1e39 under known keys", R"({"money":1e39,"haveVoice":false,"figureDatas":[{"name":"A","tossUpBestValue":1e39}]})",
       R::Partial, 0, 1, 0, false},
      {"1e400 under a known key", R"({"money":3,"figureDatas":[{"name":"A","tossUpBestValue":-1e400}]})", R::Partial, 3, 1, 0, true},
      {"a key named like a huge number", R"({"1e400":1,"money":2})", R::Ok, 2, 0, 0, true},
      // Values the game cannot use are held at the edge of their range.
      {"negative money", R"({"money":-5})", R::Partial, 0, 0, 0, true},
      {"negative best height", R"({"figureDatas":[{"name":"A","tossUpBestValue":-2}]})", R::Partial, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerStorageData d;
    std::string problem;
    EXPECT_EQ(PlayerStorageData::FromJson(c.text, d, &problem), c.result);
    EXPECT_EQ(d.money, c.money);
    // This must be an ASSERT because the next lines index the first figure. A failure leaves the
    // whole test, so the later cases do not run.
    ASSERT_EQ(d.figureDatas.size(), c.figures);
    if (c.figures) {
      EXPECT_EQ(d.figureDatas[0].tossUpBestValue, c.best);
    }
    EXPECT_EQ(d.haveVoice, c.haveVoice);
    // The problem text is filled exactly when the result is not Ok, so a caller may test either
    // one.
    EXPECT_EQ(problem.empty(), c.result == R::Ok);
    // Whatever was read saves and reads back to the same record.
    PlayerStorageData again;
    // Ok is expected even after a Partial or Unreadable read, because defaults and values held at
    // an edge are themselves valid. Money -5, for example, is held at 0, saved as 0 and read back
    // without complaint.
    EXPECT_EQ(PlayerStorageData::FromJson(d.ToJson(), again), R::Ok);
    EXPECT_EQ(again, d);
  }
}

TEST(PlayerRecord, StoredLevelsAndExperienceAreHeldInTheGamesRange) {
  PlayerStorageData d;
  std::string problem;
  // The -4 and -1 rise to 0, both 2147483647 values drop to kMaxStoredLevel, and 7 is inside the
  // range and stays. One held value is enough to make the whole read Partial.
  ASSERT_EQ(PlayerStorageData::FromJson(R"({"figureDatas":[{"name":"A","level":-4,"hideLevel":2147483647,)"
                                        R"("exp":-1,"itemIndex":2147483647,"gameLevelIndex":7}]})",
                                        d, &problem),
            PlayerStorageData::ReadResult::Partial);
  const FigureStorageData& f = d.figureDatas.at(0);
  EXPECT_EQ(f.level, 0);
  EXPECT_EQ(f.hideLevel, kMaxStoredLevel);
  EXPECT_EQ(f.exp, 0);
  EXPECT_EQ(f.itemIndex, kMaxStoredLevel);
  EXPECT_EQ(f.gameLevelIndex, 7);
  // The message gives the path with the list index and the value as stored, not the value it was
  // held at.
  EXPECT_NE(problem.find("figureDatas[0].level: -4 is outside"), std::string::npos) << problem;
  // The range is applied on reading, so code can still set INT_MAX directly. levelCount adds level
  // and hideLevel, and a plain int sum of these two would overflow, which is undefined in C++; the
  // result has to stop at INT_MAX.
  FigureStorageData extreme("B", INT_MAX);
  extreme.level = INT_MAX;
  EXPECT_EQ(extreme.levelCount(), INT_MAX) << "no overflow even for values set in memory";
}

TEST(PlayerRecord, FigureRecordsAreMatchedToTheRosterByName) {
  // Shows each record as name:exp, so one comparison checks both the order and that progress moved
  // along with its name.
  auto names = [](const std::vector<FigureStorageData>& list) {
    std::vector<std::string> out;
    for (const auto& f : list) out.push_back(f.name + ":" + std::to_string(f.exp));
    return out;
  };
  auto rec = [](const char* name, int exp) {
    FigureStorageData f(name, 0);
    f.exp = exp;
    return f;
  };
  const std::vector<FigureStorageData> roster = {FigureStorageData("Muscle", 0), FigureStorageData("Bao", 2)};
  std::vector<FigureStorageData> saved = {rec("Bao", 7), rec("Muscle", 5), rec("Bolt", 3)};
  std::string line = ReconcileFigureRecordsByName(saved, roster);
  EXPECT_EQ(names(saved), (std::vector<std::string>{"Muscle:5", "Bao:7", "Bolt:3"}));
  // Bolt is not in the roster either, but it stays at index 2, so the line leaves it out. Only
  // moves and new records are told.
  EXPECT_EQ(line, "moved to the roster's order: 'Muscle' 1 -> 0, 'Bao' 0 -> 1");
  // Reconciling again changes nothing and says nothing; a roster that lost Bao keeps its record behind.
  EXPECT_EQ(ReconcileFigureRecordsByName(saved, roster), "");
  // Neo takes index 1, which pushes Bao from 1 to 2 and Bolt from 2 to 3. Records without a roster
  // entry go behind the roster's and keep their order among themselves.
  line = ReconcileFigureRecordsByName(saved, {FigureStorageData("Muscle", 0), FigureStorageData("Neo", 1)});
  EXPECT_EQ(names(saved), (std::vector<std::string>{"Muscle:5", "Neo:0", "Bao:7", "Bolt:3"}));
  EXPECT_EQ(saved[1].hideLevel, 1) << "a fresh record takes the scene's hidden level";
  EXPECT_EQ(line, "new: 'Neo'; kept for figures not in this scene: 'Bao' 1 -> 2, 'Bolt' 2 -> 3");
  // ... and a later roster that brings Bao back finds its progress.
  ReconcileFigureRecordsByName(saved, roster);
  EXPECT_EQ(names(saved), (std::vector<std::string>{"Muscle:5", "Bao:7", "Neo:0", "Bolt:3"}));
}

TEST(PlayerRecord, IndexerByName) {
  PlayerStorageData d = SampleRecord();
  d.figureDatas.push_back(FigureStorageData("Muscle", 9));
  // Pointers are compared, not contents, to prove the indexer returns the record in the list and
  // not the duplicate at index 2. The address is taken after push_back, which may move the list's
  // storage.
  EXPECT_EQ(d["Muscle"], &d.figureDatas[0]) << "first match";
  EXPECT_EQ(d["Bolt"], nullptr);
  // Bao's level 0 plus hideLevel 2.
  EXPECT_EQ(d.figureDatas[1].levelCount(), 2);
}

// Runs the record's owner inside a real engine. GoogleTest builds a new fixture for every test, so
// each gets its own engine, and the tests count on finding no stored playerData at the start.
class RecordOwner : public ::testing::Test {
protected:
  void SetUp() override {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
  }
  PlayerStorageData_Ctrl* MakeOwner() {
    return GameObject::Create("GameManager")->AddComponent<PlayerStorageData_Ctrl>();
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(RecordOwner, NothingStoredGivesAFreshRecord) {
  PlayerStorageData_Ctrl* owner = MakeOwner();
  // The instance pointer is already set once the component is added, before LoadData runs.
  EXPECT_EQ(PlayerStorageData_Ctrl::instance, owner);
  owner->LoadData();
  EXPECT_EQ(owner->playerData, PlayerStorageData{});
  // Nothing stored is not the same as damaged, so no backup key may appear.
  EXPECT_FALSE(PlayerPrefs::HasKey("playerData.unreadable"));
  EXPECT_EQ(owner->currentFigureData(), nullptr);
  EXPECT_EQ(owner->GetFigureData(-1), nullptr);
  // With no current figure the force falls back to that of level 0 instead of failing.
  EXPECT_EQ(owner->currentFigureForce(), owner->GetForceByLevel(0));
}

TEST_F(RecordOwner, AStoredRecordIsLoaded) {
  PlayerPrefs::SetString("playerData", SampleRecord().ToJson());
  PlayerStorageData_Ctrl* owner = MakeOwner();
  owner->LoadData();
  EXPECT_EQ(owner->playerData, SampleRecord());
  owner->currentFigureIndex = 0;
  EXPECT_EQ(owner->currentFigureData()->name, "Muscle");
  // Muscle has level 2 but itemIndex 3, so the expected 3 shows that the held item decides the
  // force. Bao's itemIndex 0 gives level 0 below, despite its hideLevel 2.
  EXPECT_EQ(owner->currentFigureForce(), owner->GetForceByLevel(3)) << "force of the held item's level";
  EXPECT_EQ(owner->FigureGetMaxForce(1), owner->GetForceByLevel(0));
}

TEST_F(RecordOwner, AnUnreadableTextIsKeptBesideTheFreshRecord) {
  // The closing brackets are cut off, so the text cannot be parsed and even the complete money
  // value is not used.
  const std::string damaged = R"({"money":900,"figureDatas":[{"name":"Muscle","level":4)";
  PlayerPrefs::SetString("playerData", damaged);
  PlayerStorageData_Ctrl* owner = MakeOwner();
  owner->LoadData();
  EXPECT_EQ(owner->playerData, PlayerStorageData{});
  EXPECT_EQ(PlayerPrefs::GetString("playerData.unreadable"), damaged);
  EXPECT_TRUE(engine->log().Contains("playerData.unreadable"));

  // This save replaces the damaged text under playerData with a fresh record, so from here on the
  // copy under the other key is the only one left. The write itself happens during Frame.
  owner->SaveData();
  engine->Frame();
  EXPECT_EQ(PlayerPrefs::GetString("playerData"), PlayerStorageData{}.ToJson());
  EXPECT_EQ(PlayerPrefs::GetString("playerData.unreadable"), damaged) << "the next save destroys nothing";
}

TEST_F(RecordOwner, AValueOutOfRangeOrOfTheWrongKindIsToldInOneTrueLine) {
  struct Case {
    const char* stored;
    const char* says;      // what became of the value
    const char* notSaid;   // what did not happen to it
  } cases[] = {
      {R"({"figureDatas":[{"name":"Muscle","hideLevel":123456789}]})", "read as 100000", "keeps its default"},
      {R"({"figureDatas":[{"name":"Muscle","hideLevel":"high"}]})", "wrong kind of value, it keeps its default", "read as"},
  };
  PlayerStorageData_Ctrl* owner = MakeOwner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetString("playerData", c.stored);
    // The log keeps growing across cases, so the search starts at the lines this load adds.
    const size_t before = engine->log().lines().size();
    owner->LoadData();
    int lines = 0;
    std::string line;
    for (size_t i = before; i < engine->log().lines().size(); ++i)
      if (engine->log().lines()[i].find("hideLevel") != std::string::npos) ++lines, line = engine->log().lines()[i];
    // Exactly one line may name the field: a value that was held at the edge must not also be
    // reported as keeping its default, nor the other way round.
    EXPECT_EQ(lines, 1);
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(line.find(c.notSaid), std::string::npos) << line;
  }
}

TEST_F(RecordOwner, SaveRequestsMakeOneWriteAfterTheFrame) {
  PlayerStorageData_Ctrl* owner = MakeOwner();
  owner->LoadData();
  owner->playerData.money = 10;
  owner->SaveData();
  owner->playerData.money = 20;
  owner->SaveData();
  EXPECT_FALSE(PlayerPrefs::HasKey("playerData")) << "a request only raises the flag";
  EXPECT_TRUE(owner->saveRequested());
  engine->Frame();
  // Two requests before the frame end in one write, made from the record as it stands then: 20,
  // not the 10 of the first request.
  EXPECT_EQ(owner->writeCount(), 1);
  EXPECT_FALSE(owner->saveRequested());
  PlayerStorageData stored;
  ASSERT_EQ(PlayerStorageData::FromJson(PlayerPrefs::GetString("playerData"), stored),
            PlayerStorageData::ReadResult::Ok);
  EXPECT_EQ(stored.money, 20) << "the record as it was after the frame's updates";

  // A change without a request is not written; the next request writes it.
  owner->playerData.money = 30;
  engine->RunFrames(3);
  EXPECT_EQ(owner->writeCount(), 1);
  owner->SaveData();
  engine->Frame();
  EXPECT_EQ(owner->writeCount(), 2);
  ASSERT_EQ(PlayerStorageData::FromJson(PlayerPrefs::GetString("playerData"), stored),
            PlayerStorageData::ReadResult::Ok);
  EXPECT_EQ(stored.money, 30);

  // Deleting every preference key leaves the record in memory; the next save writes it back.
  PlayerPrefs::DeleteAll();
  // The record still holds 30, the same as at the last write. Skipping the write because nothing
  // changed would leave the key missing here.
  owner->SaveData();
  engine->Frame();
  EXPECT_TRUE(PlayerPrefs::HasKey("playerData"));
}

}  // namespace
