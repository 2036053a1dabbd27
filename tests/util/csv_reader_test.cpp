/*
 * Checks how CSV text becomes rows of cells and how a single cell is trimmed. Text is cut into
 * lines at line feeds, empty lines are dropped, each line is split at bars and commas, and each
 * cell is trimmed. The start line counts from 0, so 1 skips a header.
 */
#include <gtest/gtest.h>

#include "util/CsvData.h"

namespace {

TEST(CsvReader, SkipsHeaderAndEmptyLinesButKeepsLoneCarriageReturn) {
  CsvRows rows = CsvData::AnalysisCSVData("id,a,b\n\nx,1,2\n\r\ny,3\n", 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (CsvRow{"x", "1", "2"}));
  EXPECT_EQ(rows[1], (CsvRow{""}));  // the "\r" line is not empty: one empty cell
  EXPECT_EQ(rows[2], (CsvRow{"y", "3"}));
}

TEST(CsvReader, BarsAndCommasBothSeparate) {
  EXPECT_EQ(CsvData::AnalysisCSVData("10|20,30", 0), (CsvRows{{"10", "20", "30"}}));
  EXPECT_EQ(CsvData::AnalysisCSVData("a|b,c", 0), CsvData::AnalysisCSVData("a,b,c", 0));
}

// Separators are never merged, so a lone comma gives two empty cells.
TEST(CsvReader, KeepsEmptyCellsAndTrimsEachCell) {
  struct Case {
    const char* line;
    CsvRow cells;
  };
  const Case cases[] = {
      {"a,,b", {"a", "", "b"}},
      {",", {"", ""}},
      {"  a  |\tb\t,c\r", {"a", "b", "c"}},
      {" \r", {""}},
      {"\xC2\xA0升级\xE3\x80\x80,ok", {"升级", "ok"}},  // no-break and ideographic spaces
      {"เลเวล", {"เลเวล"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvData::AnalysisCSVData(c.line, 0), CsvRows{c.cells}) << c.line;
}

// A start beyond the last line gives no rows, and a negative one reads from the first line.
TEST(CsvReader, StartLineAndEndsOfText) {
  EXPECT_TRUE(CsvData::AnalysisCSVData("", 0).empty());
  EXPECT_TRUE(CsvData::AnalysisCSVData("header only", 1).empty());
  EXPECT_TRUE(CsvData::AnalysisCSVData("a\nb", 5).empty());
  EXPECT_EQ(CsvData::AnalysisCSVData("h\nlast line without break", 1), (CsvRows{{"last line without break"}}));
  EXPECT_EQ(CsvData::AnalysisCSVData("a\nb", -3).size(), 2u);
}

TEST(CsvReader, TrimLeavesInnerSpaceAndMultiByteLettersAlone) {
  EXPECT_EQ(CsvData::Trim("  Good Job!  "), "Good Job!");
  EXPECT_EQ(CsvData::Trim("\r\n"), "");
  // A Thai letter whose last byte looks like part of a space sequence is not cut.
  EXPECT_EQ(CsvData::Trim("\xE0\xB8\x80"), "\xE0\xB8\x80");
  // 0xC2 begins the two-byte no-break space, but without its second byte it must stay.
  EXPECT_EQ(CsvData::Trim("\xC2"), "\xC2");
}

}  // namespace
