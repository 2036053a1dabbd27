#include "engine/core/Json.h"

#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hoist {

double ShortestDouble(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  double d = 0;
  ParseFloating(FormatShortest(f), d);
  return d;
}

bool ParseJson(std::string_view text, Json& out, std::string& error) {
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into a line and column.
    size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    if (byte > text.size()) byte = text.size();
    int line = 1, col = 1;
    for (size_t i = 0; i < byte; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    // nlohmann's message: "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
    auto pos = what.find(": ");
    if (pos != std::string::npos) {
      auto pos2 = what.find(": ", pos + 2);
      what = pos2 != std::string::npos ? what.substr(pos2 + 2) : what.substr(pos + 2);
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what;
    return false;
  } catch (const std::exception& e) {
    error = std::string("line 1, column 1: ") + e.what();
    return false;
  }
}

}  // namespace hoist
