/*
 * Feeds single program lines to the block parser and compares the result code, the words left in
 * the block and the problem text. Tables run through ExpectLines, which gives each row a fresh
 * ParserFixture, while cases about leftovers parse several lines into one block. Words read before
 * a fault stay in the block, so the tables give expected words for failing lines too; a line over
 * the length limit leaves none. Number checks compare the value stored during the scan with a
 * separate reading of the word's text.
 */
#include "gcode/block_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gcode/number_text.h"
#include "parser_fixture.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::ParserFixture;
using testing::Words;

struct LineCase {
  const char* line;
  const char* words;    // see Words()
  const char* problem;  // empty when the line parses
};

void ExpectLines(const LineCase* begin, const LineCase* end, bool execute_slash = false) {
  for (const LineCase* c = begin; c != end; ++c) {
    ParserFixture f;
    f.execute_slash = execute_slash;
    // The expected result follows from the problem text: an empty text means Ok and anything else
    // means Problem, so a row cannot contradict itself.
    const ResultCode expected = *c->problem == '\0' ? ResultCode::Ok : ResultCode::Problem;
    EXPECT_EQ(f.Parse(c->line), expected) << c->line;
    EXPECT_EQ(Words(f.block), c->words) << c->line;
    EXPECT_EQ(f.problem.Text(), c->problem) << c->line;
  }
}

// Taking the table by reference lets the compiler supply its length, so adding a row needs no
// count to be updated.
template <std::size_t N>
void ExpectLines(const LineCase (&cases)[N], bool execute_slash = false) {
  ExpectLines(cases, cases + N, execute_slash);
}

constexpr const char* kInvalidBlank = "Line contains invalid OpCode of ' '.";
constexpr const char* kMissingValue = "Line is missing a value, variable or expression.";
// This differs from a missing value in what stays behind. "G1 X" ends right after the letter and
// adds no X word, while "G1 X-" has a sign without digits and leaves an X word with an empty
// value.
constexpr const char* kNoValue = "Unable to retrieve a value";

TEST(BlockParserWords, LettersAndValues) {
  // Values are kept as text: "G01" keeps its zero, a leading plus is dropped and "X1.2.3" passes
  // as one literal. A literal ends at a character it cannot take, which is then read as the next
  // opcode, so "X1-2" gives X 1 and a complaint about the minus. For a character of several bytes
  // the complaint names its first byte.
  const LineCase cases[] = {
      {"g1 x1.5", "G 1|X 1.5", ""},
      {"G01X-.5Y+2", "G 01|X -.5|Y 2", ""},
      {"GX1", "", "Line contains invalid OpCode of 'G'."},
      {"%", "", "Line contains invalid OpCode of '%'."},
      {"G1 X", "G 1", kMissingValue},
      {"G[1+1]", "", "Variable or expression is not allowed for OpCode 'G'."},
      {"M#1", "", "Variable or expression is not allowed for OpCode 'M'."},
      {"N[1] X1", "", "Variable or expression is not allowed for OpCode 'N'."},
      {"T#2", "", "Variable or expression is not allowed for OpCode 'T'."},
      {"X[1+1]", "X 2.000000000000000", ""},
      {"X1.2.3", "X 1.2.3", ""},
      {"G1 X1 G2", "G 1|X 1|G 2", ""},
      {"", "", ""},
      {"   ", "", ""},
      {"x-", "X ", kNoValue},
      {"X+", "X ", kNoValue},
      {"X+-3", "X -3", ""},
      {"XY", "", "Line contains invalid OpCode of 'X'."},
      {"Z1 5", "Z 1", "Line contains invalid OpCode of '5'."},
      {"é", "", "Line contains invalid OpCode of '\xC3'."},
      {"G1\tX2\rY3\n", "G 1|X 2|Y 3", ""},
      {"X1Y-2.5Z.5", "X 1|Y -2.5|Z .5", ""},
      {"X.", "X .", ""},
      {"X-.", "X -.", ""},
      {"X-..5 Y1", "X -..5|Y 1", ""},
      {"X1-2", "X 1", "Line contains invalid OpCode of '-'."},
      {"x 1.5", "X 1.5", ""},
      {"G1 X-", "G 1|X ", kNoValue},
  };
  ExpectLines(cases);
}

// A line handed over as part of a longer text ends at its own length: a literal at its end takes
// none of the digits that follow it in that text.
TEST(BlockParserWords, ALineEndsAtItsLengthNotAtTheEndOfItsText) {
  const std::string text = "G1 X12.345 Y6789";
  struct Case {
    std::size_t length;
    const char* words;
  };
  // The first 7 characters are "G1 X12.", 9 give "G1 X12.34" and 14 give "G1 X12.345 Y67". In each
  // case the text goes on with a digit that the literal must not take.
  const Case cases[] = {{7, "G 1|X 12."}, {9, "G 1|X 12.34"}, {14, "G 1|X 12.345|Y 67"}};
  for (const Case& c : cases) {
    ParserFixture f;
    EXPECT_EQ(f.Parse(std::string_view(text).substr(0, c.length)), ResultCode::Ok) << c.length;
    EXPECT_EQ(Words(f.block), c.words) << c.length;
    EXPECT_EQ(WordReal(f.block, 'X'), NumberOrZero(f.block.words[1].Value())) << c.length;
  }
}

// A text such as 1.2.3 is accepted by the parser and reads as 0 later. Whole-number reading rounds
// halves to the even neighbour, so 3.5 gives 4 and 2.5 gives 2.
TEST(BlockParserWords, ValuesStayTextUntilAHandlerReadsThem) {
  ParserFixture f;
  ASSERT_EQ(f.Parse("X1.2.3 M3.5 S2.5 Y-.5"), ResultCode::Ok);
  EXPECT_EQ(WordReal(f.block, 'X'), 0);
  EXPECT_EQ(WordInt(f.block, 'M'), 4);
  EXPECT_EQ(WordInt(f.block, 'S'), 2);
  EXPECT_EQ(WordReal(f.block, 'Y'), -0.5);
}

// The parser reads each literal's number while it scans the line; the handlers take that number,
// so it must be, to the last bit, the number rule's reading of the word's text.
TEST(BlockParserWords, TheNumberReadWithTheLiteralIsTheNumberRulesOwn) {
  // The digit counts lie on both sides of 15 and 16, near the limit of what a double holds
  // exactly. 9007199254740993 is 2 to the 53rd plus 1, which no double can represent, so it has to
  // be rounded.
  std::vector<std::string> values = {
      "1", "-.5", "5.", "+2", "+-3", "1.2.3", "..5", "-0", "-0.0", ".", "0", "00.0100",
      "123456789012345", "1234567890123456", "12345678901234.5", "1234567890123.456",
      "0000000000000001.5", ".000000000000001", "999999999999999.", "9007199254740993",
      "1.", "-1.5.", "[1+2]", "[1/3]", "#1", "#2"};
  char text[64];
  for (long n = -3000; n <= 3000; n += 7) {
    std::snprintf(text, sizeof text, "%.4f", n * 0.0013);
    values.emplace_back(text);
    std::snprintf(text, sizeof text, "%.6f", n * 3.14159);
    values.emplace_back(text);
  }
  for (const std::string& value : values) {
    ParserFixture f;
    // Variables are set as text, and the second one holds no valid number. A word that takes its
    // value from a variable must follow the same rule as a literal.
    f.Set(1, "2.5");
    f.Set(2, "1.2.3");
    // The value is written twice because a literal can end in two ways: the first is followed by a
    // blank, the second by the end of the line.
    ASSERT_EQ(f.Parse("X" + value + " Y" + value), ResultCode::Ok) << value;
    ASSERT_EQ(f.block.word_count, 2) << value;
    for (int n = 0; n < 2; ++n) {
      const Word& word = f.block.words[n];
      const double expected = NumberOrZero(word.Value());
      // The bytes are compared because == treats 0 and -0 as equal, and the sign of a zero has to
      // survive as well.
      EXPECT_EQ(std::memcmp(&word.number, &expected, sizeof expected), 0) << value;
      const double read = WordReal(f.block, word.letter);
      EXPECT_EQ(std::memcmp(&read, &expected, sizeof expected), 0) << value;
    }
  }
}

// The block's line buffer keeps what earlier, longer lines left past the NUL, and a literal may
// end right at the line's end: its digits stop there, and each line's words are its own.
TEST(BlockParserWords, ALiteralStopsAtTheEndOfItsLineWhateverLiesPastIt) {
  struct Case {
    std::string before;  // parsed first, into the same block
    std::string line;
    const char* words;
  };
  // "G1" and "X-12.500" take 10 characters, so this many blanks bring the line to exactly
  // kMaxLineLength with its last digit in the final place.
  const std::string blanks(Block::kMaxLineLength - 10, ' ');  // "G1", blanks, "X-12.500": the longest line
  const Case cases[] = {
      {"G1 X123456789.12345 Y7 Z8 F9", "G1 X1", "G 1|X 1"},
      {"G1 X1.23456789", "X1.", "X 1."},
      {"X12345678901234567890 Y1 Z2 A3", "X-", "X "},
      {"X99999999 Y99999999", "Y.5", "Y .5"},
      {"", "X" + std::string(29, '7'), nullptr},
      {"", "G1" + blanks + "X-12.500", "G 1|X -12.500"},
      {"G1" + blanks + "X-12.500", "X3", "X 3"},
  };
  for (const Case& c : cases) {
    ParserFixture f;
    // Neither result is checked, since "X-" is meant to fail. What matters is that nothing of the
    // first line shows in the words of the second.
    f.Parse(c.before);
    f.Parse(c.line);
    // A row without expected words is a single long literal, whose value is everything after its
    // letter.
    const std::string words = c.words == nullptr ? "X " + c.line.substr(1) : c.words;
    EXPECT_EQ(Words(f.block), words) << c.before << " then " << c.line.substr(0, 40);
    for (int n = 0; n < f.block.word_count; ++n) {
      const Word& word = f.block.words[n];
      const double expected = NumberOrZero(word.Value());
      EXPECT_EQ(std::memcmp(&word.number, &expected, sizeof expected), 0) << c.line.substr(0, 40);
    }
    // The places the line does not fill have no letter and no length, as a cleared block's.
    for (int n = f.block.word_count; n < Block::kMaxWords; ++n) {
      EXPECT_EQ(f.block.words[n].letter, 0) << c.before << " then " << c.line.substr(0, 40) << ": " << n;
      EXPECT_EQ(f.block.words[n].length, 0) << c.before << " then " << c.line.substr(0, 40) << ": " << n;
    }
  }
}

TEST(BlockParserWords, TooManyWordsKeepsTheFirstTwentyFive) {
  std::string line;
  // The values run from 0 to 25, so the 25th word holds "24" and the word for 25 is the one
  // refused.
  for (int i = 0; i < 26; ++i) line += "X" + std::to_string(i) + " ";
  ParserFixture f;
  EXPECT_EQ(f.Parse(line), ResultCode::Problem);
  EXPECT_EQ(f.problem.Text(), "Line has too many words or a word that is too long.");
  EXPECT_EQ(f.block.word_count, 25);
  EXPECT_EQ(f.block.words[24].Value(), "24");

  // A value may be 30 characters long. With 31 the line fails with the same text as one with too
  // many words.
  EXPECT_EQ(f.Parse("X" + std::string(31, '1')), ResultCode::Problem);
  EXPECT_EQ(f.problem.Text(), "Line has too many words or a word that is too long.");
  EXPECT_EQ(f.Parse("X" + std::string(30, '1')), ResultCode::Ok);
}

TEST(BlockParserComments, OneCommentPassedPerSkip) {
  // After two comments in a row the next character is taken as an opcode. "(A)(B)X1" therefore
  // goes on with X, while a blank after the second comment is refused, even before a third
  // comment. Where a value is due, one comment may be passed but no blank after it, so "G (A)1"
  // reads G 1 and "G (A) 1" finds no value.
  const LineCase cases[] = {
      {"G1 (A) X1", "G 1|X 1", ""},
      {"G1 (A)(B)X1", "G 1|X 1", ""},
      {"G1 (A)(B) X1", "G 1", kInvalidBlank},
      {"G1 (A) (B) X1", "G 1", kInvalidBlank},
      {"G1 (A) (B) (C) X1", "G 1", kInvalidBlank},
      {"G1 X1 (A) (B)", "G 1|X 1", ""},
      {"G1 X1 (A) (B) (C)", "G 1|X 1", kInvalidBlank},
      {"G (A)1", "G 1", ""},
      {"G (A) 1", "G ", kNoValue},
      {"G1 X1 ; rest (is) ignored", "G 1|X 1", ""},
      {"G1;X1", "G 1", ""},
      {"(only a comment)", "", ""},
      {"(nested (deep) comment) G1", "G 1", ""},
      {"G1 (never closed X1", "G 1", ""},
      {"G1 X1 (A)", "G 1|X 1", ""},
  };
  ExpectLines(cases);
}

TEST(BlockParserBlockDelete, SlashWithTheSwitchOn) {
  // A slash at the start drops the whole line, and a later one drops just the next word, so "G1
  // /X1 Y2" keeps Y. A second slash directly after the first is taken as an opcode and refused.
  const LineCase cases[] = {
      {"/G1 X1", "", ""},
      {"G1 /X1 Y2", "G 1|Y 2", ""},
      {"  / G1 X1", "", ""},
      {"G1 X1 /", "G 1|X 1", ""},
      {"G1 / / X1 Y2", "G 1", "Line contains invalid OpCode of '/'."},
      // An opcode takes no word, so the block delete before it drops the next word after it.
      {"G1 / #1=2 X1 Y2", "G 1|Y 2", ""},
  };
  ExpectLines(cases, true);
}

TEST(BlockParserBlockDelete, SlashWithTheSwitchOff) {
  // With the switch off one slash is passed over and the words after it count, but a second slash
  // is still refused.
  const LineCase cases[] = {
      {"/G1 X1", "G 1|X 1", ""},
      {"G1 /X1 Y2", "G 1|X 1|Y 2", ""},
      {"//G1", "", "Line contains invalid OpCode of '/'."},
  };
  ExpectLines(cases, false);
}

TEST(BlockParser, LongLinesAreReadWhole) {
  // With its parentheses the comment is 302 characters long, so whatever follows it lies beyond
  // position 255.
  const std::string comment = "(" + std::string(300, 'c') + ")";
  std::string many, first25;
  for (int i = 1; i <= 26; ++i) {
    many += "X" + std::to_string(i) + std::string(10, ' ');
    if (i <= 25) first25 += (i > 1 ? "|X " : "X ") + std::to_string(i);
  }
  struct Case {
    std::string line, words, problem;
  };
  // After 252 blanks a cut at 255 characters would read "X12" instead of "X12345", and after 254
  // blanks it would leave a bare X. The IF condition is true, so the rest of its line is parsed as
  // usual.
  const Case cases[] = {
      {"G1 F10 X1 " + comment + " Y5", "G 1|F 10|X 1|Y 5", ""},
      // Words that a cut at 255 characters would have split or dropped.
      {std::string(252, ' ') + "X12345", "X 12345", ""},
      {std::string(254, ' ') + "X12345 Y1", "X 12345|Y 1", ""},
      {"IF [1] EQ [1] " + comment + " G1 X2", "G 1|X 2", ""},
      // The 25-word limit is the block's own, however long the line.
      {many, first25, "Line has too many words or a word that is too long."},
  };
  for (const Case& c : cases) {
    ParserFixture f;
    EXPECT_EQ(f.Parse(c.line), c.problem.empty() ? ResultCode::Ok : ResultCode::Problem) << c.line;
    EXPECT_EQ(Words(f.block), c.words) << c.line;
    EXPECT_EQ(f.problem.Text(), c.problem) << c.line;
  }
  ParserFixture f;
  const std::string line = "G1 X1 " + comment;
  EXPECT_EQ(f.Parse(line), ResultCode::Ok);
  EXPECT_EQ(f.block.Line(), line);
  EXPECT_EQ(CommentText(f.block), comment);
}

TEST(BlockParser, ALineLongerThanTheLimitIsRefusedNotCut) {
  ParserFixture f;
  // "G1 X1" and "Y2" take 7 characters, so the line is one short of kMaxLineLength. Adding " Z3"
  // takes it two past the limit, and it is refused without keeping any word.
  const std::string fits = "G1 X1" + std::string(Block::kMaxLineLength - 8, ' ') + "Y2";
  ASSERT_EQ(fits.size(), Block::kMaxLineLength - 1);
  EXPECT_EQ(f.Parse(fits), ResultCode::Ok);
  EXPECT_EQ(Words(f.block), "G 1|X 1|Y 2");
  EXPECT_EQ(f.Parse(fits + " Z3"), ResultCode::Problem);
  EXPECT_EQ(Words(f.block), "");
  EXPECT_EQ(f.problem.Text(), "Line is longer than 65536 characters.");
}

TEST(BlockParser, ControlCharactersAndNulAreBlanks) {
  ParserFixture f;
  // The length is given because the text holds a NUL that would otherwise end it. The tenth
  // character is the literal's own closing NUL. Character 7F is not among the blanks and is
  // refused as an opcode.
  const std::string line("G1\0X2\x01Y3\x7f", 10);
  EXPECT_EQ(f.Parse(line), ResultCode::Problem);
  EXPECT_EQ(Words(f.block), "G 1|X 2|Y 3");
  EXPECT_EQ(f.problem.Text(), "Line contains invalid OpCode of '\x7f'.");
  EXPECT_EQ(f.Parse(std::string("\0\0\0", 3)), ResultCode::Ok);
}

TEST(BlockParser, ProblemTextIsEmptiedBySuccessAndErrorsAreTraced) {
  testing::TempDir dir;
  ParserFixture f;
  f.reporter.trace_enabled = true;
  f.reporter.trace_path = dir.File("DEBUG.TXT");
  f.problem.Set("left over");
  EXPECT_EQ(f.Parse("G1 X1"), ResultCode::Ok);
  EXPECT_TRUE(f.problem.Empty());
  EXPECT_EQ(f.Parse("G1 X"), ResultCode::Problem);
  EXPECT_EQ(dir.Read("DEBUG.TXT"), "Problem parsing line: " + std::string(kMissingValue) + "\r\n");

  // The quiet parse still sets the problem text but adds nothing to the trace file, and tracing is
  // on again afterwards.
  EXPECT_EQ(f.ParseQuiet("G1 Y"), ResultCode::Problem);
  EXPECT_EQ(f.problem.Text(), kMissingValue);
  EXPECT_TRUE(f.reporter.trace_enabled);
  EXPECT_EQ(dir.Read("DEBUG.TXT"), "Problem parsing line: " + std::string(kMissingValue) + "\r\n");
}

}  // namespace
}  // namespace moltrane
