#pragma once
// The small comma/bar separated reader behind the level table ("Data/Prefab_Data") and the
// localization table ("localization").
//
// API (Public_Ctrl forwards its statics of the same names here):
//   CsvData::AnalysisCSVData(content, startLine) -> rows of trimmed cells
//   CsvData::LoadCSVData(resPath, startLine)     -> the same for a text resource (logs and gives no rows
//                                                    when the resource is missing)
//   CsvData::Trim(text)                           -> text without surrounding white space
//
// Format: lines end at "\n" (a "\r" before it is trimmed with the cell); lines before startLine are
// skipped (line 0 is the header); an empty line is skipped, but a line holding only white space (a lone
// "\r") is not: it gives one empty cell. Cells are separated by "," and "|" alike; there is no quoting.
#include <string>
#include <string_view>
#include <vector>

using CsvRow = std::vector<std::string>;
using CsvRows = std::vector<CsvRow>;

struct CsvData {
  static CsvRows AnalysisCSVData(std::string_view content, int startLine);
  static CsvRows LoadCSVData(std::string_view resPath, int startLine);

  // White space as the table files may hold it: ASCII space, tab, CR, LF, VT, FF and the Unicode
  // spaces (no-break, ideographic, ...) that an editor may leave around a Chinese or Thai cell.
  static std::string_view Trim(std::string_view text);
};
