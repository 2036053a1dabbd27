#include <gtest/gtest.h>

#include "localization/Localization_Group.h"
#include "util/CsvData.h"

namespace {

Localization_Group TableOf(const char* text) {
  Localization_Group group;
  group.Analysis(CsvData::AnalysisCSVData(text, 1));
  return group;
}

TEST(LocalizationTable, LanguagesAreColumnsAfterTheId) {
  Localization_Group group = TableOf("id,zh,en,th\nWin,干得好,Good Job!,เยี่ยม\n");
  EXPECT_EQ(LocalizeText(group, "Win", 0, ""), "干得好");
  EXPECT_EQ(LocalizeText(group, "Win", 1, ""), "Good Job!");
  EXPECT_EQ(LocalizeText(group, "Win", 2, ""), "เยี่ยม");
  EXPECT_EQ(LocalizeText(group, "Win", 3, ""), std::nullopt);
  EXPECT_EQ(LocalizeText(group, "Win", -1, ""), std::nullopt);
  EXPECT_EQ(LocalizeText(group, "win", 1, ""), std::nullopt);  // ids are case-sensitive
  EXPECT_EQ(LocalizeText(group, "Lose", 1, ""), std::nullopt);
}

TEST(LocalizationTable, ContentAndLineBreakMarkers) {
  Localization_Group group = TableOf("h\nlevel&n,等级&n,LEVEL &n,เลเวล &n\nTwo,a/nb,first/nsecond,x\nPlain,p,plain,p\n"
                                     "Both,&n/n&n,&n/n&n\n");
  EXPECT_EQ(LocalizeText(group, "level&n", 1, "12"), "LEVEL 12");
  EXPECT_EQ(LocalizeText(group, "level&n", 0, "3"), "等级3");
  EXPECT_EQ(LocalizeText(group, "Plain", 1, "12"), "plain");
  EXPECT_EQ(LocalizeText(group, "Two", 1, ""), "first\nsecond");
  EXPECT_EQ(LocalizeText(group, "Both", 1, "7"), "7\n7");
  // The content goes in after the line breaks are made, so a "/n" inside it is left for the caller.
  EXPECT_EQ(LocalizeText(group, "level&n", 1, "a/nb"), "LEVEL a/nb");
}

TEST(LocalizationTable, FieldRules) {
  Localization_Group group = TableOf("h\n  Spaced  ,  中  ,  Spaced text  \nMixed|甲,B|C\nEmptyEn,中,,ไทย\nShort,只有中文\n");
  EXPECT_EQ(LocalizeText(group, "Spaced", 1, ""), "Spaced text");
  EXPECT_EQ(LocalizeText(group, "Spaced", 0, ""), "中");
  // A bar and a comma split alike.
  EXPECT_EQ(LocalizeText(group, "Mixed", 1, ""), "B");
  EXPECT_EQ(LocalizeText(group, "Mixed", 2, ""), "C");
  // An empty field is a text: "" rather than none, so no caller fallback.
  EXPECT_EQ(LocalizeText(group, "EmptyEn", 1, ""), "");
  EXPECT_EQ(LocalizeText(group, "EmptyEn", 2, ""), "ไทย");
  // Missing columns are none.
  EXPECT_EQ(LocalizeText(group, "Short", 0, ""), "只有中文");
  EXPECT_EQ(LocalizeText(group, "Short", 1, ""), std::nullopt);
}

TEST(LocalizationTable, RepeatedIdsAndCarriageReturnLines) {
  Localization_Group group = TableOf("id,zh,en,th\r\nFail,再试,Try Again!,ลองอีก\r\n\r\nFail,x,second,y\r\n");
  ASSERT_EQ(group.Localization_Packs.size(), 3u);
  EXPECT_EQ(LocalizeText(group, "Fail", 1, ""), "Try Again!");  // the first pack wins
  // The blank line still holds "\r": a pack with the empty id and no texts.
  EXPECT_EQ(group.Localization_Packs[1].id, "");
  EXPECT_TRUE(group.Localization_Packs[1].texts.empty());
  EXPECT_EQ(LocalizeText(group, "", 0, ""), std::nullopt);
  EXPECT_NE(group.GetPack("Fail"), nullptr);
  EXPECT_EQ(group.GetPack("Fail"), &group.Localization_Packs[0]);
  EXPECT_EQ(group.GetText("Fail", 2), "ลองอีก");
}

}  // namespace
