// Variable references, indirection and the assignment opcode.
#include <gtest/gtest.h>

#include <string>

#include "parser_fixture.h"

namespace moltrane {
namespace {

using testing::ParserFixture;
using testing::Words;

// Parses lines that read variables, nest addresses or assign with #, then compares the block's
// words, the problem text and the stored text of one variable. ExpectVariables runs the tables
// from the same starting variables, either acting or quiet. Values are kept as text: a plain
// reference copies the stored characters, while an expression is calculated and written out with
// its decimals. A failing reference leaves its word in the block with an empty value.
constexpr const char* kAddress = "Error parsing variable's address.";
constexpr const char* kRange = "Error - variable out of range (1 - 9999).";

struct VariableCase {
  const char* line;
  const char* words;
  const char* problem;
  int check;          // variable looked at after the line (0: none)
  const char* value;  // its text then
};

// Before every row: #2 holds 5, #4 holds "abc", #5 holds 1.25, #6 holds a number too large for a double, #8 holds 2.5; the rest are unset.
void ExpectVariables(const VariableCase* begin, const VariableCase* end, bool quiet) {
  for (const VariableCase* c = begin; c != end; ++c) {
    // A new fixture for each row keeps an assignment such as ##2=3 from changing what later rows
    // read.
    ParserFixture f;
    f.Set(2, "5");
    f.Set(4, "abc");
    f.Set(5, "1.25");
    f.Set(6, "1e9999");
    f.Set(8, "2.5");
    const ResultCode result = quiet ? f.ParseQuiet(c->line) : f.Parse(c->line);
    EXPECT_EQ(result, *c->problem ? ResultCode::Problem : ResultCode::Ok) << c->line;
    EXPECT_EQ(Words(f.block), c->words) << c->line;
    EXPECT_EQ(f.problem.Text(), c->problem) << c->line;
    if (c->check != 0) {
      EXPECT_EQ(f.variables.GetVariable(c->check), c->value) << c->line;
    }
  }
}

TEST(Variables, ReferencesAndIndirection) {
  // An address is rounded to the nearest whole number, with halves going to the even one: #1.5 and
  // #2.5 both mean #2, which holds 5. X###2 goes from #2 to #5 to 1.25, which rounds to #1; that
  // is unset and reads as 0. Text such as abc may be copied as a value but fails as an address. E
  // is not taken as an exponent, so X#1E2 gives X from #1 and a separate E word.
  const VariableCase cases[] = {
      {"X#2", "X 5", "", 0, ""},
      {"X#7", "X 0", "", 0, ""},
      {"X##2", "X 1.25", "", 0, ""},
      {"X###2", "X 0", "", 0, ""},
      {"X#[1+1]", "X 5", "", 0, ""},
      {"X[#2*2]", "X 10.000000000000000", "", 0, ""},
      {"X[#8*2]", "X 5.000000000000000", "", 0, ""},
      {"X[#7*2]", "X 0.000000000000000", "", 0, ""},
      {"X[#[1+1]+#5]", "X 6.250000000000000", "", 0, ""},
      {"X#1.5", "X 5", "", 0, ""},
      {"X#2.5", "X 5", "", 0, ""},
      {"X# 2", "X 5", "", 0, ""},
      {"X#4", "X abc", "", 0, ""},
      {"X#0", "X ", kRange, 0, ""},
      {"X#10000", "X ", kRange, 0, ""},
      {"X#9999", "X 0", "", 0, ""},
      {"X#", "X ", kAddress, 0, ""},
      {"X#A", "X ", kAddress, 0, ""},
      {"X##4", "X ", kAddress, 0, ""},
      {"X#[1/0]", "X ", kAddress, 0, ""},
      {"X##6", "X ", kAddress, 0, ""},
      {"X#1E2", "X 0|E 2", "", 0, ""},
  };
  ExpectVariables(std::begin(cases), std::end(cases), false);
}

// Addresses within addresses, as deep as a line allows: past the limit the line fails instead of
// overflowing the stack (a line of 60 000 "#" used to crash the parser).
TEST(Variables, IndirectionDepth) {
  std::string brackets_open;
  std::string brackets_close;
  for (int i = 0; i < 20000; ++i) {
    brackets_open += "[#";
    brackets_close += "]";
  }
  struct DepthCase {
    std::string line;
    const char* words;
    const char* problem;
  };
  // The first two rows sit on either side of the limit: kMaxIndirection signs still resolve, one
  // more fails. In the third row Y1 stays unread after the failure.
  const DepthCase cases[] = {
      {"X" + std::string(kMaxIndirection, '#') + "3", "X 3", ""},
      {"X" + std::string(kMaxIndirection + 1, '#') + "3", "X ", kAddress},
      {"X" + std::string(60000, '#') + "3 Y1", "X ", kAddress},
      {"X" + brackets_open + "3" + brackets_close, "X ", kAddress},
      {"#" + std::string(60000, '#') + "3=1", "", kAddress},
  };
  for (const DepthCase& c : cases) {
    for (const bool quiet : {false, true}) {
      ParserFixture f;
      // Variable 3 holds its own number, so each further # leads back to 3 and the expected value
      // does not depend on the depth.
      f.Set(3, "3");
      const ResultCode result = quiet ? f.ParseQuiet(c.line) : f.Parse(c.line);
      // Prints the length, because the line itself can run to tens of thousands of characters.
      EXPECT_EQ(result, *c.problem ? ResultCode::Problem : ResultCode::Ok) << c.line.size();
      EXPECT_EQ(Words(f.block), c.words) << c.line.size();
      EXPECT_EQ(f.problem.Text(), c.problem) << c.line.size();
      // Matters for the last row, whose refused assignment must leave the 3 untouched.
      EXPECT_EQ(f.variables.GetVariable(3), "3") << c.line.size();
    }
  }
}

TEST(Variables, AssignmentWhenActing) {
  // An assignment takes effect at once, so X#1 later on the same line reads the new 5. Stored text
  // is limited to 20 characters: 10000/3 gives 3333.333333333333485 and just fits, while 100000/3
  // needs one more. That row reports the truncation, yet the shortened text is stored.
  const VariableCase cases[] = {
      {"#1=5 G1 X#1", "G 1|X 5", "", 1, "5"},
      {"#1=+5", "", "", 1, "5"},
      {"# 1 = 5", "", "", 1, "5"},
      {"#1=#2", "", "", 1, "5"},
      {"#1=#7", "", "", 1, "0"},
      {"#1=[#5*4]", "", "", 1, "5.000000000000000"},
      {"#1=1.2.3", "", "", 1, "1.2.3"},
      {"#1.5=3", "", "", 2, "3"},
      {"##2=3", "", "", 5, "3"},
      {"#9999=1", "", "", 9999, "1"},
      {"#1=1 #3=2 X#1 Y#3", "X 1|Y 2", "", 3, "2"},
      {"#0=1", "", kRange, 0, ""},
      {"#10000=1", "", kRange, 0, ""},
      {"#=1", "", kAddress, 0, ""},
      {"##4=1", "", kAddress, 0, ""},
      {"#1 5", "", "Opcode of '#' is missing the assignment operator '='.", 1, ""},
      {"#1", "", "Opcode of '#' is missing the assignment operator '='.", 1, ""},
      {"#1=", "", "Error parsing variable's value.", 1, ""},
      {"#1=X", "", "Error parsing variable's value.", 1, ""},
      {"#1=[1/0]", "", "Error parsing variable's value.", 1, ""},
      {"#1=#0", "", "Error parsing variable's value.", 1, ""},
      {"#1=[100000/3]", "",
       "Error setting variable's value. Truncation of variable occurred.", 1,
       "33333.33333333333575"},
      {"#1=[10000/3]", "", "", 1, "3333.333333333333485"},
  };
  ExpectVariables(std::begin(cases), std::end(cases), false);
}

TEST(Variables, ChainedAssignmentsAndAnExpressionAsTheNumber) {
  ParserFixture f;
  EXPECT_EQ(f.Parse("#2=1"), ResultCode::Ok);
  EXPECT_EQ(f.Parse("#3=#2"), ResultCode::Ok);
  // #3 received the text 1 from #2, so 1+1 addresses #2 and replaces its 1 with 7.
  EXPECT_EQ(f.Parse("#[#3+1]=7"), ResultCode::Ok);
  EXPECT_EQ(f.variables.GetVariable(2), "7");
  EXPECT_EQ(f.Parse("#1=5"), ResultCode::Ok);
  EXPECT_EQ(f.Parse("G1 X#1"), ResultCode::Ok);
  EXPECT_EQ(Words(f.block), "G 1|X 5");
}

TEST(Variables, QuietAssignmentStoresNothingButStillFails) {
  // Nothing is stored, so X#1 after #1=5 still reads 0 and #2 keeps its 5. The 100000/3 row passes
  // because truncation is only found on storing, while a bad address, a missing = or a missing
  // value is found on reading.
  const VariableCase cases[] = {
      {"#1=5 X#1", "X 0", "", 1, ""},
      {"#2=7", "", "", 2, "5"},
      {"#1=[100000/3]", "", "", 1, ""},
      {"#0=1", "", kRange, 0, ""},
      {"#1 5", "", "Opcode of '#' is missing the assignment operator '='.", 0, ""},
      {"#1=", "", "Error parsing variable's value.", 0, ""},
  };
  ExpectVariables(std::begin(cases), std::end(cases), true);
}

}  // namespace
}  // namespace moltrane
