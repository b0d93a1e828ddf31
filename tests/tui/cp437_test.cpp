// The code page 437 table: known glyphs, one printable glyph per code that reads back to its
// code, and the stand-ins outside a UTF-8 locale.
#include "tui/cp437.h"

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace moltrane {
namespace {

// Fixed pairs pin the table to the real code page. The test over all codes below would also pass
// with two glyphs swapped, since it only asks that they differ and read back.
TEST(Cp437, KnownGlyphs) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {
      {0x00, 0x2007},  // blank on the PC, a figure space here
      {0x01, 0x263A}, {0x04, 0x2666}, {0x07, 0x2022}, {0x10, 0x25BA}, {0x18, 0x2191}, {0x19, 0x2193},
      {0x1A, 0x2192}, {0x1B, 0x2190}, {0x1E, 0x25B2}, {0x1F, 0x25BC}, {0x20, U' '},   {0x41, U'A'},
      {0x7E, U'~'},   {0x7F, 0x2302}, {0x80, 0x00C7}, {0x81, 0x00FC}, {0x82, 0x00E9}, {0x9C, 0x00A3},
      {0x9E, 0x20A7}, {0xA9, 0x2310}, {0xB0, 0x2591}, {0xB1, 0x2592}, {0xB2, 0x2593}, {0xB3, 0x2502},
      {0xBA, 0x2551}, {0xBB, 0x2557}, {0xBC, 0x255D}, {0xC4, 0x2500}, {0xC5, 0x253C}, {0xC9, 0x2554},
      {0xCD, 0x2550}, {0xCE, 0x256C}, {0xD9, 0x2518}, {0xDA, 0x250C}, {0xDB, 0x2588}, {0xDF, 0x2580},
      {0xE0, 0x03B1}, {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xE6, 0x00B5}, {0xEC, 0x221E}, {0xF1, 0x00B1},
      {0xF2, 0x2265}, {0xF3, 0x2264}, {0xF8, 0x00B0}, {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFB, 0x221A},
      {0xFD, 0x00B2}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph);
  }
}

TEST(Cp437, EveryCodeHasItsOwnPrintableSingleWidthGlyph) {
  // iswprint and wcwidth answer for the current LC_CTYPE, and in the plain "C" locale they would
  // reject glyphs outside ASCII. Without this locale the checks mean nothing, so the test stops
  // here.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    // insert reports false for a glyph already in the set. Two codes with one glyph could not both
    // read back to their own code.
    EXPECT_TRUE(seen.insert(glyph).second) << "shared glyph";
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "a control character";
    EXPECT_TRUE(std::iswprint(static_cast<wint_t>(glyph)));
    // A glyph two cells wide would push the rest of its screen row to the right.
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1);
    EXPECT_EQ(UnicodeToCp437(glyph), code);
  }
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(UnicodeToCp437(0x4E00), std::nullopt);
  // Code 0x1B shows as the left arrow, 0x2190. The control character U+001B is therefore not a
  // glyph of the table, although its number is a valid code.
  EXPECT_EQ(UnicodeToCp437(0x1B), std::nullopt);
}

// The cases cover each length from one to four bytes. 0xB0 is 10110000 in binary: its top two bits
// go into 0xC2 and its low six into 0xB0. The last glyph is outside the code page and is there for
// the four-byte form.
TEST(Cp437, Utf8Bytes) {
  const struct {
    char32_t glyph;
    std::string bytes;
  } cases[] = {
      {U'A', "A"}, {0x00B0, "\xC2\xB0"}, {0x2591, "\xE2\x96\x91"}, {0x221E, "\xE2\x88\x9E"}, {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    char out[4];
    const int n = EncodeUtf8(c.glyph, out);
    // The encoder's bytes are taken by the returned count, as the buffer of four has no room for a
    // terminator after the longest form.
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.bytes);
  }
}

TEST(Cp437, StandInsOutsideUtf8) {
  const struct {
    std::uint8_t code;
    // The letter of the terminal's alternate character set (q is a horizontal line, x a vertical
    // one), or 0 where there is none. Single and double lines share a letter, so 0xC4 and 0xCD
    // differ only in their ASCII form, '-' and '='.
    char line_drawing;
    char ascii;
  } cases[] = {
      {0xC4, 'q', '-'}, {0xCD, 'q', '='}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xDA, 'l', '+'},
      {0xC9, 'l', '+'}, {0xBF, 'k', '+'}, {0xBC, 'j', '+'}, {0xC0, 'm', '+'}, {0xC3, 't', '+'},
      {0xB9, 'u', '+'}, {0xC1, 'v', '+'}, {0xCB, 'w', '+'}, {0xCE, 'n', '+'}, {0xB0, 'a', ':'},
      {0xDB, '0', '#'}, {0xF8, 'f', 'o'}, {0xF1, 'g', '+'}, {0x18, '-', '^'}, {0x19, '.', 'v'},
      {0x1A, '+', '>'}, {0x1B, ',', '<'}, {0x41, 0, 'A'},   {0x82, 0, 'e'},   {0xEC, 0, '8'},
      {0x00, 0, ' '},   {0xFF, 0, ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(Cp437StandInFor(c.code).line_drawing, c.line_drawing);
    EXPECT_EQ(Cp437StandInFor(c.code).ascii, c.ascii);
  }
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    const Cp437StandIn stand_in = Cp437StandInFor(static_cast<std::uint8_t>(code));
    // Holds for all 256 codes, so a caller can print the ASCII form without checking it.
    EXPECT_TRUE(stand_in.ascii >= 0x20 && stand_in.ascii < 0x7F);
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(stand_in.ascii, code);
    }
    // Every box line has its line-drawing letter.
    if (glyph >= 0x2500 && glyph < 0x2580) {
      // The range is Unicode's box drawing block; 0x2580, the upper half block, is the first glyph
      // past it.
      EXPECT_NE(stand_in.line_drawing, 0);
    }
  }
}

}  // namespace
}  // namespace moltrane
