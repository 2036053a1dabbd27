// The host `hoist` run in-process: its command line (bad values exit 2), scene errors (exit 3), the state
// dump, and replays: the same replay twice gives the same final state, and so does a recording of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Host.h"
#include "engine/core/Json.h"
#include "engine/core/Reflect.h"

namespace fs = std::filesystem;

namespace {

// The process id and a per-process counter make the name, so two folders alive in one test, or in
// two test processes at once, never collide.
struct TempDir {
  fs::path path;
  TempDir() {
    static int n = 0;
    path = fs::temp_directory_path() / ("hoist_host_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    // An earlier process may have had the same id and left its folder behind, so clear it before
    // creating an empty one.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to a host run.
    std::ofstream(path / name, std::ios::binary) << text;
    return (path / name).string();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Gives a string rather than a path so that the result fits straight into an argument list.
  // Nothing is created: the named file may be absent, which the error cases rely on.
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Plays along with what the input and the random numbers give it, and reports it in the state dump.
class HostProbe : public Component {
  HOIST_COMPONENT(HostProbe)
public:
  // No field is read from the scene, so each run starts from the defaults below.
  template <class V> void Reflect(V&) {}
  void Awake() override {
    // The callback captures this probe and reads its fields when the state is dumped, so it
    // reports the totals at that moment, not those at Awake. The probe must still be alive then.
    Engine::Current()->SetStateProvider([this](Json& j) {
      j["gameState"] = "probing";
      j["roundIndex"] = taps;
      j["probe"] = {{"taps", taps}, {"mix", mix}, {"keys", keys}, {"lastX", lastX}, {"lastY", lastY},
                    {"draws", draws}};
    });
  }
  void Update() override {
    // Folds one draw per update into a running value that depends on the order of the draws: from
    // 0, draws 5 then 7 give 5 * 31 + 7 = 162, while 7 then 5 give 222. One draw too many, missing
    // or changed therefore shows up in the final state. The product may wrap at 32 bits before the
    // modulo, which is well defined for unsigned values.
    mix = (mix * 31u + static_cast<uint32_t>(Random::Range(0, 1000))) % 1000000007u;
    ++draws;
    if (Input::GetMouseButtonDown(0)) {
      ++taps;
      lastX = Input::mousePosition().x;
      lastY = Input::mousePosition().y;
      // Leaves a trace in the data folder too, so replays can be compared by their saved
      // preferences as well as by their dumps.
      PlayerPrefs::SetString("taps", std::to_string(taps));
    }
    // Every key that went down this frame is appended in order with a separator, so the final
    // string shows both which keys arrived and in what sequence.
    for (const auto& k : Engine::Current()->input().keysDown) keys += k + ";";
    if (Input::GetKeyDown("Q")) Application::Quit();
  }
  int taps = 0, draws = 0;
  uint32_t mix = 0;
  float lastX = -1, lastY = -1;
  std::string keys;
};
// The test scene names this type as text, and a scene that names an unknown type fails to load.
HOIST_REGISTER_COMPONENT(HostProbe)

const char* kProbeScene = R"({ "format": "hoist-scene 1",
  "objects": [ { "name": "Probe", "components": [ { "type": "HostProbe" } ] } ] })";

// The code stays -1 until a run sets it, so an unset result cannot pass for exit code 0.
struct HostRunResult {
  int code = -1;
  std::string err, out;
};

// Runs the host the way a command line would, but in this process. Arguments that do not parse
// never reach RunHost; their message goes into err, where the captured stderr is added, so a test
// searches one string whichever stage failed.
HostRunResult Host(std::vector<std::string> args) {
  HostRunResult r;
  hoist::HostOptions o;
  std::string error;
  // Both captures begin before parsing and are collected after the if, on either branch, because
  // gtest allows only one active capture per stream.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  if (!hoist::ParseHostOptions(args, o, error)) {
    r.code = hoist::kExitBadArguments;
    r.err = error;
  } else {
    o.logToStderr = false;
    r.code = hoist::RunHost(o);
  }
  r.out = testing::internal::GetCapturedStdout();
  r.err += testing::internal::GetCapturedStderr();
  return r;
}

Json ReadJson(const std::string& text) {
  Json j;
  std::string err;
  // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions returning
  // void. After a failed parse the caller still gets a value back.
  EXPECT_TRUE(hoist::ParseJson(text, j, err)) << err << "\n" << text;
  return j;
}

TEST(HostArgs, BadValuesExitTwoWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Several rows sit just outside a limit. 4294967296 is 2^32, one more than a 32-bit seed holds.
  // Safe areas of 400 and 300 take 700 of 1920 pixels, over the third, which is 640. Mode names
  // must match exactly, so a trailing space or another letter case is refused.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"scene.json"}, "unexpected argument"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "1e3"}, "--frames"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--frames="}, "--frames"},
      {{"--dt", "0"}, "--dt"},
      {{"--dt", "-0.5"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},
      {{"--dt", "inf"}, "--dt"},
      {{"--dt", "2"}, "--dt"},
      {{"--dt", "1e-300"}, "--dt"},
      {{"--dt", "0.01s"}, "--dt"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--platform", "tv"}, "player, phone or editor"},
      {{"--lang", "fr"}, "zh, en or th"},
      {{"--autoplay", "great"}, "good, perfect or miss"},
      {{"--ads", "maybe"}, "fill, nofill or close-early"},
      {{"--mode", "Rhythm"}, "AutoArrow, Arrow, Rhythm_0 or WheelSurf"},
      {{"--mode", "WheelSurf "}, "AutoArrow, Arrow, Rhythm_0 or WheelSurf"},
      {{"--mode", "autoarrow"}, "AutoArrow, Arrow, Rhythm_0 or WheelSurf"},
      {{"--mode"}, "--mode needs a value"},
      {{"--window", "540"}, "WIDTHxHEIGHT"},
      {{"--window", "0x0"}, "WIDTHxHEIGHT"},
      {{"--window", "540x960x3"}, "WIDTHxHEIGHT"},
      {{"--window", "99999x960"}, "WIDTHxHEIGHT"},
      {{"--safe-area", "132"}, "TOP,BOTTOM"},
      {{"--safe-area", "-1,0"}, "TOP,BOTTOM"},
      {{"--safe-area", "10,x"}, "TOP,BOTTOM"},
      {{"--screen", "1080x1920", "--safe-area", "400,300"}, "more than a third"},
      {{"--headless=yes"}, "takes no value"},
      {{"--scene", ""}, "--scene"},
      {{"--record", "same.replay", "--replay", "same.replay"}, "same file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    testing::internal::CaptureStderr();
    // This overload takes the raw arguments and does its own parsing and printing, so the message
    // is looked for in stderr instead of an error string.
    int code = hoist::RunHost(c.args);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, hoist::kExitBadArguments);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST(HostArgs, EveryOptionLands) {
  hoist::HostOptions o;
  std::string err;
  // Covers both spellings of a value, joined as in --dt=0.02 and as a separate argument, and the
  // largest seed that fits, 2^32 - 1.
  ASSERT_TRUE(hoist::ParseHostOptions(
      {"--headless", "--frames", "12", "--dt=0.02", "--seed", "4294967295", "--scene", "scenes/x.json", "--assets",
       "/a", "--data-dir", "/d", "--record", "r.replay", "--replay", "p.replay", "--dump-state", "-", "--platform",
       "phone", "--lang", "th", "--dev", "--autoplay", "perfect", "--mode", "Rhythm_0", "--ads", "close-early", "--window", "720x1280", "--safe-area", "132,102",
       "--fullscreen", "--screenshot", "s.png", "--timing"},
      o, err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.safeAreaTop, 132);
  EXPECT_EQ(o.safeAreaBottom, 102);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.dt, 0.02);
  EXPECT_TRUE(o.dtGiven);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.scene, "scenes/x.json");
  EXPECT_EQ(o.assetsDir, "/a");
  EXPECT_EQ(o.dataDir, "/d");
  EXPECT_EQ(o.recordFile, "r.replay");
  EXPECT_EQ(o.replayFile, "p.replay");
  EXPECT_EQ(o.dumpStateFile, "-");
  EXPECT_EQ(o.platform, PlatformKind::Phone);
  EXPECT_EQ(o.language, SystemLanguage::Thai);
  EXPECT_TRUE(o.dev);
  EXPECT_EQ(o.autoplay, "perfect");
  EXPECT_EQ(o.mode, "Rhythm_0");
  EXPECT_EQ(o.ads, "close-early");
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.screenshotFile, "s.png");
  EXPECT_TRUE(o.reportFirstPresent);

  // Help goes through the whole host: it must parse, print to stdout and exit with 0 without any
  // other option.
  HostRunResult help = Host({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* opt : {"--headless", "--frames", "--dt", "--seed", "--scene", "--assets", "--data-dir", "--record",
                          "--replay", "--dump-state", "--platform", "--lang", "--dev", "--autoplay", "--mode",
                          "--ads", "--window", "--fullscreen", "--screenshot", "--timing"})
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
}

TEST(HostRun, SceneAndFileErrorsExitWithAMessage) {
  TempDir d;
  std::string broken = d.Write("broken.json", "{ \"format\": \"hoist-scene 1\", \"objects\": [ {\"name\": } ] }");
  std::string unknown = d.Write("unknown.json",
                                R"({ "format": "hoist-scene 1", "objects": [ { "name": "A", "components": [ { "type": "NoSuchThing" } ] } ] })");
  std::string badReplay = d.Write("bad.replay", "hoist-replay 1\n0.5 dwon 1 1\n");
  std::string scene = d.Write("probe.json", kProbeScene);
  fs::create_directories(d / "no_scenes");  // an assets folder without the game's scene
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // Code 3 is for a scene that cannot be found or loaded; code 2 is for a replay, recording or
  // assets path given on the command line that cannot be used. The last row passes no --scene, so
  // the host looks for the game's own scene in the assets folder.
  const Case cases[] = {
      {{"--scene", d / "missing.json"}, 3, "missing.json"},
      {{"--scene", broken}, 3, "broken.json"},
      {{"--scene", unknown}, 3, "NoSuchThing"},
      {{"--scene", scene, "--replay", d / "none.replay"}, 2, "none.replay"},
      {{"--scene", scene, "--replay", badReplay}, 2, "bad.replay: line 2: unknown event \"dwon\""},
      {{"--scene", scene, "--replay", d.path.string()}, 2, "--replay"},
      {{"--scene", scene, "--record", d / "no/such/folder.replay"}, 2, "--record"},
      {{"--scene", scene, "--assets", d / "nowhere"}, 2, "--assets"},
      {{"--assets", d / "no_scenes"}, 3, "no scene: the assets have no scenes/game.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", d / "data"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    HostRunResult r = Host(args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(HostRun, DumpStateHasTheAgreedFields) {
  TempDir d;
  // The only object has no components, so nothing installs a state provider and the game's fields
  // have to come out as null.
  std::string empty = d.Write("empty.json", R"({ "format": "hoist-scene 1", "objects": [ { "name": "Nothing" } ] })");
  HostRunResult r = Host({"--headless", "--frames", "7", "--seed", "5", "--scene", empty, "--data-dir", d / "data",
                "--dump-state", "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  Json j = ReadJson(r.out);
  EXPECT_EQ(j["frame"], 7);
  EXPECT_NEAR(j["time"].get<double>(), 7 * 0.0125, 1e-6);
  for (const char* k : {"gameState", "currentMode", "roundIndex", "playerData"}) {
    // The presence check must come first: operator[] on a non-const Json inserts a null for a
    // missing key, and the null check would then pass for a field that was never dumped.
    ASSERT_TRUE(j.contains(k)) << k;
    EXPECT_TRUE(j[k].is_null()) << k;
  }
  ASSERT_TRUE(j["log"].is_array());
  EXPECT_NE(j["log"].dump().find("seed 5"), std::string::npos);

  // Zero frames is a valid count: the run ends at once but still writes its dump, this time to a
  // file instead of stdout.
  HostRunResult none = Host({"--headless", "--frames", "0", "--scene", empty, "--data-dir", d / "data", "--dump-state",
                   d / "zero.json"});
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(ReadJson(d.Read("zero.json"))["frame"], 0);
}

TEST(HostRun, EngineDumpKeepsTheLast200LogLinesAndTheProvidersFields) {
  EngineConfig cfg;
  cfg.logToStderr = false;
  cfg.frameSeconds = -1;  // not a frame time: the headless default stands
  Engine engine(std::move(cfg));
  for (int i = 0; i < 250; ++i) Debug::Log("line " + std::to_string(i));
  Debug::LogError("日志 last");
  // Sets only two of the fields, so the test can see that the one left out, gameState, is still
  // dumped as null.
  engine.SetStateProvider([](Json& j) {
    j["currentMode"] = "AutoArrow";
    j["roundIndex"] = 2;
  });
  engine.Frame();
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.0125f);
  Json j = engine.DumpState();
  ASSERT_EQ(j["log"].size(), 200u);
  EXPECT_EQ(j["log"][0], "line 51");
  EXPECT_EQ(j["log"][199], "error: 日志 last");
  EXPECT_EQ(j["currentMode"], "AutoArrow");
  EXPECT_EQ(j["roundIndex"], 2);
  EXPECT_TRUE(j["gameState"].is_null());
  EXPECT_EQ(j["frame"], 1);
}

// Three presses, one of them pressed and released at the same instant, plus a key name containing
// a space. At 0.0125 s a frame, the release at 0.7625 s falls one frame after its press at 0.75 s.
const char* kReplay =
    "hoist-replay 1\n"
    "seed 1234\n"
    "dt 0.0125\n"
    "0.1 down 100 1800\n"
    "0.1 up 100 1800\n"
    "0.3 down 540 960\n"
    "0.35 move 600 900\n"
    "0.4 up 600 900\n"
    "0.5 key F1\n"
    "0.5 key Keypad +\n"
    "0.75 down 1000 100\n"
    "0.7625 up 1000 100\n"
    "1.5 quit\n";

TEST(HostRun, SameReplayTwiceGivesTheSameFinalState) {
  TempDir d;
  std::string scene = d.Write("probe.json", kProbeScene);
  std::string replay = d.Write("run.replay", kReplay);
  // Each run gets its own data folder, so preferences saved by one cannot feed into the next. No
  // --frames is passed: the quit event ends the run.
  auto run = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--scene", scene, "--data-dir", d / (name + "_data"),
                                     "--dump-state", d / (name + ".json")};
    args.insert(args.end(), extra.begin(), extra.end());
    HostRunResult r = Host(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return ReadJson(d.Read(name + ".json"));
  };
  // This run plays the replay and records itself at once. It has to come before run c, which plays
  // that recording.
  Json a = run("a", {"--replay", replay, "--record", d / "again.replay"});
  Json b = run("b", {"--replay", replay});
  Json c = run("c", {"--replay", d / "again.replay"});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c) << d.Read("again.replay");
  // It ran until the quit at 1.5 s: the frame starting at 1.5 s is frame 121.
  EXPECT_EQ(a["frame"], 121);
  EXPECT_EQ(a["seed"], 1234);
  EXPECT_EQ(a["probe"]["taps"], 3);
  EXPECT_EQ(a["probe"]["keys"], "F1;Keypad +;");
  EXPECT_FLOAT_EQ(a["probe"]["lastX"].get<float>(), 1000);
  // The last press is at y = 100 from the top of a 1920-pixel screen, so the probe sees 1920 - 100
  // = 1820.
  EXPECT_FLOAT_EQ(a["probe"]["lastY"].get<float>(), 1820);  // bottom-left origin
  EXPECT_EQ(d.Read("a_data/prefs.json"), d.Read("b_data/prefs.json"));

  // Another seed gives another game; the command line's seed wins over the file's.
  Json other = run("d", {"--replay", replay, "--seed", "99"});
  EXPECT_EQ(other["seed"], 99);
  // Both runs see the same events, so the difference in mix comes from the random draws.
  EXPECT_NE(other["probe"]["mix"], a["probe"]["mix"]);
}

TEST(HostRun, RecordingARunWithoutAReplayStopsAtTheSameFrame) {
  TempDir d;
  std::string scene = d.Write("probe.json", kProbeScene);
  HostRunResult first = Host({"--headless", "--frames", "40", "--scene", scene, "--data-dir", d / "d1", "--record",
                    d / "rec.replay", "--dump-state", d / "first.json"});
  ASSERT_EQ(first.code, 0) << first.err;
  // Gets neither a frame count nor a seed: the recording alone has to supply what makes this run
  // match the first, including where it stops.
  HostRunResult again = Host({"--headless", "--scene", scene, "--data-dir", d / "d2", "--replay", d / "rec.replay",
                    "--dump-state", d / "again.json"});
  ASSERT_EQ(again.code, 0) << again.err;
  Json a = ReadJson(d.Read("first.json")), b = ReadJson(d.Read("again.json"));
  EXPECT_EQ(a["frame"], 40);
  EXPECT_EQ(a, b) << d.Read("rec.replay");
}

TEST(HostRun, DefaultDataFolder) {
  TempDir d;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate the strings getenv returned. After this
  // the old pointers serve only to tell whether a variable was set.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  ::setenv("XDG_DATA_HOME", (d / "xdg").c_str(), 1);
  EXPECT_EQ(hoist::DefaultDataDir(), fs::path(d / "xdg") / "hoist");
  EXPECT_TRUE(fs::is_directory(fs::path(d / "xdg") / "hoist"));
  ::setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
  ::setenv("HOME", (d / "home").c_str(), 1);
  EXPECT_EQ(hoist::DefaultDataDir(), fs::path(d / "home") / ".local/share/hoist");
  // A variable that was not set is removed again rather than left empty, so later tests in this
  // process see the environment they would have had. The checks above are EXPECTs, so a failed one
  // still reaches this restore.
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
  else ::unsetenv("HOME");
}

TEST(HostRun, GameSceneReplaysTheSameTwice) {
  Engine probe;
  // Stops here when the assets lack the scene, since both runs below pass no --scene and depend on
  // finding it.
  ASSERT_TRUE(probe.resources().Resolve("scenes/game.json")) << "the game scene is not in the assets";
  TempDir d;
  std::string replay = d.Write("run.replay", kReplay);
  auto run = [&](const std::string& name) {
    HostRunResult r = Host({"--headless", "--replay", replay, "--data-dir", d / (name + "_data"), "--dump-state",
                  d / (name + ".json")});
    EXPECT_EQ(r.code, 0) << r.err;
    return ReadJson(d.Read(name + ".json"));
  };
  // The audio device is one per process and says once which one it chose: that line is not game state.
  auto withoutDeviceLine = [](Json j) {
    Json log = Json::array();
    // Keeps every log line that does not start with "audio:", in order, so the rest of the log is
    // still compared between the two runs.
    for (const auto& l : j["log"])
      if (l.get<std::string>().rfind("audio:", 0) != 0) log.push_back(l);
    j["log"] = log;
    return j;
  };
  Json a = withoutDeviceLine(run("a")), b = withoutDeviceLine(run("b"));
  EXPECT_EQ(a, b);
  // The quit at 1.5 s comes after 1.5 / 0.0125 = 120 whole frames, so the game scene stops on
  // frame 121 just as the probe scene does.
  EXPECT_EQ(a["frame"], 121);
}

}  // namespace
