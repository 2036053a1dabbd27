/*
 * Turns separated text into rows of trimmed cells and loads such text from a resource. Loading
 * strips a leading byte-order mark and hands the rest to the parser, which cuts lines, then cells.
 * Trimming works on views of the UTF-8 bytes, and each cell is copied into its own string at the
 * end, so the rows do not depend on the source text.
 */
#include "util/CsvData.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace {

// Length of the white-space character at the start of `s` (0 when there is none).
size_t LeadingSpaceLength(std::string_view s) {
  if (s.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c < 0x80) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (c == 0xC2 && s.size() >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;  // U+0085, U+00A0
  if (s.size() >= 3) {
    if (c == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && byte(1) == 0x80 && ((byte(2) >= 0x80 && byte(2) <= 0x8A) || byte(2) == 0xA8 ||
                                         byte(2) == 0xA9 || byte(2) == 0xAF))
      return 3;  // U+2000..U+200A, U+2028, U+2029, U+202F
    if (c == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;  // U+3000
  }
  return 0;
}

// Length of the white-space character that ends `s` (0 when there is none).
size_t TrailingSpaceLength(std::string_view s) {
  if (s.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(s.back());
  if (c < 0x80) return (c == ' ' || (c >= 0x09 && c <= 0x0D)) ? 1 : 0;
  // A multi-byte space is recognised from its first byte, so the last two bytes are tried, then
  // the last three. The length must equal `n`: in a space followed by C3 A9, the three-byte tail
  // starts with white space of length 1, and accepting that would cut off the letter.
  for (size_t n : {size_t{2}, size_t{3}}) {
    if (s.size() >= n && LeadingSpaceLength(s.substr(s.size() - n)) == n) return n;
  }
  return 0;
}

}  // namespace

std::string_view CsvData::Trim(std::string_view text) {
  while (size_t n = LeadingSpaceLength(text)) text.remove_prefix(n);
  while (size_t n = TrailingSpaceLength(text)) text.remove_suffix(n);
  return text;
}

CsvRows CsvData::AnalysisCSVData(std::string_view content, int startLine) {
  CsvRows rows;
  int lineIndex = 0;
  size_t lineStart = 0;
  while (lineStart <= content.size()) {
    size_t lineEnd = content.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = content.size();
    std::string_view line = content.substr(lineStart, lineEnd - lineStart);
    if (lineIndex >= startLine && !line.empty()) {
      CsvRow& row = rows.emplace_back();
      size_t cellStart = 0;
      // A separator at the end of a line leaves a last empty cell: "a,b|" gives "a", "b" and "".
      while (true) {
        size_t cellEnd = line.find_first_of(",|", cellStart);
        if (cellEnd == std::string_view::npos) cellEnd = line.size();
        row.emplace_back(Trim(line.substr(cellStart, cellEnd - cellStart)));
        if (cellEnd == line.size()) break;
        cellStart = cellEnd + 1;
      }
    }
    // Empty lines count too, so `startLine` refers to lines of the text, not to rows produced.
    ++lineIndex;
    lineStart = lineEnd + 1;
  }
  return rows;
}

CsvRows CsvData::LoadCSVData(std::string_view resPath, int startLine) {
  auto text = Resources::LoadText(resPath);
  if (!text) {
    Debug::LogError("读取失败:路径错误 " + std::string(resPath) + ": the table resource is missing");
    return {};
  }
  std::string_view content = *text;
  if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);  // a byte-order mark is no text
  return AnalysisCSVData(content, startLine);
}
