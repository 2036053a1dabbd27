#pragma once
// The desktop host `hoist`: its command-line options and the run loop around the engine. The options
// belong to the host, not to the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace hoist {

struct HostOptions {
  std::string programName = "hoist";  // names the program in its messages ("hoist: --frames needs a value")
  std::string windowTitle = "Hoist";
  bool help = false;
  bool headless = false;           // no window; fixed frame time
  int frames = -1;                 // stop after N frames (-1: run until quit)
  double dt = 0.0125;              // fixed frame time in seconds (80 per second)
  bool dtGiven = false;
  std::optional<uint32_t> seed;    // random seed (from the clock when absent)
  std::string scene;               // resource path or file; empty: scenes/game.json
  std::filesystem::path assetsDir; // empty: the build's assets folder
  std::filesystem::path dataDir;   // empty: the per-user data folder
  std::filesystem::path recordFile;
  std::filesystem::path replayFile;
  std::string dumpStateFile;       // "-" for stdout
  PlatformKind platform = PlatformKind::DesktopPlayer;
  std::optional<SystemLanguage> language;
  bool dev = false;
  std::string autoplay;            // "", "good", "perfect" or "miss": a bot plays the tap modes
  std::string mode;                // "" or one of kHostModeNames: the mode started at the first menu
  std::string ads;                 // "", "fill", "nofill" or "close-early": how the substitute SDK answers
  // Window backend options (the SDL backend reads them).
  int windowWidth = 540, windowHeight = 960;
  int screenWidth = 1080, screenHeight = 1920;  // the phone screen the game sees (both backends)
  int safeAreaTop = 0, safeAreaBottom = 0;      // the screen's safe-area insets, screen pixels
  bool fullscreen = false;
  std::filesystem::path screenshotFile;  // a PNG of the last frame, written at exit
  bool logToStderr = true;         // tests running the host in-process may silence the echo
  bool reportFirstPresent = false; // --timing: print when the first frame was presented
};

// The names `--mode` takes (the game's mode types, without the wheel's trailing blank).
inline constexpr const char* kHostModeNames[] = {"AutoArrow", "Arrow", "Rhythm_0", "WheelSurf"};

enum ExitCode { kExitOk = 0, kExitBadArguments = 2, kExitSceneError = 3 };

// Parses the arguments after the program name. False with `error` for bad arguments (exit code 2).
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
std::string HostUsage();
// The whole program: parse, start the engine, load the scene, run frames, write the dump. Returns the exit
// code. Messages go to stderr.
int RunHost(const std::vector<std::string>& args);
int RunHost(const HostOptions& options);
// The per-user data folder ($XDG_DATA_HOME/hoist or ~/.local/share/hoist), created when missing.
std::filesystem::path DefaultDataDir();

}  // namespace hoist
