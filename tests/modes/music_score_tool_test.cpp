// The score tool run as a program: decode prints the stored JSON exactly, encode writes an envelope the
// game reads, and every kind of bad input gives one line on stderr and exit status 1.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "modes/rhythm/MusicScoreData.h"
#include "util/EncryptedText.h"

namespace fs = std::filesystem;

namespace {

// Every test gets an empty scratch folder and runs the real program through the shell. Run leaves
// the exit status as its result and both streams in out and err, so a test compares exactly what a
// user of the command line would see.
class ScoreTool : public ::testing::Test {
protected:
  void SetUp() override {
    // The link names the running test binary, so the tool is found next to it whatever the working
    // directory is.
    tool = fs::read_symlink("/proc/self/exe").parent_path() / "hoist-score";
    // A skip here still leads to TearDown, with dir not yet set; that is why TearDown tests for an
    // empty path before removing.
    if (!fs::exists(tool)) GTEST_SKIP() << "hoist-score is not built beside the tests";
    // The process id keeps test runs going on at the same time apart. Tests within one process
    // share the name, so leftovers are cleared first.
    dir = fs::temp_directory_path() / ("hoist_score_tool_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // This reaches only the test process, for its own Parse and Encode calls. The tool runs as a
    // separate process and does not see it.
    CipherSettings::Use({"kvq", "rq3vn8kt", "5h2c9w4m"});
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Runs the tool; returns its exit status and fills out / err.
  int Run(const std::string& args) {
    // Only the tool and the two redirections are quoted here; callers quote the paths inside args.
    // Each run truncates both files, so nothing carries over from the one before.
    const std::string cmd = "'" + tool.string() + "' " + args + " >'" + (dir / "out").string() + "' 2>'" +
                            (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    out = Read(dir / "out");
    err = Read(dir / "err");
    // The value from system is a wait status, not the exit code. A tool killed by a signal gives
    // -1 or the shell's 128 + signal number, so a crash never passes for an expected 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is handed to the tool.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }

  fs::path tool, dir;
  std::string out, err;
};

TEST_F(ScoreTool, EncodeStoresTheGamesCompactFormAndDecodeGivesItBack) {
  // Written with spaces and out of order on purpose: the file holds the form the game writes.
  const std::string written = R"({"clipScoreDatas": [ {"datas":[1,0], "name":"a.wav","id":"x","timeInterval":0.5, "extra": 1} ]})";
  const std::string json = R"({"clipScoreDatas":[{"name":"a.wav","id":"x","timeInterval":0.5,"datas":[1,0]}]})";
  fs::path in = Write("in.json", written);
  fs::path file = dir / "MusicScoreData";
  ASSERT_EQ(Run("encode '" + in.string() + "' '" + file.string() + "'"), 0) << err;
  // The game's own reader checks the file before the tool decodes it; a tool that agreed only with
  // itself would fail here.
  auto parsed = MusicScoreFile::Parse(Read(file), "test");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Item(0)->name, "a.wav");
  ASSERT_EQ(Run("decode '" + file.string() + "'"), 0) << err;
  EXPECT_EQ(out, json);
  ASSERT_EQ(Run("decode '" + file.string() + "' --pretty"), 0) << err;
  EXPECT_EQ(out, EncryptedText::FormatJson(json) + "\n");
}

TEST_F(ScoreTool, BadInputIsOneLineOnStderrAndStatusOne) {
  // The same envelope read with another key.
  fs::create_directories(dir / "other" / "settings");
  // Only the key differs from the fixture's settings, so the prefix still matches and the failure
  // has to come from decryption.
  Write("other/settings/cipher.json", R"({"scoreFilePrefix": "kvq", "scoreFileKey": "zz9zz9zz", "fixedIv": "5h2c9w4m"})");
  fs::path good = Write("good", *MusicScoreFile::Encode(R"({"clipScoreDatas":[]})"));
  struct Case {
    const char* what;
    std::string args;
  };
  // Every encode case has its own output name, so a file left behind points to its case. The cell
  // 4294967296 is 2^32, which would become 0 if cut to 32 bits, and 1.5 would become 1.
  const Case cases[] = {
      {"unreadable file", "decode '" + (dir / "missing").string() + "'"},
      {"not an envelope", "decode '" + Write("plain", R"({"clipScoreDatas":[]})").string() + "'"},
      {"bad Base64", "decode '" + Write("b64", "kvq!!not base64!!").string() + "'"},
      {"truncated cipher text", "decode '" + Write("short", "kvqEbuto5EbonpNmXpMXKISC").string() + "'"},
      {"wrong key", "decode '" + good.string() + "' --assets '" + (dir / "other").string() + "'"},
      {"folder missing", "encode '" + Write("ok.json", R"({"clipScoreDatas":[]})").string() + "' '" +
                             (dir / "no" / "such" / "out").string() + "'"},
      // Scores the game's reader refuses are not written.
      {"not JSON", "encode '" + good.string() + "' '" + (dir / "o1").string() + "'"},
      {"a list", "encode '" + Write("e1", "[1,2,3]").string() + "' '" + (dir / "o2").string() + "'"},
      {"scores that are a word", "encode '" + Write("e2", R"({"clipScoreDatas":"none"})").string() + "' '" + (dir / "o3").string() + "'"},
      {"a cell of 1.5", "encode '" + Write("e3", R"({"clipScoreDatas":[{"name":"a","datas":[1.5]}]})").string() + "' '" + (dir / "o4").string() + "'"},
      {"a name that is a number", "encode '" + Write("e4", R"({"clipScoreDatas":[{"name":7}]})").string() + "' '" + (dir / "o5").string() + "'"},
      {"a cell beyond int", "encode '" + Write("e5", R"({"clipScoreDatas":[{"name":"a","datas":[4294967296]}]})").string() + "' '" + (dir / "o6").string() + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.args), 1);
    EXPECT_EQ(out, "");
    // This must stop the test: with err empty, size() - 1 wraps to npos, which is also what find
    // returns, and the next check would pass.
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
  for (const char* o : {"o1", "o2", "o3", "o4", "o5", "o6"}) EXPECT_FALSE(fs::exists(dir / o)) << o << " was written";
}

TEST_F(ScoreTool, ANumberBeyondTheGamesRangeIsCalledOutOfRangeWithItsPlace) {
  // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the text is valid JSON and
  // only the range is at fault.
  fs::path in = Write("huge.json", R"({"clipScoreDatas":[{"name":"a.ogg","id":"x","timeInterval":1e39,"datas":[1]}]})");
  EXPECT_EQ(Run("encode '" + in.string() + "' '" + (dir / "huge_out").string() + "'"), 1);
  EXPECT_NE(err.find("/clipScoreDatas/0/timeInterval: the number 1e+39 is out of range"), std::string::npos) << err;
  EXPECT_EQ(err.find("not JSON"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "huge_out"));
}

TEST_F(ScoreTool, AnExistingScoreFileIsReplacedOnlyWhenAskedFor) {
  fs::path in = Write("in.json", R"({"clipScoreDatas":[{"name":"b.ogg","id":"y","timeInterval":0.5,"datas":[0,1]}]})");
  // The old content need not be a readable envelope; it only has to exist and be recognisable if
  // the refused run changed it.
  fs::path file = Write("MusicScoreData", "kvq-the-shipped-score");
  EXPECT_EQ(Run("encode '" + in.string() + "' '" + file.string() + "'"), 1);
  EXPECT_NE(err.find("--replace"), std::string::npos) << err;
  EXPECT_EQ(Read(file), "kvq-the-shipped-score");
  ASSERT_EQ(Run("encode '" + in.string() + "' '" + file.string() + "' --replace"), 0) << err;
  auto parsed = MusicScoreFile::Parse(Read(file), "test");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Item(0)->name, "b.ogg");
}

}  // namespace
