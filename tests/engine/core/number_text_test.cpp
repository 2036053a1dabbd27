// Numbers as text: the game's own conversion must give exactly the text the desktop's standard library
// gives (replay files and saves made before it, and on other platforms, stay byte-identical) and read back
// every value it writes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/NumberText.h"

namespace {

template <class T> std::string Standard(T v) {
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <class T> void ExpectSameAsStandard(T v) {
  ASSERT_EQ(hoist::FormatShortest(v), Standard(v)) << "bits of " << Standard(v);
  if (!std::isfinite(v)) return;
  T back = 0;
  ASSERT_TRUE(hoist::ParseFloating(hoist::FormatShortest(v), back)) << Standard(v);
  ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << Standard(v);  // -0 stays -0
}

TEST(NumberText, EdgeValuesMatchTheStandardText) {
  const double doubles[] = {0.0, -0.0, 0.1, 0.2, 0.3, 1.0 / 3, 0.0125, 1e-7, 100000, 1200000, 123456, 1e15, 1e16,
                            1e21, 1e22, 1e23, 9.999999999999999e22, 1.2345678901234567e20, 5e-324, 2.2250738585072014e-308,
                            2.225073858507201e-308, std::numeric_limits<double>::max(), 9007199254740993.0, 0.5, 2.5,
                            -1.5e-5, 4.35, 1e300, std::ldexp(1.0, 60), std::ldexp(1.0, -1022), 65536.0 * 65536.0 * 65536.0,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double d : doubles) ExpectSameAsStandard(d);
  const float floats[] = {0.0f, -0.0f, 0.1f, 1.0f / 3, 0.0125f, 540, 960, 16777216.0f, 16777217.0f, 3.4028235e38f,
                          1.17549435e-38f, 1.4e-45f, 7.038531e-26f, 1e10f, 1e-10f, 33554432.0f, 8.589973e9f,
                          std::numeric_limits<float>::infinity()};
  for (float f : floats) ExpectSameAsStandard(f);
  // Every power of two: where the gap below a value is half the gap above it.
  for (int e = -1074; e <= 1023; ++e) ExpectSameAsStandard(std::ldexp(1.0, e));
  for (int e = -149; e <= 127; ++e) ExpectSameAsStandard(std::ldexp(1.0f, e));
}

TEST(NumberText, RandomValuesMatchTheStandardText) {
  std::mt19937_64 rng(20240601);
  for (int i = 0; i < 40000; ++i) {
    uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    uint32_t bits32 = static_cast<uint32_t>(bits >> 16);
    float f;
    std::memcpy(&f, &bits32, sizeof f);
    if (!std::isnan(d)) ExpectSameAsStandard(d);
    if (!std::isnan(f)) ExpectSameAsStandard(f);
    // Values like the game's own: times, screen positions, prices.
    ExpectSameAsStandard(static_cast<double>(rng() % 10000000) / 1000.0);
    ExpectSameAsStandard(static_cast<float>(rng() % 1000000) * 0.0125f);
  }
}

TEST(NumberText, NotANumberKeepsItsSign) {
  EXPECT_EQ(hoist::FormatShortest(std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(hoist::FormatShortest(-std::numeric_limits<float>::quiet_NaN()), "-nan");
}

TEST(NumberText, ParsingAcceptsWhatTheStandardReaderAccepts) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"0", true},      {"-0", true},      {"1.5", true},    {".5", true},      {"5.", true},      {"1e3", true},
      {"1E-3", true},   {"1e+3", true},    {"0012", true},   {"inf", true},     {"-Infinity", true}, {"NaN", true},
      {"1e400", false}, {"1e-400", false}, {"0e-400", true}, {"", false},       {"-", false},      {".", false},
      {"+1", false},    {" 1", false},     {"1 ", false},    {"1e", false},     {"1e+", false},    {"0x10", false},
      {"1.2.3", false}, {"--1", false},    {"e5", false},    {"1,5", false},    {"infin", false},  {"nan(1)", false},
  };
  for (const Case& c : cases) {
    double d = 42;
    EXPECT_EQ(hoist::ParseFloating(c.text, d), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(d, 42) << "a failed read leaves the value alone: " << c.text;
      continue;
    }
    double standard = 0;
    const char* end = c.text + std::strlen(c.text);
    auto r = std::from_chars(c.text, end, standard);
    ASSERT_EQ(r.ptr, end) << c.text;
    if (std::isnan(standard)) EXPECT_TRUE(std::isnan(d)) << c.text;
    else EXPECT_EQ(d, standard) << c.text;
  }
  // Floats round from the text, not through a double (which could round twice).
  float f = 0;
  ASSERT_TRUE(hoist::ParseFloating("1.00000005960464477539062500001", f));
  EXPECT_EQ(f, 1.00000012f);
  EXPECT_FALSE(hoist::ParseFloating("1e39", f));  // beyond float, though a double would hold it
}

}  // namespace
