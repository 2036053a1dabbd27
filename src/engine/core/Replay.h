#pragma once
// Replay files: the input of a run, time-stamped (see docs/replay-format.md).
//   hoist-replay 1
//   seed 42
//   dt 0.0125
//   mode WheelSurf
//   0.5 down 540 960
//   0.5125 up 540 960
//   2 key F1
//   9.5 quit
// T is seconds of unscaled time since the first frame; an event applies at the first frame that starts at
// or after T. X and Y are pixels of the 1080x1920 screen, origin top-left.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace hoist {

// Bounds of a run's clock: events at most three days of play after the start, frame times from 0.0001 s
// (10,000 frames a second) to 1 s. Beyond them a replay (or --dt) is refused instead of running for ever.
inline constexpr double kMaxReplayTime = 3 * 24 * 3600.0;
inline constexpr double kMinFrameTime = 0.0001;
inline constexpr double kMaxFrameTime = 1;

struct ReplayEvent {
  double time = 0;
  InputEvent event;
};

struct ReplayFile {
  std::optional<uint32_t> seed;
  std::optional<double> dt;
  std::string mode;                 // the run's --mode (one of kHostModeNames), "" for none
  std::vector<ReplayEvent> events;  // in time order
};

// False with "<label>: line N: <problem>".
bool ParseReplay(std::string_view text, std::string_view label, ReplayFile& out, std::string& error);
std::string FormatReplayEvent(const ReplayEvent& e);

class ReplayPlayer {
public:
  explicit ReplayPlayer(ReplayFile file) : file_(std::move(file)) {}
  // Appends the events due at a frame starting at `frameStart` (unscaled seconds since the first frame).
  void EventsDue(double frameStart, std::vector<InputEvent>& out);
  bool finished() const { return next_ >= file_.events.size(); }
  const ReplayFile& file() const { return file_; }

private:
  ReplayFile file_;
  size_t next_ = 0;
};

class ReplayRecorder {
public:
  // Opens `path` for writing and writes the header (with a mode line when `mode` is not empty); false
  // with `error`.
  bool Open(const std::filesystem::path& path, uint32_t seed, double dt, std::string_view mode, std::string& error);
  void Record(double frameStart, const InputEvent& e);
  void Close();
  bool isOpen() const { return out_.is_open(); }

private:
  std::ofstream out_;
};

}  // namespace hoist
