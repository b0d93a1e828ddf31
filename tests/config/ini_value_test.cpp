/*
 * Runs tables of texts through the integer, real and boolean parsers, where an empty optional
 * means the text is refused, and checks how reals are written back. The parsers take the whole
 * text or nothing, which is why a trailing blank or comment makes a value unreadable.
 */
#include "config/ini_value.h"

#include <gtest/gtest.h>

#include <optional>

namespace moltrane {
namespace {

// Leading blanks are skipped but a tab is not. Hex digits give the 32-bit pattern, so "$FFFFFFFF"
// is -1, while decimal text beyond the 32-bit range is refused.
TEST(IniValue, IntegerParseRules) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"5", 5},         {"  -12", -12},    {"+7", 7},       {"$1F", 31},     {"$ff", 255},
      {"-$10", -16},    {"5 ;comment", {}}, {"5 ", {}},     {"", {}},        {"-", {}},
      {"$", {}},        {"1.0", {}},        {"x5", {}},     {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},     {"2147483648", {}}, {"99999999999", {}},
      {"$FFFFFFFF", -1}, {"$123456789", {}}, {"\t5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
}

// An exponent without digits, an overflow such as "1e999", and the C spellings "nan", "inf" and
// "0x10" are refused.
TEST(IniValue, RealParseRules) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"2500", 2500.0}, {"  -0.5", -0.5}, {".5", 0.5},  {"5.", 5.0},      {"1e3", 1000.0},
      {"1.5E-2", 0.015}, {"+3", 3.0},     {"1e", {}},   {"0.5 ;x", {}},   {"0.5 ", {}},
      {"", {}},         {"abc", {}},      {"1e999", {}}, {"nan", {}},     {"inf", {}},
      {"0x10", {}},     {"-", {}},        {".", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIniReal(c.text), c.value) << c.text;
}

TEST(IniValue, BooleanParseRules) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  };
  const Case cases[] = {{"yes", true},  {"True", true}, {"NO", false}, {"false", false},
                        {" yes", {}},   {"yes ", {}},   {"1", {}},     {"", {}},
                        {"Y", {}}};
  for (const Case& c : cases) EXPECT_EQ(ParseIniBool(c.text), c.value) << c.text;
}

// A value that rounds to zero is written without its sign: -1e-14 is too small for twelve decimals
// and gives plain zeros.
TEST(IniValue, RealsAreWrittenWithTwelveDecimals) {
  EXPECT_EQ(FormatIniReal(0.001), "0.001000000000");
  EXPECT_EQ(FormatIniReal(2500), "2500.000000000000");
  EXPECT_EQ(FormatIniReal(-1.25), "-1.250000000000");
  EXPECT_EQ(FormatIniReal(-0.0), "0.000000000000");
  EXPECT_EQ(FormatIniReal(-1e-14), "0.000000000000");
}

}  // namespace
}  // namespace moltrane
