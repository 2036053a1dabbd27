/*
 * Checks LevelTable in its two modes: without a table the look-ups compute values from formulas,
 * and after Load they read columns of the given text. The formula tests compare levels 0 to 5 with
 * literal values, then go on to negative levels and the int limits. The table tests cover clamping
 * to the first and last value, gaps, and columns that end up empty and fall back to their formula.
 * The last two look at the parsed lists directly, for odd layouts and for a bad cell that ends the
 * load. Each table is built inside its test, so no loaded values carry over.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/LevelTable.h"

namespace {

TEST(LevelTable, FormulasWithoutTableGiveTheTabledValues) {
  struct Row {
    int level, needExp, expByLevel, moneyGain, arrowPrice, expPrice, force;
  };
  // Level 5 shows the rounding in the needed experience: 32 x 30 + round(2.5) x 10 = 960 + 20 =
  // 980, the half going to the even 2.
  const Row rows[] = {
      {0, 30, 20, 30, 15, 40, 8},       {1, 60, 24, 65, 60, 80, 16},     {2, 130, 33, 138, 130, 175, 24},
      {3, 260, 44, 296, 260, 350, 32},  {4, 500, 63, 634, 500, 670, 48}, {5, 980, 123, 1358, 980, 1310, 56},
  };
  LevelTable table;
  for (const Row& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    EXPECT_EQ(table.LevelNeedExp(r.level), r.needExp);
    EXPECT_EQ(table.GetExpByLevel(r.level), r.expByLevel);
    EXPECT_EQ(table.GetPlayerMoneyGainByLevel(r.level), r.moneyGain);
    EXPECT_EQ(table.GetArrowShopPriceByLevel(r.level), r.arrowPrice);
    EXPECT_EQ(table.GetExpPriceByLevel(r.level), r.expPrice);
    EXPECT_EQ(table.GetForceByLevel(r.level), r.force);
    EXPECT_EQ(table.FigureGetMaxForceByItemIndex(r.level), r.force);
  }
}

TEST(LevelTable, FormulasUseTheUnclampedLevelAndSaturate) {
  LevelTable table;
  // Negative levels: 2^-1 x 30 = 15, round(-0.5) = 0 (halves to even).
  EXPECT_EQ(table.LevelNeedExp(-1), 15);
  // This is -32, one step of 8 below the -24 that 8 x (level + 1) would give.
  EXPECT_EQ(table.GetForceByLevel(-4), (-4 - 1) * 8 + 8);
  EXPECT_EQ(table.GetExpByLevel(-1), 2);  // 15 x 0.125 = 1.875 -> 2
  EXPECT_EQ(table.LevelNeedExp(6), 64 * 30 + 30);  // round(3) x 10
  // Far past any real level the prices stop at the int limit rather than wrapping around.
  EXPECT_EQ(table.LevelNeedExp(200), INT_MAX);
  EXPECT_EQ(table.GetPlayerMoneyGainByLevel(INT_MAX), INT_MAX);
  EXPECT_EQ(table.GetForceByLevel(INT_MAX), INT_MAX);
  EXPECT_EQ(table.GetExpPriceByLevel(INT_MIN), INT_MIN);
  EXPECT_GT(table.GetExpByLevel(1000), 0);
}

TEST(LevelTable, TableValuesClampAtBothEnds) {
  LevelTable table;
  // The first line is a header and is skipped, so level 0 reads the row that starts with 100.
  ASSERT_TRUE(table.Load("need,money,price,force\n100,10,40,9\n200,20,60,12\n300,30,90,15\n", "test table"));
  EXPECT_EQ(table.LevelNeedExp(7), 300);
  EXPECT_EQ(table.LevelNeedExp(-1), 100);
  EXPECT_EQ(table.LevelNeedExp(1), 200);
  EXPECT_EQ(table.GetPlayerMoneyGainByLevel(99), 30);
  EXPECT_EQ(table.GetForceByLevel(0), 9);
  // Both price look-ups read column 2; only their fallbacks differ.
  for (int level : {-2, 0, 1, 2, 9}) EXPECT_EQ(table.GetExpPriceByLevel(level), table.GetArrowShopPriceByLevel(level));
  EXPECT_EQ(table.GetArrowShopPriceByLevel(0), 40);
  // GetExpByLevel follows the table's need: 100 / 1.5 = 66.7 -> 67, 300 / 6 = 50.
  EXPECT_EQ(table.GetExpByLevel(0), 67);
  EXPECT_EQ(table.GetExpByLevel(3), 300 / 6);
}

TEST(LevelTable, ColumnWithGapsShiftsLaterValuesDown) {
  LevelTable table;
  ASSERT_TRUE(table.Load("h\n1,10,,100\n2,20,5,200\n3,,6,\n", "test table"));
  EXPECT_EQ(table.playerNeedExpList, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(table.playerGetMoneyList, (std::vector<int>{10, 20}));
  EXPECT_EQ(table.itemNeedMoneyList, (std::vector<int>{5, 6}));
  EXPECT_EQ(table.itemExpList, (std::vector<int>{100, 200}));
  EXPECT_EQ(table.GetArrowShopPriceByLevel(0), 5);  // level 0 gets the value written on the level-1 line
  // The money column has two values, so level 2 is clamped to the second, although the third row
  // left that cell blank.
  EXPECT_EQ(table.GetPlayerMoneyGainByLevel(2), 20);
}

TEST(LevelTable, EmptyColumnFallsBackToItsFormula) {
  LevelTable table;
  ASSERT_TRUE(table.Load("h\n100,,,\n200\n", "test table"));
  // The first column has two values and clamps level 5 to 200. The other three have no values at
  // all, so their look-ups give the formula results.
  EXPECT_EQ(table.LevelNeedExp(5), 200);
  EXPECT_EQ(table.GetArrowShopPriceByLevel(0), 15);
  EXPECT_EQ(table.GetExpPriceByLevel(0), 40);
  EXPECT_EQ(table.GetForceByLevel(4), 48);
}

TEST(LevelTable, LayoutDetails) {
  LevelTable table;
  // CR line ends, a white-space-only line, bar/comma mix, extra cells ignored, signs accepted.
  ASSERT_TRUE(table.Load("need|money|price|force\r\n 10 | 20 , 30 |40,999,abc\r\n\r\n\n+11,-21,31,41\r\n", "t"));
  EXPECT_EQ(table.playerNeedExpList, (std::vector<int>{10, 11}));
  EXPECT_EQ(table.playerGetMoneyList, (std::vector<int>{20, -21}));
  EXPECT_EQ(table.itemNeedMoneyList, (std::vector<int>{30, 31}));
  EXPECT_EQ(table.itemExpList, (std::vector<int>{40, 41}));
}

TEST(LevelTable, BadCellStopsTheLoadAndKeepsWhatCameBefore) {
  struct Case {
    const char* text;
    std::vector<int> need;
    std::vector<int> money;
  };
  // In the first case 3 is kept, being read before the bad cell on its line, and the line "5,6" is
  // never reached. The others fail on a fraction, a number beyond int, a space inside a cell and a
  // doubled sign.
  const Case cases[] = {
      {"h\n1,2\n3,x4\n5,6\n", {1, 3}, {2}},
      {"h\n1,2\n1.5,7\n", {1}, {2}},
      {"h\n99999999999,1\n", {}, {}},
      {"h\n1 2,3\n", {}, {}},
      {"h\n++1\n", {}, {}},
  };
  for (const Case& c : cases) {
    LevelTable table;
    EXPECT_FALSE(table.Load(c.text, "test table")) << c.text;
    EXPECT_EQ(table.playerNeedExpList, c.need) << c.text;
    EXPECT_EQ(table.playerGetMoneyList, c.money) << c.text;
  }
}

}  // namespace
