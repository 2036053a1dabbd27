/*
 * Checks how an SDK callback string splits into an integer type and a message, and which strings
 * yield no result at all.
 */
#include <gtest/gtest.h>

#include "services/NimbusMessage.h"

using com::nimbus::ParseNimbusMessage;

TEST(NimbusMessage, SplitsAtTheFirstComma) {
  struct Case {
    const char* text;
    int type;
    const char* msg;
  };
  const Case cases[] = {
      {"1,true", 1, "true"},
      {"0,false", 0, "false"},
      {"1,", 1, ""},
      {"7,a,b,c", 7, "a,b,c"},
      {"-3,x", -3, "x"},
      {"12345,{\"k\":1}", 12345, "{\"k\":1}"},
  };
  // Later commas stay in the message, and an empty message is valid as long as the comma is there.
  for (const Case& c : cases) {
    auto parsed = ParseNimbusMessage(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->type, c.type) << c.text;
    EXPECT_EQ(parsed->msg, c.msg) << c.text;
  }
}

TEST(NimbusMessage, RejectsMalformedStrings) {
  // The type must fill everything before the comma, without spaces or stray characters, and the
  // twenty-digit number is too large even for a 64-bit integer.
  const char* bad[] = {"", "true", ",true", "x,true", "1x,true", " 1,true", "1 ,true",
                       "99999999999999999999,true", "+,true", "-,true"};
  for (const char* text : bad) EXPECT_FALSE(ParseNimbusMessage(text).has_value()) << '"' << text << '"';
}
