/*
 * Reads, replays and records the time-stamped input of a run as text. ParseReplay turns a whole
 * file into a ReplayFile or stops at the first bad line; a ReplayPlayer then hands the events out
 * frame by frame. In the other direction ReplayRecorder writes a header when it is opened and one
 * line per recorded event through FormatReplayEvent. Parser and formatter share the screen size,
 * finger range and key-name rule, so a limit changed on one side must still suit the other.
 */
#include "engine/core/Replay.h"

#include "engine/core/Host.h"
#include "engine/core/Json.h"
#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace hoist {

namespace {

// The parser refuses positions outside these bounds, while the formatter clamps to them.
constexpr float kScreenW = 1080, kScreenH = 1920;
// Measured on the raw line, before blanks and a carriage return are trimmed.
constexpr size_t kMaxLine = 4096;
constexpr size_t kMaxKeyName = 32;
// One digit is enough up to here, and FormatReplayEvent relies on that when it writes the finger
// as a single character.
constexpr int kMaxFinger = 9;
// Times are compared with a little slack so a time written from a sum of frame lengths still lands on
// the frame it was recorded in.
constexpr double kTimeSlack = 1e-7;

// A carriage return is dropped at the end only, which lets files with CRLF line ends parse like LF
// ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first blank-separated word.
std::string_view NextWord(std::string_view& s) {
  // With "540 960" the word is "540" and `s` becomes "960"; a blank `s` gives an empty word, which
  // callers treat as a missing value.
  s = Trim(s);
  size_t n = 0;
  while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
  std::string_view w = s.substr(0, n);
  s.remove_prefix(n);
  // Trimming the remainder too lets callers use rest.empty() as the test for "no more words on
  // this line".
  s = Trim(s);
  return w;
}

// Works on its own copy of the view, so the caller's text is not consumed.
std::string_view PeekWord(std::string_view s) { return NextWord(s); }

// Takes the next word when it is `word`.
bool NextWordIs(std::string_view& s, std::string_view word) {
  // The word is taken from a copy, and `s` moves on only after a match.
  std::string_view t = s;
  if (NextWord(t) != word) return false;
  s = t;
  return true;
}

// Infinities and NaN are refused because the range checks in ParseReplay compare with < and >,
// which are false for NaN. `out` keeps its value on failure.
bool ParseDouble(std::string_view w, double& out) {
  if (w.empty()) return false;
  double v = 0;
  if (!ParseFloating(w, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseU32(std::string_view w, uint32_t& out) {
  if (w.empty()) return false;
  uint32_t v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, 10);
  // Both tests are needed: "12x" converts without an error but stops before the end, and
  // 4294967296 is reported as out of range.
  if (ec != std::errc() || p != w.data() + w.size()) return false;
  out = v;
  return true;
}

std::string Shortest(double v) { return FormatShortest(v); }
std::string Shortest(float v) { return FormatShortest(v); }

// Length is counted in bytes. A space (0x20) is allowed inside a name, as in "Keypad +", but
// control characters such as a line break would split the event's line, and bytes above 0x7e are
// refused.
bool KeyNameOk(std::string_view k) {
  if (k.empty() || k.size() > kMaxKeyName) return false;
  for (char c : k)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

}  // namespace

bool ParseReplay(std::string_view text, std::string_view label, ReplayFile& out, std::string& error) {
  // Everything is gathered in a local file and moved to `out` at the very end, so a failed parse
  // leaves `out` as it was.
  ReplayFile file;
  // Returns false itself, so each check can report and leave in one statement.
  auto fail = [&](size_t line, const std::string& problem) {
    error = std::string(label) + ": line " + std::to_string(line) + ": " + problem;
    return false;
  };
  // A UTF-8 byte order mark would otherwise make the header comparison fail.
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
  if (text.find('\0') != std::string_view::npos) {
    // The line number is one more than the newlines before the NUL byte.
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(text.find('\0')), '\n'));
    return fail(line, "a NUL byte: this is not a text file");
  }

  size_t lineNo = 0;
  bool sawHeader = false;
  double lastTime = 0;
  size_t pos = 0;
  // `<=` gives the text after the last newline a turn even when it is empty, so an empty file
  // still reaches the header check. After the last line `pos` is size + 1, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (raw.size() > kMaxLine) return fail(lineNo, "line longer than " + std::to_string(kMaxLine) + " characters");
    std::string_view line = Trim(raw);
    // The header is checked before blank lines and comments are skipped, so neither may come
    // before it.
    if (!sawHeader) {
      if (line == "hoist-replay 1") {
        sawHeader = true;
        continue;
      }
      if (line.rfind("hoist-replay", 0) == 0) return fail(lineNo, "unsupported version \"" + std::string(line) + "\" (expected \"hoist-replay 1\")");
      return fail(lineNo, "expected \"hoist-replay 1\" as the first line");
    }
    if (line.empty() || line.front() == '#') continue;

    std::string_view rest = line;
    std::string_view first = NextWord(rest);
    if (first == "mode") {
      // Started by the host's --mode rather than by a tap, so no event of the file would start it.
      if (!file.events.empty()) return fail(lineNo, "\"mode\" must come before the first event");
      if (!file.mode.empty()) return fail(lineNo, "a second mode line");
      std::string_view value = NextWord(rest);
      if (!rest.empty()) return fail(lineNo, "unexpected text after the mode name");
      std::string known;
      bool found = false;
      for (size_t k = 0; k < std::size(kHostModeNames); ++k) {
        found = found || value == kHostModeNames[k];
        // Builds the list for the message as it goes: three names A, B, C come out as "A, B or C".
        known += std::string(k == 0 ? "" : k + 1 == std::size(kHostModeNames) ? " or " : ", ") + kHostModeNames[k];
      }
      if (!found) return fail(lineNo, "mode \"" + std::string(value) + "\" is not a mode: " + known);
      file.mode = std::string(value);
      continue;
    }
    if (first == "seed" || first == "dt") {
      // Seed and frame length apply to the whole run, so they are refused once an event has been
      // read.
      if (!file.events.empty()) return fail(lineNo, "\"" + std::string(first) + "\" must come before the first event");
      std::string_view value = NextWord(rest);
      if (!rest.empty()) return fail(lineNo, "unexpected text after the " + std::string(first) + " value");
      if (first == "seed") {
        if (file.seed) return fail(lineNo, "a second seed line");
        uint32_t s = 0;
        if (!ParseU32(value, s)) return fail(lineNo, "seed \"" + std::string(value) + "\" is not a whole number from 0 to 4294967295");
        file.seed = s;
      } else {
        if (file.dt) return fail(lineNo, "a second dt line");
        double d = 0;
        // A missing value arrives here as an empty word, which ParseDouble refuses.
        if (!ParseDouble(value, d) || d < kMinFrameTime || d > kMaxFrameTime)
          return fail(lineNo, "dt \"" + std::string(value) + "\" is not a frame time from 0.0001 to 1 second");
        file.dt = d;
      }
      continue;
    }

    ReplayEvent ev;
    if (!ParseDouble(first, ev.time)) return fail(lineNo, "\"" + std::string(first) + "\" is neither seed, dt nor an event time in seconds");
    if (ev.time < 0) return fail(lineNo, "event time " + std::string(first) + " is negative");
    if (ev.time > kMaxReplayTime)
      return fail(lineNo, "event time " + std::string(first) + " is more than three days (" + Shortest(kMaxReplayTime) + " s) after the start");
    // Equal times are fine and keep their file order. Going backwards is refused because
    // ReplayPlayer::EventsDue stops at the first event that is not due yet.
    if (ev.time < lastTime) return fail(lineNo, "event time " + std::string(first) + " is earlier than the event before it");
    std::string_view kind = NextWord(rest);
    if (kind == "down" || kind == "move" || kind == "up") {
      ev.event.type = kind == "down" ? InputEvent::Type::Down : kind == "move" ? InputEvent::Type::Move : InputEvent::Type::Up;
      std::string_view xs = NextWord(rest), ys = NextWord(rest);
      double x = 0, y = 0;
      if (xs.empty() || ys.empty()) return fail(lineNo, std::string(kind) + " needs X and Y");
      if (!ParseDouble(xs, x) || !ParseDouble(ys, y)) return fail(lineNo, "position \"" + std::string(xs) + " " + std::string(ys) + "\" is not two numbers");
      if (x < 0 || x > kScreenW || y < 0 || y > kScreenH) return fail(lineNo, "position " + std::string(xs) + " " + std::string(ys) + " is outside the 1080x1920 screen");
      ev.event.x = static_cast<float>(x);
      ev.event.y = static_cast<float>(y);
      // Finger and "touch" are both optional, in that order: "down 540 960 2 touch". Peeking keeps
      // "touch" from being read as a finger number.
      if (!rest.empty() && PeekWord(rest) != "touch") {
        std::string_view fs = NextWord(rest);
        uint32_t finger = 0;
        if (!ParseU32(fs, finger) || finger > static_cast<uint32_t>(kMaxFinger)) return fail(lineNo, "finger \"" + std::string(fs) + "\" is not a number from 0 to 9");
        ev.event.fingerId = static_cast<int>(finger);
      }
      if (NextWordIs(rest, "touch")) ev.event.touch = true;  // from a touch screen, not the mouse
      if (!rest.empty()) return fail(lineNo, "unexpected text after the " + std::string(kind) + " event");
    } else if (kind == "key") {
      ev.event.type = InputEvent::Type::Key;
      if (rest.empty()) return fail(lineNo, "key needs a key name (as SDL spells it: F1, Space, Keypad +)");
      // The whole remainder is the name, so inner spaces belong to it.
      if (!KeyNameOk(rest)) return fail(lineNo, "key name is not 1 to 32 printable characters");
      ev.event.key = std::string(rest);
    } else if (kind == "text") {
      // Typed text is written as a JSON string, so spaces and any UTF-8 survive the round trip.
      ev.event.type = InputEvent::Type::Text;
      Json j;
      std::string jerr;
      // The quote is tested first, so other JSON values such as numbers or objects are turned away
      // before parsing.
      if (rest.empty() || rest.front() != '"' || !ParseJson(rest, j, jerr) || !j.is_string())
        return fail(lineNo, "text needs a JSON string (text \"abc\")");
      ev.event.key = j.get<std::string>();
    } else if (kind == "quit") {
      ev.event.type = InputEvent::Type::Quit;
      if (!rest.empty()) return fail(lineNo, "unexpected text after quit");
    } else if (kind.empty()) {
      return fail(lineNo, "an event time without an event");
    } else {
      return fail(lineNo, "unknown event \"" + std::string(kind) + "\" (down, move, up, key, text or quit)");
    }
    lastTime = ev.time;
    file.events.push_back(std::move(ev));
  }
  if (!sawHeader) return fail(1, "expected \"hoist-replay 1\" as the first line");
  out = std::move(file);
  return true;
}

// Writes the line that ParseReplay reads back, without the line break. Key names are written as
// they are; ReplayRecorder::Record filters out those the format cannot hold.
std::string FormatReplayEvent(const ReplayEvent& e) {
  std::string s = Shortest(e.time);
  const InputEvent& ev = e.event;
  auto pos = [&](const char* kind) {
    s += ' ';
    s += kind;
    s += ' ';
    // Input can lie outside the screen, and the parser would refuse such a line: an x of 1085.5 is
    // written as 1080.
    s += Shortest(std::clamp(ev.x, 0.0f, kScreenW));
    s += ' ';
    s += Shortest(std::clamp(ev.y, 0.0f, kScreenH));
    // Finger 0 gets no word of its own; 3 is written as '3'.
    if (ev.fingerId > 0 && ev.fingerId <= kMaxFinger) {
      s += ' ';
      s += static_cast<char>('0' + ev.fingerId);
    }
    if (ev.touch) s += " touch";
  };
  switch (ev.type) {
    case InputEvent::Type::Down: pos("down"); break;
    case InputEvent::Type::Move: pos("move"); break;
    case InputEvent::Type::Up: pos("up"); break;
    case InputEvent::Type::Key:
      s += " key ";
      s += ev.key;
      break;
    case InputEvent::Type::Quit: s += " quit"; break;
    case InputEvent::Type::Text:
      s += " text ";
      // The dump stays on one line because line breaks inside the text are escaped. The replace
      // handler puts a substitute character for broken UTF-8 where the default would throw.
      s += Json(ev.key).dump(-1, ' ', false, Json::error_handler_t::replace);
      break;
  }
  return s;
}

void ReplayPlayer::EventsDue(double frameStart, std::vector<InputEvent>& out) {
  while (next_ < file_.events.size() && file_.events[next_].time <= frameStart + kTimeSlack)
    out.push_back(file_.events[next_++].event);
}

bool ReplayRecorder::Open(const std::filesystem::path& path, uint32_t seed, double dt, std::string_view mode,
                          std::string& error) {
  // Binary mode keeps '\n' as a single byte on every platform.
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the replay file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  // The header lines go out before any event, as ParseReplay demands.
  out_ << "hoist-replay 1\nseed " << seed << "\ndt " << Shortest(dt) << "\n";
  if (!mode.empty()) out_ << "mode " << mode << "\n";
  out_.flush();
  return true;
}

void ReplayRecorder::Record(double frameStart, const InputEvent& e) {
  // Without an open file this does nothing, so callers need not check first.
  if (!out_.is_open()) return;
  // Only what the file can say: fingers above 9 and unprintable key names are left out.
  if (e.type == InputEvent::Type::Key && !KeyNameOk(e.key)) return;
  if (e.fingerId < 0 || e.fingerId > kMaxFinger) return;
  // The time stored is the start of the frame that received the event, which is the value
  // EventsDue compares against on playback.
  ReplayEvent r{frameStart, e};
  // Each line goes out at once, so a run that crashes still leaves the input that led there.
  out_ << FormatReplayEvent(r) << '\n';
  out_.flush();
}

void ReplayRecorder::Close() {
  if (out_.is_open()) out_.close();
}

}  // namespace hoist
