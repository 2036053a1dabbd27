/*
 * Helpers around JSON text that keep numbers short and make parse errors readable. ParseJson turns
 * the library's exceptions into a message with a line and column, and scans the text itself for an
 * oversized number when the exception gives no position.
 */
#include "engine/core/Json.h"

#include "engine/core/NumberText.h"

#include <charconv>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace hoist {

// Goes through the shortest decimal text instead of widening directly: 0.1f becomes 0.1, not
// 0.10000000149011612. Infinities and NaN skip the text step.
double ShortestDouble(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  double d = 0;
  ParseFloating(FormatShortest(f), d);
  return d;
}

std::string LineColumn(std::string_view text, size_t offset) {
  if (offset > text.size()) offset = text.size();
  int line = 1, col = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::vector<NumberSpan> OutOfRangeNumbers(std::string_view text) {
  std::vector<NumberSpan> out;
  bool inString = false, escape = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // Digits inside strings are not numbers, and an escaped quote must not end the string.
    if (inString) {
      if (escape) escape = false;
      else if (ch == '\\') escape = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
      continue;
    }
    if (ch != '-' && (ch < '0' || ch > '9')) continue;
    size_t end = i;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' ||
                                 text[end] == '+' || text[end] == '.' || text[end] == 'e' || text[end] == 'E'))
      ++end;
    const std::string token(text.substr(i, end - i));
    errno = 0;
    char* stop = nullptr;
    const double v = std::strtod(token.c_str(), &stop);
    // ERANGE is also set for values too small, so the infinity test is needed: 1e400 is listed,
    // 1e-400 is not.
    if (errno == ERANGE && std::isinf(v)) out.push_back({i, end - i});
    // Steps to the token's last character, because the loop adds one.
    i = end - 1;
  }
  return out;
}

// On failure `out` is unchanged, since parsing throws before the assignment.
bool ParseJson(std::string_view text, Json& out, std::string& error) {
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::parse_error& e) {
    // The library counts bytes from 1, while LineColumn takes an offset from 0.
    size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    // nlohmann's message: "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error
    // while parsing value - invalid literal; last read: '...'". Keep everything after the position.
    std::string what = e.what();
    if (auto at = what.find(" at line "); at != std::string::npos) {
      if (auto colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
    } else if (auto bracket = what.find("] "); bracket != std::string::npos) {
      what = what.substr(bracket + 2);
    }
    error = LineColumn(text, byte) + ": " + what;
    return false;
  } catch (const Json::out_of_range& e) {
    // A number too large for a double: the library does not say where it stands, so look for it.
    const std::vector<NumberSpan> huge = OutOfRangeNumbers(text);
    if (!huge.empty()) {
      const NumberSpan& n = huge.front();
      error = LineColumn(text, n.offset) + ": the number " + std::string(text.substr(n.offset, std::min<size_t>(n.length, 40))) +
              " is out of range";
    } else {
      error = std::string("a number is out of range (") + e.what() + ")";
    }
    return false;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace hoist
