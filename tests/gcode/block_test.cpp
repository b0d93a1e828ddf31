/*
 * Exercises the block without the parser: words go in through AddWord and the source line through
 * SetLine, and both are read back by lookups, number reading and comment extraction. Words keep
 * their order and original text. A lookup takes the first word with the letter in either case, and
 * deleting that word passes the letter on to the next one. Number results are held to the exact
 * double, and the line to its full text with a NUL after it.
 */
#include "gcode/block.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gcode/number_text.h"
#include "parser_fixture.h"

namespace moltrane {
namespace {

using testing::Words;

TEST(BlockWords, AddWordKeepsOrderAndRefusesTheTwentySixthWordAndLongValues) {
  Block block;
  EXPECT_TRUE(AddWord(block, 'G', "1"));
  EXPECT_TRUE(AddWord(block, 'X', std::string(30, '9')));
  EXPECT_FALSE(AddWord(block, 'Y', std::string(31, '9')));
  // The refused Y took no place, so two words are stored and counting from 2 fills the block to
  // exactly 25.
  for (int i = 2; i < Block::kMaxWords; ++i) EXPECT_TRUE(AddWord(block, 'Z', "1"));
  EXPECT_EQ(block.word_count, 25);
  EXPECT_FALSE(AddWord(block, 'A', "1"));
  EXPECT_EQ(block.word_count, 25);
  ClearBlock(block);
  EXPECT_EQ(block.word_count, 0);
  EXPECT_FALSE(HasWord(block, 'G'));
}

TEST(BlockWords, LookupsActOnTheFirstWordWithTheLetter) {
  Block block;
  AddWord(block, 'G', "1");
  AddWord(block, 'X', "1.5");
  AddWord(block, 'G', "2");
  AddWord(block, 'P', "abc");
  EXPECT_TRUE(HasWord(block, 'X'));
  EXPECT_FALSE(HasWord(block, 'Y'));
  // Indexes count from 1, which leaves 0 free to mean that the letter is absent. The matching
  // entry in words is one lower.
  EXPECT_EQ(WordIndex(block, 'G'), 1);
  EXPECT_EQ(WordIndex(block, 'X'), 2);
  EXPECT_EQ(WordIndex(block, 'Y'), 0);
  EXPECT_EQ(WordIndex(block, 'x'), 2);  // a dialect letter configured in lower case
  // Upper case is applied on reading. The stored value stays "abc", as the list after the delete
  // below shows.
  EXPECT_EQ(WordText(block, 'P'), "ABC");
  EXPECT_EQ(WordText(block, 'Y'), "");
  EXPECT_EQ(WordReal(block, 'G'), 1);
  EXPECT_EQ(WordReal(block, 'Y'), 0);
  // One call removes one word, so the later G moves up and becomes the word that lookups find.
  DeleteWord(block, 'G');
  EXPECT_EQ(Words(block), "X 1.5|G 2|P abc");
  // Deleting a letter the block does not have changes nothing, so a caller need not look first.
  DeleteWord(block, 'Y');
  EXPECT_EQ(block.word_count, 3);
  EXPECT_EQ(WordReal(block, 'G'), 2);
  // The last word of a letter gone, the letter is gone; a cleared block takes new words.
  DeleteWord(block, 'g');
  EXPECT_FALSE(HasWord(block, 'G'));
  EXPECT_TRUE(HasWord(block, 'P'));
  ClearBlock(block);
  EXPECT_FALSE(HasWord(block, 'X'));
  AddWord(block, 'x', "3");
  EXPECT_TRUE(HasWord(block, 'X'));
  EXPECT_EQ(Words(block), "x 3");
}

// The first word of each letter is kept as words come and go; every lookup must still name the
// word a search from the front finds, for both cases of a letter and for a character that is no
// letter.
int FirstBySearch(const Block& block, char letter) {
  // Folding is limited to a to z, so other characters match themselves alone.
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (int i = 0; i < block.word_count; ++i) {
    if (upper(block.words[i].letter) == upper(letter)) return i + 1;
  }
  return 0;
}

struct ChurnCase {
  const char* letters;  // one word each, in order
  const char* deleted;  // DeleteWord for each, in order
  const char* left;     // Words() after
};

TEST(BlockWords, LookupsFollowTheWordsThroughDeletes) {
  // In "AbBaC" the values are 2 to 6 in order. Deleting B takes the lower-case b with 3, because
  // it comes first, and deleting a takes A with 2, which leaves "B 4|a 5|C 6". Letters that are
  // absent, such as the Q in the row with M and T, must leave the rest alone.
  const ChurnCase cases[] = {
      {"GXYGZ", "G", "X 3|Y 4|G 5|Z 6"},
      {"GXYGZ", "GG", "X 3|Y 4|Z 6"},
      {"NGXGX", "NXG", "G 5|X 6"},
      {"XXXX", "XX", "X 4|X 5"},
      {"AbBaC", "Ba", "B 4|a 5|C 6"},
      {"GX#Y#", "#G", "X 3|Y 5|# 6"},
      {"MMTGXY", "MTMNGQ", "X 6|Y 7"},
      {"GXYZ", "Z", "G 2|X 3|Y 4"},
  };
  for (const ChurnCase& c : cases) {
    Block block;
    // Each word gets a different value, so the comparison shows which of several equal letters was
    // removed.
    int n = 2;
    for (const char* l = c.letters; *l != 0; ++l) AddWord(block, *l, std::to_string(n++));
    for (const char* d = c.deleted; *d != 0; ++d) DeleteWord(block, *d);
    EXPECT_EQ(Words(block), c.left) << c.letters << " less " << c.deleted;
    // The pairs @ and `, and [ and {, lie 32 apart just like the two cases of a letter. A lookup
    // that folds case by changing one bit would confuse them.
    for (const char letter : std::string("ABCGMNTXYZQabgxy#@[`{")) {
      const int first = FirstBySearch(block, letter);
      EXPECT_EQ(WordIndex(block, letter), first) << c.letters << " less " << c.deleted << ": " << letter;
      EXPECT_EQ(HasWord(block, letter), first != 0) << c.letters << " less " << c.deleted << ": " << letter;
      const double number = first == 0 ? 0.0 : NumberOrZero(block.words[first - 1].Value());
      EXPECT_EQ(WordReal(block, letter), number) << c.letters << " less " << c.deleted << ": " << letter;
    }
  }
}

TEST(BlockWords, AValueKeepsItsTextAtEveryLength) {
  // No character occurs twice, so a byte that is lost or shifted while storing shows at any
  // length, from the empty text to the longest value.
  const std::string digits = "1234567890abcdefghijklmnopqrstuvwxyz";
  for (std::size_t length = 0; length <= Word::kMaxValueLength; ++length) {
    Block block;
    const std::string text = digits.substr(0, length);
    ASSERT_TRUE(AddWord(block, 'P', text, 0));
    EXPECT_EQ(block.words[0].Value(), text) << length;
  }
}

struct NumberCase {
  const char* text;
  double real;
  int integer;
};

TEST(BlockWords, WordRealAndWordIntReadTheNumberRule) {
  // Blanks are accepted before a number but not after it, and text that is no number reads as 0.
  // Whole numbers round halves to even, so 2147483646.5 gives 2147483646. Beyond the 32-bit range
  // they stop at its ends: 9e12 gives 2147483647.
  const NumberCase cases[] = {
      {"1.5", 1.5, 2},       {"-.5", -0.5, 0},     {"5.", 5, 5},          {"+2", 2, 2},
      {"  7", 7, 7},         {"3.5", 3.5, 4},      {"2.5", 2.5, 2},       {"-2.5", -2.5, -2},
      {"1E3", 1000, 1000},   {"1e-2", 0.01, 0},    {"1.2.3", 0, 0},       {"", 0, 0},
      {".", 0, 0},           {"-", 0, 0},          {"1E", 0, 0},          {"7 ", 0, 0},
      {"abc", 0, 0},         {"1e999", 0, 0},      {"1e-999", 0, 0},      {"9e12", 9e12, 2147483647},
      {"-9e12", -9e12, -2147483647 - 1},
      {"6", 6, 6},           {"-0", 0, 0},         {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483648.0, -2147483647 - 1},                {"2147483648", 2147483648.0, 2147483647},
      {"-2147483649", -2147483649.0, -2147483647 - 1},                {"1e-300", 1e-300, 0},
      {"2147483646.5", 2147483646.5, 2147483646},                     {"2147483647.5", 2147483647.5, 2147483647},
      {"-2147483648.5", -2147483648.5, -2147483647 - 1},              {"2.0000000001", 2.0000000001, 2},
  };
  for (const NumberCase& c : cases) {
    Block block;
    ASSERT_TRUE(AddWord(block, 'M', c.text));
    EXPECT_EQ(WordReal(block, 'M'), c.real) << c.text;
    EXPECT_EQ(WordInt(block, 'M'), c.integer) << c.text;
  }
  EXPECT_FALSE(ReadNumberText("1e999"));
  // Some C library conversions accept infinities, NaN and hexadecimal. None of these is a number
  // in a program, so there must be no value at all.
  EXPECT_FALSE(ReadNumberText("inf"));
  EXPECT_FALSE(ReadNumberText("nan"));
  EXPECT_FALSE(ReadNumberText("0x10"));
}

// Program numbers read to the very double a correctly rounded conversion gives, whatever way the
// reading takes: the estimate and every printed position depend on the last bit.
TEST(BlockWords, NumberTextReadsTheCorrectlyRoundedDouble) {
  std::vector<std::string> texts = {"0.1",   "2.675", "-0.0", "123456789012345", ".000000000000001",
                                    "999999999999999.", "9007199254740993", "0000000000000001.5",
                                    "1.7976931348623157", "4.35", "0.3", "-1234.5678", "1E-5", "12.5e3"};
  char text[64];
  for (long n = -30000; n <= 30000; n += 7) {
    std::snprintf(text, sizeof text, "%.4f", n * 0.0013);
    texts.emplace_back(text);
    std::snprintf(text, sizeof text, "%.6f", n * 3.14159);
    texts.emplace_back(text);
  }
  for (const std::string& t : texts) {
    double expected = 0;
    const bool negative = t[0] == '-';
    const char* from = t.c_str() + (negative ? 1 : 0);
    // The standard conversion is the reference because it rounds correctly. The sign is taken off
    // first and put back by negation, so "-0.0" must give a negative zero, which the byte
    // comparison below tells from a positive one.
    std::from_chars(from, t.c_str() + t.size(), expected);
    if (negative) expected = -expected;
    const std::optional<double> read = ReadNumberText(t);
    ASSERT_TRUE(read) << t;
    EXPECT_EQ(std::memcmp(&*read, &expected, sizeof expected), 0) << t;
  }
  // Out of range: too large where the first significant digit lands past the range, else 0.
  struct KindCase {
    const char* text;
    NumberTextKind kind;
  };
  // 200.0e306 is 2e308, just above the largest double of about 1.8e308, and so too large.
  // 1000e-330 is 1e-327, below the smallest double, and counts as a number that is zero. Digits
  // that are all zero stay zero whatever the exponent.
  const KindCase kinds[] = {{"1e999", NumberTextKind::TooLarge},     {"-1e999", NumberTextKind::TooLarge},
                            {"200.0e306", NumberTextKind::TooLarge}, {"0.0001e400", NumberTextKind::TooLarge},
                            {"1e-999", NumberTextKind::Number},      {"1000e-330", NumberTextKind::Number},
                            {"00.00e999", NumberTextKind::Number},   {"1.5e", NumberTextKind::NotNumber}};
  for (const KindCase& c : kinds) {
    // Starting at 1 shows that a refused text sets the value to 0 and does not leave it as it was.
    double value = 1;
    EXPECT_EQ(ParseNumberText(c.text, value), c.kind) << c.text;
    if (c.kind != NumberTextKind::Number) {
      EXPECT_EQ(value, 0) << c.text;
    }
  }
}

// The line is kept in a buffer that only grows: every line, longer or shorter than the one
// before, reads back whole with a NUL after it, and so does a part of the block's own line.
TEST(BlockLine, SetLineKeepsEveryLengthWithANulAfterIt) {
  std::string text;
  for (int n = 0; n < 200; ++n) text += static_cast<char>('A' + n % 26);
  Block block;
  // Lengths just below, at and above 16, 32 and 48 catch mistakes in copying by blocks. The short
  // ones after 199 run while the buffer still holds old text behind the new end.
  for (const std::size_t length : {0, 1, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48, 49, 64, 199, 5, 0, 40, 2}) {
    block.SetLine(std::string_view(text).substr(0, length));
    EXPECT_EQ(block.Line(), text.substr(0, length)) << length;
    EXPECT_EQ(block.Line().data()[length], '\0') << length;
  }
  block.SetLine(text);
  // The new text is a part of the buffer being written, 3 characters further on. The copy has to
  // cope with source and target overlapping.
  block.SetLine(block.Line().substr(3, 150));
  EXPECT_EQ(block.Line(), text.substr(3, 150));
  EXPECT_EQ(block.Line().data()[150], '\0');
  block.SetLine(block.Line());
  EXPECT_EQ(block.Line(), text.substr(3, 150));
  const std::string longest(Block::kMaxLineLength + 5, 'X');
  block.SetLine(longest);
  // SetLine itself cuts a text that is too long and reports nothing, so a caller that wants such a
  // line refused has to check the length first.
  EXPECT_EQ(block.Line().size(), Block::kMaxLineLength);
  EXPECT_EQ(block.Line().data()[Block::kMaxLineLength], '\0');
}

struct CommentCase {
  const char* line;
  const char* comment;
};

TEST(BlockComments, CommentTextFollowsParenthesesSemicolonsAndBrackets) {
  // A comment in parentheses keeps them, nested ones included, and several are joined without a
  // gap. A semicolon takes the rest of the line but is itself left out. Inside brackets both
  // belong to an expression, so "X[1;2] ; after" gives " after". A closing parenthesis without an
  // opening one starts nothing.
  const CommentCase cases[] = {
      {"G1 X1 (CUT ONE)", "(CUT ONE)"},
      {"G1 (a) X1 (b)", "(a)(b)"},
      {"G1 X1; TEXT", " TEXT"},
      {"G1 X1 ; (A) [B]", " (A) [B]"},
      {"(outer (inner) end) G1", "(outer (inner) end)"},
      {"X[(1+2)] (real)", "(real)"},
      {"X[1;2] ; after", " after"},
      {"(open to the end", "(open to the end"},
      {"G1 X1) Y2", ""},
      {"G1 X1", ""},
      {"(A ; B) C", "(A ; B)"},
  };
  for (const CommentCase& c : cases) {
    Block block;
    // Nothing is parsed here, because the comment is taken straight from the stored line and needs
    // no words.
    block.SetLine(c.line);
    EXPECT_EQ(CommentText(block), c.comment) << c.line;
  }
}

}  // namespace
}  // namespace moltrane
