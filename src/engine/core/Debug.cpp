/*
 * Turns the static logging calls into lines of the current engine's LogBuffer, which prefixes
 * warnings and errors, echoes if asked and keeps a bounded tail. Without an engine nothing is
 * stored, so Tail() comes back empty.
 */
#include "engine/core/Debug.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace hoist {

void LogBuffer::Write(LogType type, std::string_view message) {
  std::string line;
  if (type == LogType::Warning) line = "warning: ";
  else if (type == LogType::Error) line = "error: ";
  line.append(message);
  if (echoToStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  // Moved out only after the echo has read it. A 201st line makes the loop drop the oldest.
  lines_.push_back(std::move(line));
  while (lines_.size() > kTailLines) lines_.pop_front();
}

bool LogBuffer::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace hoist

static void Write(LogType type, std::string_view message) {
  if (Engine::HasCurrent()) {
    Engine::Current()->log().Write(type, message);
    return;
  }
  const char* prefix = type == LogType::Warning ? "warning: " : type == LogType::Error ? "error: " : "";
  // The precision bounds the read, since a string_view need not end in a null byte.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
std::vector<std::string> Debug::Tail() {
  return Engine::HasCurrent() ? Engine::Current()->log().Tail() : std::vector<std::string>{};
}
