/*
 * Turns a level into a price, an experience amount or a force. Load fills four lists from CSV
 * text, one per column, and each look-up first asks whether its own list has entries. If it has,
 * the list is read with the level clamped; otherwise a formula is computed, so one table can mix
 * both sources. Load appends, so a second call on the same table extends the lists instead of
 * replacing them.
 */
#include "data/LevelTable.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "util/CsvData.h"

namespace {

constexpr std::string_view kTableResource = "Data/Prefab_Data";

// Float results turned into ints the way the economy expects, saturating instead of overflowing (an
// absurd level must not wrap a price into a negative number).
int SaturateToInt(double v) {
  // NaN is tested first because it fails both range comparisons, and casting it to int is
  // undefined.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}
int CeilToInt(float v) { return SaturateToInt(std::ceil(static_cast<double>(v))); }
int FloorToInt(float v) { return SaturateToInt(std::floor(static_cast<double>(v))); }
// Nearest int, halves to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
int RoundToInt(float v) { return SaturateToInt(std::nearbyint(static_cast<double>(v))); }
int SaturatingAdd(long long a, long long b) { return SaturateToInt(static_cast<double>(a + b)); }

// 2^x computed in double and stored as a float, like the engine's float power.
float Pow2(float x) { return static_cast<float>(std::pow(2.0, static_cast<double>(x))); }

void LogTableError(std::string_view where, int lineNumber, int column, std::string_view cell) {
  std::string line = std::string(where) + ": line " + std::to_string(lineNumber) + ", column " +
                     std::to_string(column) + ": \"" + std::string(cell) + "\" is not a whole number; the rest of the table is not read";
  Debug::LogError(line);
}

// The list must not be empty; the look-ups test that before calling. With five entries, level 9
// reads entry 4 and level -3 reads entry 0.
int Lookup(const std::vector<int>& list, int level) {
  int last = static_cast<int>(list.size()) - 1;
  return list[static_cast<size_t>(level < 0 ? 0 : (level > last ? last : level))];
}

// ceil(2^level x base) + round(level x 0.5) x step
int DoublingPrice(int level, float base, int step) {
  // Level 3 with base 30 and step 10 gives 8 x 30 = 240 plus 2 x 10, so 260. Rounding halves to
  // even makes the stair uneven: 0, 0, 1, 2, 2, 2, 3 for levels 0 to 6.
  long long doubling = CeilToInt(Pow2(static_cast<float>(level)) * base);
  long long stair = static_cast<long long>(RoundToInt(static_cast<float>(level) * 0.5f)) * step;
  return SaturatingAdd(doubling, stair);
}

// from_chars takes no leading plus, so one is stripped here. The end check refuses trailing text
// such as "3.5" or "12a".
bool ParseInt(std::string_view cell, int& out) {
  if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
  if (cell.empty() || cell.front() == '+') return false;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out);
  return ec == std::errc() && end == cell.data() + cell.size();
}

}  // namespace

bool LevelTable::Load(std::string_view text, std::string_view where) {
  std::vector<int>* columns[4] = {&playerNeedExpList, &playerGetMoneyList, &itemNeedMoneyList, &itemExpList};
  // Rows skip empty lines, so keep the file's own line numbers for the log.
  int lineNumber = 0;
  size_t lineStart = 0;
  // The <= lets a text that ends in a newline yield one last empty line, which is skipped below.
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    ++lineNumber;
    if (lineNumber == 1 || line.empty()) continue;
    CsvRows rows = CsvData::AnalysisCSVData(line, 0);
    if (rows.empty()) continue;
    const CsvRow& row = rows.front();
    for (size_t c = 0; c < row.size() && c < 4; ++c) {
      // An empty cell adds nothing, so later values of that column move up: list positions count
      // filled cells, not rows.
      if (row[c].empty()) continue;
      int value = 0;
      if (!ParseInt(row[c], value)) {
        LogTableError(where, lineNumber, static_cast<int>(c), row[c]);
        return false;
      }
      columns[c]->push_back(value);
    }
  }
  return true;
}

int LevelTable::LevelNeedExp(int level) const {
  if (!playerNeedExpList.empty()) return Lookup(playerNeedExpList, level);
  return DoublingPrice(level, 30.0f, 10);
}

int LevelTable::GetPlayerMoneyGainByLevel(int level) const {
  if (!playerGetMoneyList.empty()) return Lookup(playerGetMoneyList, level);
  return CeilToInt(Pow2(static_cast<float>(level) * 1.1f) * 30.0f);
}

int LevelTable::GetArrowShopPriceByLevel(int level) const {
  if (!itemNeedMoneyList.empty()) return Lookup(itemNeedMoneyList, level);
  // The formula would give 30 at level 0; the first step costs half of that.
  if (level == 0) return 15;
  return DoublingPrice(level, 30.0f, 10);
}

int LevelTable::GetExpPriceByLevel(int level) const {
  if (!itemNeedMoneyList.empty()) return Lookup(itemNeedMoneyList, level);
  return DoublingPrice(level, 40.0f, 15);
}

int LevelTable::GetForceByLevel(int level) const {
  if (!itemExpList.empty()) return Lookup(itemExpList, level);
  // Level 5 gives 5 + floor(1.25) = 6 steps, so 6 x 8 + 8 = 56.
  long long steps = SaturatingAdd(level, FloorToInt(static_cast<float>(level) * 0.25f));
  return SaturateToInt(static_cast<double>(steps) * 8.0 + 8.0);
}

int LevelTable::GetExpByLevel(int level) const {
  float x = static_cast<float>(LevelNeedExp(level));
  // The divisor follows the raw level, while a list look-up clamps it. By formula, level 2 needs
  // 130, and a quarter of that is 32.5, rounded up to 33.
  switch (level) {
    case 0: x /= 1.5f; break;
    case 1: x /= 2.5f; break;
    case 2: x *= 0.25f; break;
    case 3: x /= 6.0f; break;
    default: x *= 0.125f; break;
  }
  return CeilToInt(x);
}

bool LevelTable::LoadResource() {
  auto text = Resources::LoadText(kTableResource);
  if (!text) return true;  // no table shipped: every look-up uses its formula
  std::string_view content = *text;
  if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
  return Load(content, kTableResource);
}
