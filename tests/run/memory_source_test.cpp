// A program held as lines in memory: its program counter, its end and the program-start rule.
#include "run/memory_source.h"

#include <gtest/gtest.h>

namespace moltrane {
namespace {

struct MarkerCase {
  std::vector<std::string> lines;
  SourceReset reset;
  std::int32_t line;  // the program counter after the reset
};

class MemoryStart : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MemoryStart, TheLegacyMarkerStartsAfterTheStartLine) {
  ProblemText problem;
  MemorySource source(problem, "p.cnc", GetParam().lines);
  EXPECT_EQ(source.Reset(), GetParam().reset);
  EXPECT_EQ(source.CurrentLine(), GetParam().line);
  EXPECT_EQ(problem.Text(),
            GetParam().reset == SourceReset::Ready ? "" : "Could not find \"{program start}\" phrase.");
}

INSTANTIATE_TEST_SUITE_P(
    Markers, MemoryStart,
    ::testing::Values(MarkerCase{{"G0 X1", "M2"}, SourceReset::Ready, 1},
                      MarkerCase{{" {QORVEX3.0} ", "N20", "{program start}", "G0 X1"}, SourceReset::Ready, 4},
                      MarkerCase{{"{qorvex3.0}", "G0 X1", "M2"}, SourceReset::NoProgramStart, 3},
                      // The start line as the last line leaves nothing to run.
                      MarkerCase{{"{qorvex3.0}", "G0 X1", "{Program Start}"}, SourceReset::NoProgramStart, 3}));

TEST(MemorySource, AdvancesToOnePastTheLastLineAndGoesBackByResetting) {
  ProblemText problem;
  MemorySource source(problem, "p.cnc", {"G0 X1", "G0 X2", "M2"});
  source.Reset();
  source.GoToLine(3);
  EXPECT_EQ(source.CurrentText(), "M2");
  source.Advance();
  EXPECT_TRUE(source.AtEnd());
  EXPECT_EQ(source.CurrentText(), "");
  source.Advance();
  EXPECT_EQ(source.CurrentLine(), 4);
  source.GoToLine(2);
  EXPECT_EQ(source.CurrentText(), "G0 X2");
}

}  // namespace
}  // namespace moltrane
