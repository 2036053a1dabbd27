/*
 * Turns command-line arguments into a checked HostOptions, then runs one whole session of the game
 * from it and returns an exit code. The RunHost that takes arguments parses them and hands the
 * result to the RunHost that takes options, which settles what is still open (seed, data folder,
 * values from a replay), picks a backend and builds the engine around it. The order matters: the
 * replay is read before the seed is settled, and the recorder and replay are attached before the
 * scene loads. A failure before the first frame ends the run at once, while a failure in the exit
 * steps after the frames only changes the code returned.
 */
#include "engine/core/Host.h"

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebHost.h"
#endif

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/NumberText.h"
#include "engine/core/Replay.h"

namespace fs = std::filesystem;

namespace hoist {

namespace {

// 64 MiB (67108864 bytes), compared with the file's size before any of it is loaded into memory.
constexpr uintmax_t kMaxReplayBytes = 64u << 20;

// Accepts a decimal whole number within [lo, hi], both ends included. `out` is written only on
// success, so a caller's value survives a failure.
bool ParseInt(std::string_view s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  // The end pointer must reach the end of the text, or "12x" would pass as 12. from_chars skips no
  // blanks and takes no plus sign, so " 5" and "+5" fail as well, and a number too large for long
  // long comes back as an error code.
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseSeconds(std::string_view s, double& out) {
  if (s.empty()) return false;
  double v = 0;
  // The finite test keeps out infinity and NaN. NaN matters most: it compares false with both
  // range bounds, so the caller's range check alone would let it through.
  if (!ParseFloating(s, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Reads a whole file in binary, refusing one above `limit` bytes. On failure `error` starts with
// the path, and the caller adds the option's name in front.
bool ReadFile(const fs::path& p, uintmax_t limit, std::string& out, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) {
    error = p.string() + ": no such file";
    return false;
  }
  uintmax_t size = fs::file_size(p, ec);
  // file_size reports failure through `ec`, so `ec` decides which of the two messages is right;
  // the size means nothing in that case.
  if (ec || size > limit) {
    error = p.string() + (ec ? ": cannot be read" : ": too large to be a replay file");
    return false;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    error = p.string() + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::string Shortest(double v) { return FormatShortest(v); }

}  // namespace

// The defaults and ranges in this text are typed by hand. A change to a default in HostOptions, or
// to a check in ParseHostOptions, needs the same change here.
std::string HostUsage() {
  return R"(usage: hoist [OPTIONS]

Runs the game. Options:
  --help                   show this text
  --headless               no window; a fixed frame time (runs until quit, --frames or the replay's end)
  --frames N               stop after N frames
  --dt SECONDS             fixed frame time of a headless run (default 0.0125, 80 per second)
  --seed N                 random seed, 0 to 4294967295 (default: from the replay, else from the clock)
  --scene PATH             scene to load, a resource path or a file (default scenes/game.json)
  --assets DIR             the resources folder (default: the build's assets folder)
  --data-dir DIR           where the preference store lives (default $XDG_DATA_HOME/hoist
                           or ~/.local/share/hoist)
  --record FILE            write this run's input as a replay file
  --replay FILE            play a replay file's input back (its seed, dt and mode apply unless given)
  --dump-state FILE        write the game's state as JSON at exit ("-" for stdout)
  --platform KIND          player, phone or editor (default player)
  --lang LANG              system language: zh, en or th (default: from the locale)
  --dev                    development aids on
  --autoplay HOW           a bot plays the tap modes: good, perfect or miss
  --mode NAME              at the first menu, start the mode NAME as the menu's mode row does:
                           AutoArrow, Arrow, Rhythm_0 or WheelSurf
  --ads HOW                how the stand-in advert service answers: fill, nofill or close-early
  --window WxH             window size in pixels (default 540x960)
  --screen WxH             the phone screen the game lays itself out for (default 1080x1920;
                           1080x2340 is a tall phone, 1080x1440 a short one)
  --safe-area TOP,BOTTOM   the screen's safe-area insets in its pixels (a notch at the top, a home bar
                           at the bottom); controls and texts keep out of them (default 0,0)
  --fullscreen             start in fullscreen
  --screenshot FILE        write a PNG of the last frame at exit (needs the window backend)
  --timing                 print when the first frame was presented (start-up benchmarks)

Exit codes: 0 done, 2 bad arguments, 3 scene or asset error.
)";
}

// Fills a local copy and moves it to `out` only at the end, so bad arguments leave `out` as it
// was. An option given twice keeps its last value. Checks that involve two options wait until
// after the loop, because the options may come in either order.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
  HostOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      // Splits at the first '=' only: "--record=a=b" gives the name "--record" and the value
      // "a=b".
      size_t eq = name.find('=');
      if (eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
      }
    } else {
      error = "unexpected argument \"" + name + "\" (options start with --; see --help)";
      return false;
    }
    // For options without a value. Even "--headless=" is refused, since an inline value that is
    // empty still counts as given.
    auto flag = [&]() {
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
      return true;
    };
    std::string value;
    // Puts the option's value in `value`: the inline one if there is one, else the next argument.
    // Advancing `i` makes the loop skip that argument, so a branch must call this just once.
    auto take = [&]() {
      if (inlineValue) {
        value = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // Always returns false, so a branch can set the message and leave in one statement. It quotes
    // `value`, so it belongs after take().
    auto bad = [&](const std::string& what) {
      error = name + ": \"" + value + "\" is not " + what;
      return false;
    };
    // Generic because some of the fields are filesystem paths and others are strings. An empty
    // name is refused because RunHost reads an empty field as "option not given".
    auto path = [&](auto& field) {
      if (!take()) return false;
      if (value.empty()) return bad("a file or folder name");
      if (value.find('\0') != std::string::npos) return bad("a file or folder name");
      field = value;
      return true;
    };

    if (name == "--help" || name == "-h") {
      if (!flag()) return false;
      o.help = true;
    } else if (name == "--headless") {
      if (!flag()) return false;
      o.headless = true;
    } else if (name == "--dev") {
      if (!flag()) return false;
      o.dev = true;
    } else if (name == "--timing") {
      if (!flag()) return false;
      o.reportFirstPresent = true;
    } else if (name == "--fullscreen") {
      if (!flag()) return false;
      o.fullscreen = true;
    } else if (name == "--frames") {
      long long n = 0;
      if (!take()) return false;
      // 0 is allowed and runs no frames at all: the scene still loads and the exit steps still
      // run. The upper bound fits an int, so the cast below loses nothing.
      if (!ParseInt(value, 0, 1000000000, n)) return bad("a frame count from 0 to 1000000000");
      o.frames = static_cast<int>(n);
    } else if (name == "--dt") {
      double d = 0;
      if (!take()) return false;
      if (!ParseSeconds(value, d) || d < hoist::kMinFrameTime || d > hoist::kMaxFrameTime)
        return bad("a frame time from 0.0001 to 1 second");
      o.dt = d;
      // Remembered apart from the value, so that an explicit "--dt 0.0125", equal to the default,
      // still wins over the frame time of a replay.
      o.dtGiven = true;
    } else if (name == "--seed") {
      long long n = 0;
      if (!take()) return false;
      if (!ParseInt(value, 0, 4294967295LL, n)) return bad("a whole number from 0 to 4294967295");
      o.seed = static_cast<uint32_t>(n);
    } else if (name == "--scene") {
      if (!path(o.scene)) return false;
    } else if (name == "--assets") {
      if (!path(o.assetsDir)) return false;
    } else if (name == "--data-dir") {
      if (!path(o.dataDir)) return false;
    } else if (name == "--record") {
      if (!path(o.recordFile)) return false;
    } else if (name == "--replay") {
      if (!path(o.replayFile)) return false;
    } else if (name == "--dump-state") {
      if (!path(o.dumpStateFile)) return false;
    } else if (name == "--screenshot") {
      if (!path(o.screenshotFile)) return false;
    } else if (name == "--platform") {
      if (!take()) return false;
      if (value == "player") o.platform = PlatformKind::DesktopPlayer;
      else if (value == "phone") o.platform = PlatformKind::Phone;
      else if (value == "editor") o.platform = PlatformKind::DesktopEditor;
      else return bad("player, phone or editor");
    } else if (name == "--lang") {
      if (!take()) return false;
      if (value == "zh") o.language = SystemLanguage::Chinese;
      else if (value == "en") o.language = SystemLanguage::English;
      else if (value == "th") o.language = SystemLanguage::Thai;
      else return bad("zh, en or th");
    } else if (name == "--autoplay") {
      if (!take()) return false;
      if (value != "good" && value != "perfect" && value != "miss") return bad("good, perfect or miss");
      o.autoplay = value;
    } else if (name == "--mode") {
      if (!take()) return false;
      std::string known;
      bool found = false;
      for (size_t k = 0; k < std::size(kHostModeNames); ++k) {
        found = found || value == kHostModeNames[k];
        // Builds the list for the message from the table itself: no separator before the first
        // name, " or " before the last and ", " before the others, giving "AutoArrow, Arrow,
        // Rhythm_0 or WheelSurf".
        known += std::string(k == 0 ? "" : k + 1 == std::size(kHostModeNames) ? " or " : ", ") + kHostModeNames[k];
      }
      if (!found) return bad("a mode: " + known);
      o.mode = value;
    } else if (name == "--ads") {
      if (!take()) return false;
      if (value != "fill" && value != "nofill" && value != "close-early") return bad("fill, nofill or close-early");
      o.ads = value;
    } else if (name == "--screen") {
      if (!take()) return false;
      size_t x = value.find('x');
      long long w = 0, h = 0;
      // The missing 'x' is tested first, because `x + 1` would wrap to 0 for npos. "1080x1920"
      // splits at index 4 into 1080 and 1920; "1080x1920x2" fails, as the second part is not
      // wholly a number.
      if (x == std::string::npos || !ParseInt(std::string_view(value).substr(0, x), 100, 8192, w) ||
          !ParseInt(std::string_view(value).substr(x + 1), 100, 8192, h))
        return bad("a screen size WIDTHxHEIGHT, each from 100 to 8192 (1080x1920)");
      o.screenWidth = static_cast<int>(w);
      o.screenHeight = static_cast<int>(h);
    } else if (name == "--safe-area") {
      if (!take()) return false;
      size_t comma = value.find(',');
      long long top = 0, bottom = 0;
      if (comma == std::string::npos || !ParseInt(std::string_view(value).substr(0, comma), 0, 8192, top) ||
          !ParseInt(std::string_view(value).substr(comma + 1), 0, 8192, bottom))
        return bad("two inset heights TOP,BOTTOM in screen pixels (132,102)");
      o.safeAreaTop = static_cast<int>(top);
      o.safeAreaBottom = static_cast<int>(bottom);
    } else if (name == "--window") {
      if (!take()) return false;
      size_t x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(std::string_view(value).substr(0, x), 100, 16384, w) ||
          !ParseInt(std::string_view(value).substr(x + 1), 100, 16384, h))
        return bad("a window size WIDTHxHEIGHT, each from 100 to 16384 (540x960)");
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else {
      error = "unknown option \"" + name + "\" (see --help)";
      return false;
    }
  }
  // Needs the final screen height, so it waits for the end of the loop. With the default height of
  // 1920, insets of 132,102 give 234 * 3 = 702 and pass; a sum of 640 gives exactly 1920 and still
  // passes, 641 does not.
  if ((o.safeAreaTop + o.safeAreaBottom) * 3 > o.screenHeight) {
    error = "--safe-area: the insets " + std::to_string(o.safeAreaTop) + "," + std::to_string(o.safeAreaBottom) +
            " take more than a third of the " + std::to_string(o.screenHeight) + "-pixel screen";
    return false;
  }
  // Both names are made absolute, so a relative name and the full path built from it count as the
  // same file.
  if (!o.recordFile.empty() && !o.replayFile.empty() && fs::absolute(o.recordFile) == fs::absolute(o.replayFile)) {
    error = "--record and --replay name the same file";
    return false;
  }
  out = std::move(o);
  return true;
}

fs::path DefaultDataDir() {
  fs::path dir;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute path counts: "/srv/data" gives "/srv/data/hoist", while "data" is passed over
  // in favour of HOME.
  if (xdg && *xdg == '/') {
    dir = fs::path(xdg) / "hoist";
  } else {
    const char* home = std::getenv("HOME");
    std::string h = home && *home ? home : "";
    if (h.empty()) {
      if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    dir = h.empty() ? fs::current_path() / ".hoist" : fs::path(h) / ".local" / "share" / "hoist";
  }
  std::error_code ec;
  // The error code overload does not throw when the folder can't be made, and the path is returned
  // either way.
  fs::create_directories(dir, ec);
  return dir;
}

int RunHost(const std::vector<std::string>& args) {
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(args, options, error)) {
    std::cerr << "hoist: " << error << "\n";
    return kExitBadArguments;
  }
  return RunHost(options);
}

// Works on a copy of the options, since the steps below write the settled seed, frame time, mode
// and data folder back into it.
int RunHost(const HostOptions& given) {
  if (given.help) {
    std::cout << HostUsage();
    return kExitOk;
  }
  // The engine keeps a pointer to these; they live until it is gone (in the browser, as long as the page).
  auto heldOptions = std::make_unique<HostOptions>(given);
  // Declared before the engine, so on a normal return it is destroyed after it.
  HostOptions& o = *heldOptions;
  std::string error;

  // The replay comes first: its seed and frame time are the run's unless the command line says otherwise.
  std::unique_ptr<ReplayPlayer> replay;
  if (!o.replayFile.empty()) {
    std::string text;
    ReplayFile file;
    if (!ReadFile(o.replayFile, kMaxReplayBytes, text, error) ||
        !ParseReplay(text, o.replayFile.string(), file, error)) {
      std::cerr << o.programName << ": --replay: " << error << "\n";
      return kExitBadArguments;
    }
    // The seed on the command line wins, then the replay's, then the clock's. Frame time and mode
    // follow the same rule, with their defaults in place of the clock.
    if (!o.seed && file.seed) o.seed = file.seed;
    if (!o.dtGiven && file.dt) o.dt = *file.dt;
    if (o.mode.empty()) o.mode = file.mode;  // the recorded run's --mode, started the same way
    replay = std::make_unique<ReplayPlayer>(std::move(file));
  }
  if (!o.seed) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Keeps the low 32 bits of the microsecond count, which wrap round about every 71.6 minutes.
    o.seed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (!o.assetsDir.empty()) {
    std::error_code ec;
    if (!fs::is_directory(o.assetsDir, ec)) {
      std::cerr << o.programName << ": --assets: " << o.assetsDir.string() << " is not a folder\n";
      return kExitBadArguments;
    }
  }

  // The window backend draws; it is needed for a window and for screenshots.
  std::unique_ptr<backend::Backend> backend;
  // A headless run that wants a screenshot still gets the window backend, because that is the one
  // that draws.
  const bool wantWindowBackend = !o.headless || !o.screenshotFile.empty();
  if (wantWindowBackend) {
    // Asked separately so that a build without the backend gets a different message from a display
    // that fails to open.
    if (!backend::HasBackendFactory("sdl")) {
      std::cerr << o.programName << ": " << (o.screenshotFile.empty() ? "this build has no window backend; run with --headless"
                                                          : "--screenshot needs the window backend, which this build lacks")
                << "\n";
      return kExitSceneError;
    }
    backend = backend::CreateBackend("sdl", o, error);
    if (!backend) {
      std::cerr << o.programName << ": cannot open the display: " << error << "\n";
      // rfind with position 0 is a test for a prefix: an error that starts with kNoDisplay exits
      // with 2, any other with 3. The failed Open below maps its errors the same way.
      return error.rfind(backend::kNoDisplay, 0) == 0 ? kExitBadArguments : kExitSceneError;
    }
  }

  EngineConfig config;
  config.assetsDir = o.assetsDir;
  config.dataDir = o.dataDir;
  // The seed has a value by now, from the command line, the replay or the clock, so the
  // dereference holds.
  config.seed = *o.seed;
  config.frameSeconds = o.dt;
  config.platform = o.platform;
  config.language = o.language;
  config.dev = o.dev;
  config.logToStderr = o.logToStderr;
  config.nullAudio = o.headless;  // a window-less run stays silent even when it draws a screenshot
  if (!backend) backend = backend::CreateHeadlessBackend(o.dt, {o.screenWidth, o.screenHeight});
  // `backend` is empty after this move; from here on the backend is reached through
  // engine.backend().
  config.backend = std::move(backend);
  config.hostOptions = &o;
  auto heldEngine = std::make_unique<Engine>(std::move(config));
  Engine& engine = *heldEngine;
  if (!engine.backend().Open(engine, error)) {
    std::cerr << o.programName << ": " << error << "\n";
    return error.rfind(backend::kNoDisplay, 0) == 0 ? kExitBadArguments : kExitSceneError;
  }
  // Saves go to the disk on a thread of their own: no frame waits for an fsync.
  engine.prefs().SetBackgroundWrites(true);
  if (o.headless || o.dtGiven) Debug::Log(o.programName + ": seed " + std::to_string(*o.seed) + ", frame time " + Shortest(o.dt) + " s");
  else Debug::Log(o.programName + ": seed " + std::to_string(*o.seed));

  if (!o.recordFile.empty()) {
    auto rec = std::make_unique<ReplayRecorder>();
    // Takes the settled seed, frame time and mode rather than those typed, so this has to come
    // after the replay has filled them in.
    if (!rec->Open(o.recordFile, *o.seed, o.dt, o.mode, error)) {
      std::cerr << o.programName << ": --record: " << error << "\n";
      return kExitBadArguments;
    }
    engine.AttachRecorder(std::move(rec));
  }
  // Noted before the move on the next line, which leaves `replay` null.
  const bool replaying = replay != nullptr;
  if (replay) engine.AttachReplay(std::move(replay));

  // The scene: the one asked for, else the game's.
  bool loaded = false;
  if (!o.scene.empty()) {
    loaded = engine.LoadScene(o.scene, error);
  } else if (engine.resources().Resolve("scenes/game.json")) {
    loaded = engine.LoadScene("scenes/game.json", error);
  } else {
    error = "no scene: the assets have no scenes/game.json (--assets DIR or --scene PATH to choose one)";
  }
  if (!loaded) {
    std::cerr << o.programName << ": " << error << "\n";
    return kExitSceneError;
  }

#ifdef __EMSCRIPTEN__
  // In the browser the page runs the frames, long after this returns.
  web::RunInBrowser(std::move(heldEngine), std::move(heldOptions));
  // The page now owns the engine and the options, so the references to them must not be used here.
  // The frame loop and the exit steps below don't run in a browser build.
  return kExitOk;
#endif
  // A headless run without a frame count ends with its replay; a window run ends when it is closed.
  for (int n = 0; o.frames < 0 || n < o.frames; ++n) {
    engine.Frame();
    // Tested after the frame, so the frame in which the quit arrives is still run in full.
    if (engine.quitRequested()) break;
    // An explicit --frames count outlasts the replay, and a window stays open after the replay's
    // end.
    if (o.frames < 0 && o.headless && replaying && engine.replayFinished()) break;
  }
  if (auto* rec = engine.recorder()) {
    // The run's end, so a replay of it stops at the same frame.
    if (!engine.input().quitRequested && engine.framesRun() > 0) {
      InputEvent quit;
      quit.type = InputEvent::Type::Quit;
      rec->Record(engine.frameStartTime(), quit);
    }
    rec->Close();
  }

  int code = kExitOk;
  // A failed screenshot is reported and sets the code, but the state dump below is still written.
  if (!o.screenshotFile.empty() && !engine.backend().SaveScreenshot(o.screenshotFile, error)) {
    std::cerr << o.programName << ": --screenshot: " << error << "\n";
    code = kExitSceneError;
  }
  engine.prefs().WaitForWrites();  // the dump tells how the last save went
  if (!o.dumpStateFile.empty()) {
    // Indents by two and leaves non-ASCII text as UTF-8. With the `replace` handler, invalid UTF-8
    // becomes a replacement character; the library's default would throw.
    std::string text = engine.DumpState().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (o.dumpStateFile == "-") {
      std::cout << text << std::flush;
    } else {
      // Cleared first so that the message below can't show an errno left over from an earlier
      // call.
      errno = 0;
      std::ofstream out(o.dumpStateFile, std::ios::binary | std::ios::trunc);
      out << text;
      // Closed before the test, because buffered text may reach the disk only now and a full disk
      // would show up here.
      out.close();
      if (!out) {
        std::cerr << o.programName << ": --dump-state: cannot write " << o.dumpStateFile << ": "
                  << (errno ? std::strerror(errno) : "write failed") << "\n";
        // Keeps the code of a failed screenshot, the earlier error, if there was one.
        if (code == kExitOk) code = kExitBadArguments;
      }
    }
  }
  return code;
}

}  // namespace hoist
