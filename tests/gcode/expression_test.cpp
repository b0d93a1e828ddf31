/*
 * Checks the arithmetic of bracketed expressions at two levels. The evaluator is called directly
 * first, returning a value and, through its second argument, an error position that is 0 when
 * there is none. Then whole lines go through the parser, which turns the value into a word with
 * fifteen decimals and the error position into a problem text. A value comes back even when an
 * error is reported, so the tables check both.
 */
#include "gcode/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "parser_fixture.h"

namespace moltrane {
namespace {

using testing::ParserFixture;
using testing::Words;

// A non-zero position counts characters from 1 and lies one past what had been read when the error
// was found: "1/0" has three characters and reports 4.
struct ValueCase {
  const char* text;
  double value;
  int error_position;  // 0: no error
};

constexpr double kPi = std::numbers::pi;
constexpr double kE = std::numbers::e;

void ExpectValues(const ValueCase* begin, const ValueCase* end) {
  for (const ValueCase* c = begin; c != end; ++c) {
    // Starts at a value the tables do not contain, so the evaluator has to write the 0 itself.
    int error = -1;
    const double value = EvaluateExpression(c->text, error);
    EXPECT_EQ(error, c->error_position) << c->text;
    EXPECT_NEAR(value, c->value, std::fabs(c->value) * 1e-12 + 1e-12) << c->text;
  }
}

// Powers group from the right, 2^(3^2) = 512, and a negative base keeps its sign, so (-2)^2 is -4.
// A zero divisor is reported but skipped: 6/0*2 goes on as 6*2 = 12. A number that cannot be read
// counts as 0 with no error, which makes "1E+2" 0 + 2 and "1.2.3+1" 0 + 1. Text left over after a
// complete value is ignored.
TEST(Expression, GrammarAndPowerRule) {
  const ValueCase cases[] = {
      {"1+2*3", 7, 0},        {"(1+2)*3", 9, 0},     {"2^3^2", 512, 0},     {"-2^2", -4, 0},
      {"(-2)^3", -8, 0},      {"(-2)^2", -4, 0},     {"(-8)^(1/3)", -2, 0}, {"0^0", 1, 0},
      {"0^-1", 0, 0},         {"2^-1", 0.5, 0},      {"1/0", 1, 4},         {"6/0*2", 12, 4},
      {"(1+2", 3, 0},         {"2)3", 2, 0},         {"", 0, 0},            {"2X", 0, 0},
      {",5", 0, 0},           {"10-4-3", 3, 0},      {"12/2/3", 2, 0},      {".5*4", 2, 0},
      {"1.2.3+1", 1, 0},      {"1E2", 100, 0},       {"1E+2", 2, 0},        {"+-3", -3, 0},
      {"*5", 0, 0},           {"2+*3", 2, 0},        {"(1+2)3", 3, 0},      {"(1+2]", 1, 0},
      {"1E400", 0, 6},        {"10^400", 0, 7},      {"1E300*1E300", 0, 12},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST(Expression, FunctionsAndTheirNameLookup) {
  const ValueCase cases[] = {
      {"SIN(30)", 0.5, 0},         {"COS(60)", 0.5, 0},          {"TAN(45)", 1, 0},
      {"COTAN(45)", 1, 0},         {"ARCTAN(1)", 45, 0},         {"ARCSIN(0.5)", 30, 0},
      {"ARCCOS(0.5)", 60, 0},      {"ARCCOS(-0.5)", -60, 0},     {"INT(2.5)", 2, 0},
      {"INT(3.5)", 4, 0},          {"INT(-2.5)", -2, 0},         {"ABS(-3)", 3, 0},
      {"E", kE, 0},                {"EXP(1)", kE, 0},            {"LN(E)", 1, 0},
      {"LOG10(1000)", 3, 0},       {"LOG(100)", 2, 0},           {"LOG2(8)", 3, 0},
      {"PI", kPi, 0},              {"2*PI", 2 * kPi, 0},         {"SQR(3)", 9, 0},
      {"SQRT(16)", 4, 0},          {"SQ(3)", 9, 0},              {"CO(0)", 1, 0},
      {"AR(0.5)", 60, 0},          {"A(-2)", 2, 0},              {"I(1.5)", 2, 0},
      {"IN(1.5)", 2, 0},           {"INTABS(1.5)", 2, 0},        {"SIN(ABS(-30))", 0.5, 0},
      {"SIN30", 0, 6},             {"SIN(30", 0, 7},             {"SIN", 0, 4},
      {"P(1)", 0, 2},              {"NT(1)", 0, 3},              {"FOO(1)", 0, 4},
      {"LN(0)", 0, 6},             {"LN(-1)", 0, 7},             {"LOG10(0)", 0, 9},
      {"LOG2(0)", 0, 8},           {"ARCCOS(0)", 0, 10},         {"ARCCOS(1)", 0, 10},
      {"ARCCOS(-2)", 0, 11},       {"ARCSIN(1)", 0, 10},         {"ARCSIN(-1)", 0, 11},
      {"COTAN(0)", 0, 9},          {"SQRT(-4)", 0, 9},           {"EXP(1000)", 0, 10},
      {"TAN(90)", std::sin(kPi / 2) / std::cos(kPi / 2), 0},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

// Brackets and chained powers both nest, so each is driven past the depth limit, while 500 levels
// still evaluate. The missing closing brackets are no error in themselves.
TEST(Expression, DeepNestingIsAnErrorNotACrash) {
  int error = 0;
  EvaluateExpression(std::string(5000, '(') + "1", error);
  EXPECT_NE(error, 0);
  std::string powers;
  for (int i = 0; i < 3000; ++i) powers += "1^";
  EvaluateExpression(powers + "1", error);
  EXPECT_NE(error, 0);
  EXPECT_EQ(EvaluateExpression(std::string(500, '(') + "1", error), 1);
  EXPECT_EQ(error, 0);
}

TEST(Expression, FormatsWithFifteenDecimals) {
  EXPECT_EQ(FormatExpressionValue(2), "2.000000000000000");
  EXPECT_EQ(FormatExpressionValue(-0.5), "-0.500000000000000");
  EXPECT_EQ(FormatExpressionValue(-0.0), "0.000000000000000");
  int error = 0;
  // Four digits, the point and fifteen decimals make 20 characters. Length matters because a word
  // has a limit: 1E15 would format to 32 characters and is refused in the table below.
  EXPECT_EQ(FormatExpressionValue(EvaluateExpression("10000/3", error)).size(), 20u);
  EXPECT_EQ(FormatExpressionValue(EvaluateExpression("100000/3", error)).size(), 21u);
}

struct BracketCase {
  const char* line;
  const char* words;
  const char* problem;
};

// Spaces are gone before the expression is evaluated, so "[SIN 30]" is reported as [SIN30] with
// its position counted in that form. The first closing bracket ends the expression, and a second
// one is read as a code of its own. After an error the value still becomes the X word, but the
// rest of the line is not gathered: Y1 is absent in the last case.
TEST(BracketExpression, GatheringInALine) {
  const BracketCase cases[] = {
      {"X[1+2*3]", "X 7.000000000000000", ""},
      {"X[(1+2)*3]", "X 9.000000000000000", ""},
      {"X[1 + 2]", "X 3.000000000000000", ""},
      {"X[SIN(30)]", "X 0.500000000000000", ""},
      {"X[]", "X 0.000000000000000", ""},
      {"X[2X]", "X 0.000000000000000", ""},
      {"x[sin(30)]", "X 0.500000000000000", ""},
      {"X[SIN 30]", "X 0.000000000000000", "Error in expression: [SIN30] at character 6."},
      {"X[SIN(30]", "X 0.000000000000000", "Error in expression: [SIN(30] at character 7."},
      {"X[1/0]", "X 1.000000000000000", "Error in expression: [1/0] at character 4."},
      {"X[(1+2]", "X 3.000000000000000", ""},
      {"X[2)3]", "X 2.000000000000000", ""},
      {"X[1+2", "X ", "Expression is missing a closing bracket"},
      {"X[[1+2]", "X 0.000000000000000", ""},
      {"X[1+2]]", "X 3.000000000000000", "Line contains invalid OpCode of ']'."},
      {"X[1(A)+2] Y1", "X 1.000000000000000|Y 1", ""},
      {"X[10^400]", "X 0.000000000000000", "Error in expression: [10^400] at character 7."},
      {"X[100000/3]", "X 33333.333333333335759", ""},
      {"X[1E15]", "", "Line has too many words or a word that is too long."},
      {"X[SQRT(-1)] Y1", "X 0.000000000000000",
       "Error in expression: [SQRT(-1)] at character 9."},
  };
  for (const BracketCase& c : cases) {
    ParserFixture f;
    f.Parse(c.line);
    EXPECT_EQ(Words(f.block), c.words) << c.line;
    EXPECT_EQ(f.problem.Text(), c.problem) << c.line;
  }
}

}  // namespace
}  // namespace moltrane
