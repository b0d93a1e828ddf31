// IF, ASK and SAY in acting and in quiet mode, with the operator scripted.
#include "gcode/opcodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "parser_fixture.h"

namespace moltrane {
namespace {

using testing::ParserFixture;
using testing::Words;
using Kind = ScriptedOperator::Kind;

// Parses single lines holding IF, SAY or ASK and compares the result, the words left in the block,
// the problem text and what the scripted operator recorded. Each table row has a fresh
// ParserFixture, so variables and answers do not leak between rows. Words read before the opcode
// stay in the block even when the rest of the line is dropped. Quiet parsing decides an IF just as
// acting does, but SAY and ASK then leave the operator alone.
constexpr const char* kComparator = "If statement condition: Invalid comparator.";

// An empty problem stands for Ok; any other text stands for ResultCode::Problem with exactly that
// message. The words column is compared in both cases, so a failing row also states what the block
// still holds.
struct IfCase {
  const char* first;  // text of #1
  const char* line;
  const char* words;
  const char* problem;
};

TEST(IfOpcode, ComparesAndReadsTheRestOnlyWhenItHolds) {
  // The comparison is numeric: 2.000000000000000 equals 2, and texts that are no number, such as
  // abc and 1.2.3, compare equal to 0. When the condition is false the rest is not even parsed,
  // which is why a lone X without a value passes with #1 at 2.5. When it holds, the rest is read
  // as usual, assignments included.
  const IfCase cases[] = {
      {"2.000000000000000", "IF #1 EQ 2 G0 X0", "G 0|X 0", ""},
      {"2.5", "IF #1 EQ 2 G0 X0", "", ""},
      {"2.5", "IF #1 EQ 2 G0 X", "", ""},
      {"2", "IF 1 XX 2", "", kComparator},
      {"2", "IF 1 E", "", kComparator},
      {"2", "IF 1", "", kComparator},
      {"2", "G1 IF #1 GT 2 X5", "G 1", ""},
      {"2", "G1 IF #1 GE 2 X5", "G 1|X 5", ""},
      {"2", "IF #1 LT 2 X5", "", ""},
      {"2", "IF #1 LE 2 X5", "X 5", ""},
      {"2", "IF #1 NE 2 X5", "", ""},
      {"2", "IF#1NE3X5", "X 5", ""},
      {"2", "if [SIN(30)] gt 0.4 X1", "X 1", ""},
      {"abc", "IF #1 EQ 0 X1", "X 1", ""},
      {"2", "IF 1.2.3 EQ 0 X1", "X 1", ""},
      {"2", "IF 1 EQ 1 #3=5 Y1", "Y 1", ""},
      {"2", "IF X EQ 1", "", "Unable to retrieve a value"},
      {"2", "IF 1 EQ [1/0] X1", "", "Error in expression: [1/0] at character 4."},
      {"2", "IF #0 EQ 1 X1", "", "Error - variable out of range (1 - 9999)."},
  };
  for (const IfCase& c : cases) {
    // Both modes share one expectation, because a quiet pass must take the same branch from the
    // same stored variables.
    for (const bool quiet : {false, true}) {
      ParserFixture f;
      f.Set(1, c.first);
      f.Parse("");
      const ResultCode result = quiet ? f.ParseQuiet(c.line) : f.Parse(c.line);
      EXPECT_EQ(result, *c.problem ? ResultCode::Problem : ResultCode::Ok) << c.line;
      EXPECT_EQ(Words(f.block), c.words) << c.line << (quiet ? " (quiet)" : "");
      EXPECT_EQ(f.problem.Text(), c.problem) << c.line;
    }
  }
}

struct SayCase {
  const char* line;
  const char* words;
  const char* problem;
  const char* message;  // shown after the clear; nullptr: only cleared; "": nothing shown
};

TEST(SayOpcode, ShowsAVariableOnTheMessageLine) {
  // SAY #0 only clears the message line and lets the rest be read, while SAY with a variable drops
  // what follows. #05 is therefore taken as #0 and a stray 5: the clear happens, then the 5 is
  // refused. An address is shown as written or computed but cut to a whole number for the lookup,
  // so #5.9 shows variable 5. ##1 goes through #1, which holds 5.
  const SayCase cases[] = {
      {"SAY #0 G1 X1", "G 1|X 1", "", nullptr},
      {"SAY #5 G1 X1", "", "", "Variable 5: 12.5"},
      {"SAY #5 (DEPTH)", "", "", "(DEPTH) 12.5"},
      {"SAY #5 ; depth", "", "", " depth 12.5"},
      {"SAY #5.9", "", "", "Variable 5.9: 12.5"},
      {"SAY #6", "", "", "Variable 6: "},
      {"SAY ##1", "", "", "Variable 5: 12.5"},
      {"SAY #[2+3]", "", "", "Variable 5.000000000000000: 12.5"},
      {"SAY # 5", "", "Unable to retrieve a value", ""},
      {"G1 SAY #5 X1", "G 1", "", "Variable 5: 12.5"},
      {"SAY 5", "", "Say requires a variable to store data.", ""},
      {"SAY #1.2.3", "", "Error converting value", ""},
      {"SAY ##7", "", "Error converting value", ""},
      {"SAY #10000", "", "Variable number out of range.", ""},
      {"SAY #-3", "", "Variable number out of range.", ""},
      {"SAY #X", "", "Unable to retrieve a value", ""},
      {"SAY #05", "", "Line contains invalid OpCode of '5'.", nullptr},
  };
  for (const SayCase& c : cases) {
    ParserFixture f;
    f.Set(1, "5");
    f.Set(5, "12.5");
    // Not a number, so ##7 has no usable address; #6 stays unset and shows as empty text.
    f.Set(7, "abc");
    EXPECT_EQ(f.Parse(c.line), *c.problem ? ResultCode::Problem : ResultCode::Ok) << c.line;
    EXPECT_EQ(Words(f.block), c.words) << c.line;
    EXPECT_EQ(f.problem.Text(), c.problem) << c.line;
    const std::vector<ScriptedOperator::Record> shown = f.op.RecordsOf(Kind::Message);
    // The null check must come first, as nullptr is a valid expectation here. Rows that show
    // nothing leave before shown[0] is read.
    if (c.message != nullptr && *c.message == '\0') {
      EXPECT_TRUE(shown.empty()) << c.line;
      continue;
    }
    // An ASSERT, since the lines below index the records: one for the clear alone, two for the
    // clear and then the text.
    ASSERT_EQ(shown.size(), c.message == nullptr ? 1u : 2u) << c.line;
    EXPECT_EQ(shown[0].text, std::string(80, ' '));
    EXPECT_EQ(shown[0].attribute, 0x17);  // light grey on blue
    if (c.message != nullptr) {
      EXPECT_EQ(shown[1].text, c.message) << c.line;
      EXPECT_EQ(shown[1].attribute, 0x4E);  // yellow on red
    }
  }
}

TEST(SayOpcode, QuietModeShowsNothingAndIgnoresTheRest) {
  ParserFixture f;
  EXPECT_EQ(f.ParseQuiet("SAY #0 G1 X1"), ResultCode::Ok);
  // SAY 5 is an error when acting but passes here, as the operand is not checked; the X1 after it
  // is not read either.
  EXPECT_EQ(f.ParseQuiet("G1 SAY 5 X1"), ResultCode::Ok);
  EXPECT_EQ(Words(f.block), "G 1");
  EXPECT_TRUE(f.op.Records().empty());
}

// With an empty title no box may appear, and the prompt is then not compared.
struct AskCase {
  const char* line;
  std::optional<std::string> answer;  // nullopt: the operator cancels
  const char* words;
  const char* problem;
  const char* title;  // "" when nothing is asked
  const char* prompt;
  const char* stored;  // text of #5 afterwards (it holds 7 before)
};

TEST(AskOpcode, AsksTheOperatorThroughTheEntryBox) {
  // An entry is trimmed before it is stored, so " 2 " becomes 2 and blanks alone count as empty.
  // Cancelled and empty entries leave the 7 in place. A comment takes the place of "Value " in the
  // prompt. ASK 5, without a #, returns Ok, asks nothing and drops the rest, whereas SAY 5 fails.
  const AskCase cases[] = {
      {"ASK #5", "3.25", "", "", " Variable 5 ", "Value : ", "3.25"},
      {"ASK #5 (DEPTH OF CUT)", " 2 ", "", "", " Variable 5 ", "(DEPTH OF CUT): ", "2"},
      {"ASK #5 ; depth", "2", "", "", " Variable 5 ", " depth: ", "2"},
      {"ASK ##1", "4", "", "", " Variable 5 ", "Value : ", "4"},
      {"ASK #5.9", "4", "", "", " Variable 5.9 ", "Value : ", "4"},
      {"ASK #5 G1 X1", "4", "", "", " Variable 5 ", "Value : ", "4"},
      {"G1 ASK #5 X1", "4", "G 1", "", " Variable 5 ", "Value : ", "4"},
      {"ASK #5", std::nullopt, "", "Entry of variable cancelled.", " Variable 5 ", "Value : ",
       "7"},
      {"ASK #5", "", "", "Attempt to enter empty variable", " Variable 5 ", "Value : ", "7"},
      {"ASK #5", "   ", "", "Attempt to enter empty variable", " Variable 5 ", "Value : ", "7"},
      {"ASK 5 G1 X1", "4", "", "", "", "", "7"},
      {"ASK #0", "4", "", "Variable number out of Range", "", "", "7"},
      {"ASK #10000", "4", "", "Variable number out of Range", "", "", "7"},
      {"ASK #X", "4", "", "Unable to retrieve a value", "", "", "7"},
      {"ASK ##0", "4", "", "Error - variable out of range (1 - 9999).", "", "", "7"},
  };
  for (const AskCase& c : cases) {
    ParserFixture f;
    f.Set(1, "5");
    f.Set(5, "7");
    // Queued for every row, including those that fail on the address before a box is opened.
    f.op.AnswerEntry(c.answer);
    EXPECT_EQ(f.Parse(c.line), *c.problem ? ResultCode::Problem : ResultCode::Ok) << c.line;
    EXPECT_EQ(Words(f.block), c.words) << c.line;
    EXPECT_EQ(f.problem.Text(), c.problem) << c.line;
    EXPECT_EQ(f.variables.GetVariable(5), c.stored) << c.line;
    const std::vector<ScriptedOperator::Record> asked = f.op.RecordsOf(Kind::Entry);
    if (*c.title == '\0') {
      EXPECT_TRUE(asked.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(asked.size(), 1u) << c.line;
    EXPECT_EQ(asked[0].title, c.title);
    EXPECT_EQ(asked[0].text, c.prompt);
  }
}

TEST(AskOpcode, QuietModeAsksNothing) {
  ParserFixture f;
  // An answer is ready, so a box opened by mistake would show both in the records and in #5, which
  // must stay unset.
  f.op.AnswerEntry("4");
  EXPECT_EQ(f.ParseQuiet("G1 ASK #5 X1"), ResultCode::Ok);
  EXPECT_EQ(Words(f.block), "G 1");
  EXPECT_TRUE(f.op.Records().empty());
  EXPECT_EQ(f.variables.GetVariable(5), "");
}

}  // namespace
}  // namespace moltrane
