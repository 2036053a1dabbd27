// libFuzzer entry: any text must split into rows without a crash, and every cell must come out trimmed
// and free of the separators and line feeds that cut it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/CsvData.h"

static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int startLine : {0, 1}) {
    const CsvRows rows = CsvData::AnalysisCSVData(text, startLine);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (rows.size() > lines) __builtin_trap();
    for (const CsvRow& row : rows) {
      if (row.empty()) __builtin_trap();
      for (const std::string& cell : row) {
        if (cell.find_first_of(",|\n") != std::string::npos) __builtin_trap();
        if (!cell.empty() && (IsSpace(cell.front()) || IsSpace(cell.back()))) __builtin_trap();
      }
    }
  }
  return 0;
}
