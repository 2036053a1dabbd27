#pragma once
// The game's debug log. Every line goes to stderr and to an in-memory tail (the last 200 lines) that tests
// and `--dump-state` read. Lines are UTF-8 (the game logs Chinese texts).
#include <deque>
#include <string>
#include <string_view>
#include <vector>

enum class LogType { Log, Warning, Error };

struct Debug {
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  // The last lines, oldest first ("warning: " / "error: " prefixed for those kinds).
  static std::vector<std::string> Tail();
};

namespace hoist {
// The log of one engine. Lines without an engine go to stderr only.
class LogBuffer {
public:
  static constexpr size_t kTailLines = 200;

  void Write(LogType type, std::string_view message);
  std::vector<std::string> Tail() const { return {lines_.begin(), lines_.end()}; }
  const std::deque<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;  // any tail line containing `fragment`
  void Clear() { lines_.clear(); }
  bool echoToStderr = true;  // tests may silence the echo; the tail is always kept

private:
  std::deque<std::string> lines_;
};
}  // namespace hoist
