// Each canned cycle's exact sequence of moves, the cycle memory, and the refusals that come
// before any motion.
#include <gtest/gtest.h>

#include "executor_fixture.h"

namespace moltrane {
namespace {

using testing::ConfigWithAxes;
using testing::ExecutorFixture;

// The lines run in order on one machine, so a later line sees the position and the cycle memory
// that the earlier ones left. The expected text joins the moves of all the lines, which means an
// empty string demands that nothing moves.
struct CycleCase {
  const char* name;
  std::vector<double> start;
  std::vector<const char*> lines;
  const char* moves;
};

// Two drilling cases need arithmetic to follow. In G81Incremental, Z-1.5 from a start of 1 puts
// the bottom at -0.5, and R0.2 counts up from that bottom, so the retract level is -0.3 and not
// 1.2. In G81FromInsideTheRetract the tool starts at -0.2, below R: it first rises to 0.1, crosses
// to the hole there, goes back down to -0.2 at rapid and feeds from that height.
class CycleMoves : public ::testing::TestWithParam<CycleCase> {};

// The whole sequence is compared as one text, so order and count both matter. Rapids that go
// nowhere are part of the expectation too, such as the repeated "rapid 0 0 0.1" that opens the G83
// case.
TEST_P(CycleMoves, RunsTheFixedSequence) {
  ExecutorFixture f(ConfigWithAxes("XYZ"));
  // Put straight into the modal state because the drilling and pecking lines below carry no F, and
  // a cycle line with a zero feed is refused (see G81Feed).
  f.modal.feed = 10;
  std::size_t i = 0;
  for (double v : GetParam().start) {
    // With no tool or fixture offset in use the machine, commanded and program positions are the
    // same figure, so all three are set alike.
    f.state.MachinePosition[i] = f.state.CommandedPosition[i] = f.state.ProgramPosition[i] = v;
    ++i;
  }
  for (const char* line : GetParam().lines) ASSERT_EQ(f.Run(line), ResultCode::Ok) << line << ": " << f.problem.Text();
  EXPECT_EQ(f.Moves(), GetParam().moves);
}

// G83 re-enters a tenth of a peck above the last depth: with Q0.3 from R0.1 it cuts to -0.2,
// retracts, and returns at rapid to -0.17. The last peck is cut short at the bottom, -1 instead of
// -1.1. G77 backs off one and a half steps after its cut, so I0.5 at depth -0.5 gives 0.25. G76
// starts from the crest, X plus K (0.8 + 0.1 = 0.9), and makes its closing pass at K even when the
// first pass, D, was that deep already.
INSTANTIATE_TEST_SUITE_P(
    Cycles, CycleMoves,
    ::testing::Values(
        CycleCase{"G81FromAbove",
                  {0, 0, 1},
                  {"G81 X1 Y1 Z-0.5 R0.1"},
                  "rapid 0 0 1|rapid 1 1 1|rapid 1 1 0.1|feed 1 1 -0.5|rapid 1 1 0.1"},
        CycleCase{"G81NextHoleFromMemory",
                  {0, 0, 1},
                  {"G81 X1 Y1 Z-0.5 R0.1", "X2"},
                  "rapid 0 0 1|rapid 1 1 1|rapid 1 1 0.1|feed 1 1 -0.5|rapid 1 1 0.1|"
                  "rapid 1 1 0.1|rapid 2 1 0.1|rapid 2 1 0.1|feed 2 1 -0.5|rapid 2 1 0.1"},
        CycleCase{"G81FromInsideTheRetract",
                  {0, 0, -0.2},
                  {"G81 X1 Y1 Z-0.5 R0.1"},
                  "rapid 0 0 0.1|rapid 1 1 0.1|rapid 1 1 -0.2|feed 1 1 -0.5|rapid 1 1 0.1"},
        CycleCase{"G81Incremental",
                  {1, 1, 1},
                  {"G91 G81 X1 Y0 Z-1.5 R0.2"},
                  "rapid 1 1 1|rapid 2 1 1|rapid 2 1 -0.3|feed 2 1 -0.5|rapid 2 1 -0.3"},
        CycleCase{"G80ThenAxisWordsMoveNothing", {0, 0, 1}, {"G80", "X2"}, ""},
        CycleCase{"G82DwellsAtTheBottom",
                  {0, 0, 1},
                  {"G82 X1 Y1 Z-0.5 R0.1 P250"},
                  "rapid 0 0 1|rapid 1 1 1|rapid 1 1 0.1|feed 1 1 -0.5|rapid 1 1 0.1"},
        CycleCase{"G83PecksWithFullRetracts",
                  {0, 0, 0.1},
                  {"G83 X0 Y0 Z-1 R0.1 Q0.3"},
                  "rapid 0 0 0.1|rapid 0 0 0.1|rapid 0 0 0.1|"
                  "feed 0 0 -0.2|rapid 0 0 0.1|rapid 0 0 -0.17|"
                  "feed 0 0 -0.5|rapid 0 0 0.1|rapid 0 0 -0.47|"
                  "feed 0 0 -0.8|rapid 0 0 0.1|rapid 0 0 -0.77|"
                  "feed 0 0 -1|rapid 0 0 0.1|rapid 0 0 0.1"},
        CycleCase{"G83AnExactPeckEndsAtTheBottom",
                  {0, 0, 0},
                  {"G83 X0 Y0 Z-0.5 R0 Q0.25"},
                  "rapid 0 0 0|rapid 0 0 0|rapid 0 0 0|feed 0 0 -0.25|rapid 0 0 0|rapid 0 0 -0.225|"
                  "feed 0 0 -0.5|rapid 0 0 0|rapid 0 0 0"},
        CycleCase{"G183PecksWithoutRetract",
                  {0, 0, 0.1},
                  {"G183 X0 Y0 Z-1 R0.1 Q0.4"},
                  "rapid 0 0 0.1|rapid 0 0 0.1|rapid 0 0 0.1|feed 0 0 -0.3|feed 0 0 -0.7|feed 0 0 -1|"
                  "rapid 0 0 0.1"},
        CycleCase{"G78PecksAlongZ",
                  {0, 0, 0},
                  {"G78 Z-1 I0.3"},
                  "feed 0 0 -0.3|rapid 0 0 0|rapid 0 0 -0.27|feed 0 0 -0.6|rapid 0 0 0|rapid 0 0 -0.57|"
                  "feed 0 0 -0.9|rapid 0 0 0|rapid 0 0 -0.87|feed 0 0 -1|rapid 0 0 0"},
        CycleCase{"G78OnlyThePeckAxisMoves",
                  {0, 0, 0},
                  {"G78 X-0.5 Y2 I0.3"},
                  "feed -0.3 0 0|rapid 0 0 0|rapid -0.27 0 0|feed -0.5 0 0|rapid 0 0 0"},
        CycleCase{"G178SpeedPecks", {0, 0, 0}, {"G178 Z-1 I0.4"}, "feed 0 0 -0.4|feed 0 0 -0.8|feed 0 0 -1"},
        CycleCase{"G77CutsAlongTheFirstWrittenAxis",
                  {0, 0, 0},
                  {"G77 X1 Z-2 I0.5"},
                  "feed 0 0 -0.5|feed 1 0 -0.5|feed 1 0 0.25|rapid 0 0 0.25|"
                  "feed 0 0 -1|feed 1 0 -1|feed 1 0 -0.25|rapid 0 0 -0.25|"
                  "feed 0 0 -1.5|feed 1 0 -1.5|feed 1 0 -0.75|rapid 0 0 -0.75|"
                  "feed 0 0 -2|feed 1 0 -2|feed 1 0 -1.25|rapid 0 0 -1.25|rapid 0 0 0"},
        CycleCase{"G77StepsTheAxisWrittenSecond",
                  {0, 0, 0},
                  {"G77 Z-1 X0.6 I0.4"},
                  "feed 0.4 0 0|feed 0.4 0 -1|feed -0.2 0 -1|rapid -0.2 0 0|"
                  "feed 0.6 0 0|feed 0.6 0 -1|feed 0 0 -1|rapid 0 0 0|rapid 0 0 0"},
        CycleCase{"G76DEqualToKRunsTwoPassesAtK",
                  {1, 0, 0},
                  {"G76 X0.8 Z-1 K0.1 D0.1 F0.05"},
                  "rapid 0.9 0 0|feed 0.8 0 0|sync 0.8 0 -1|rapid 1 0 -1|rapid 1 0 0|"
                  "rapid 0.9 0 0|feed 0.8 0 0|sync 0.8 0 -1|rapid 1 0 -1|rapid 1 0 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The recorded clock moves 0.0001 s at a reading, so the wait ends within a step or two of the
// wanted time; that is the 0.0002 margin. P250 counts as milliseconds under the default dialect.
TEST(Cycles, G82WaitsItsDwellOnTheClock) {
  ExecutorFixture f;
  f.modal.feed = 10;
  ASSERT_EQ(f.Run("G82 X1 Y1 Z-0.5 R0.1 P250"), ResultCode::Ok);
  EXPECT_NEAR(f.motion.seconds, 0.25, 0.0002);
  f.config.Dialect.G8xDwellInMS = false;
  // The clock runs on from one line to the next, so it goes back to zero before the second dwell
  // is measured.
  f.motion.seconds = 0;
  ASSERT_EQ(f.Run("G82 X1 Y1 Z-0.5 R0.1 P1.5"), ResultCode::Ok);
  EXPECT_NEAR(f.motion.seconds, 1.5, 0.0002);
  // The cycle memory holds the dwell in milliseconds whichever unit the dialect reads: P1.5 in
  // seconds is kept as 1500.
  EXPECT_EQ(f.modal.cycle.p, 1500);
}

// A V-shaped cut has an area that grows with the square of its depth, so equal chips need depths
// that grow with the square root of the pass number. The test reads the depths back from the
// synchronised moves of a radius lathe.
TEST(Cycles, G76DepthsKeepTheChipAreaOfTheFirstPass) {
  ExecutorFixture f(ConfigWithAxes("XZ", MachineType::LatheR));
  f.At({1, 0});
  ASSERT_EQ(f.Run("G76 X0.7 Z-1 K0.3 D0.1 A60 F0.05"), ResultCode::Ok);
  std::vector<double> depths;
  // Depth is measured down from the crest at X 0.7 + 0.3 = 1.0. Rounding to four decimals removes
  // floating-point noise, so the figures can be compared closely with the list below.
  for (const auto& m : f.motion.moves)
    if (m.kind == MoveKind::Sync) depths.push_back(std::round((0.7 + 0.3 - m.target[0]) * 1e4) / 1e4);
  // Each figure is the root of the previous depth squared plus D squared, rounded up to the 0.0001
  // step. From 0.1415 that is sqrt(0.02002 + 0.01) = 0.17327, hence 0.1733. After 0.2831 the
  // result would be 0.3003, so the last pass is held at K, 0.3.
  const std::vector<double> expected{0.1, 0.1415, 0.1733, 0.2001, 0.2237, 0.2451, 0.2648, 0.2831, 0.3};
  ASSERT_EQ(depths.size(), expected.size());
  for (std::size_t n = 0; n < depths.size(); ++n) EXPECT_NEAR(depths[n], expected[n], 1e-9) << n;
  // The infeed follows the flank of 30 degrees.
  EXPECT_NEAR(f.motion.moves[1].target[1], -std::tan(30 * 3.14159265358979 / 180) * 0.1, 1e-12);
  // The lead applies to the cycle alone. Were it left set, it would still be there when a later
  // move ran.
  EXPECT_EQ(f.motion_state.ThreadLead, AxisReals{});
  EXPECT_FALSE(HasWord(f.block, 'F'));
  EXPECT_EQ(f.modal.feed, 0);  // F was the lead, not a feed
}

// The lines in before must succeed and may move the machine; they fill or clear the cycle memory
// that the refused line then meets.
struct RefusalCase {
  const char* name;
  std::vector<const char*> before;
  const char* line;
  const char* problem;
};

class CycleRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CycleRefusal, FailsBeforeAnyMotion) {
  ExecutorFixture f;
  f.modal.feed = 10;
  for (const char* line : GetParam().before) ASSERT_EQ(f.Run(line), ResultCode::Ok) << line;
  // Counted after the preparing lines, some of which drill a hole, so that the comparison at the
  // end covers the refused line alone.
  const std::size_t moves = f.motion.moves.size();
  EXPECT_EQ(f.Run(GetParam().line), ResultCode::Problem);
  EXPECT_EQ(f.problem.Text(), GetParam().problem);
  EXPECT_EQ(f.motion.moves.size(), moves);
}

// Several cases turn on the cycle memory, where a zero counts as nothing remembered. After G83
// with R0 the next G83 must write R again, and after G81 with X0 a G183 without X is refused. G80
// empties the memory, so "G81 Y2" lacks its X although an earlier line gave one. A zero written in
// the line itself is told apart from a missing word: Q0 "cannot be zero", while no Q is
// "required".
INSTANTIATE_TEST_SUITE_P(
    Cycles, CycleRefusal,
    ::testing::Values(
        RefusalCase{"G81AfterG80", {"G81 X1 Y1 Z-1 R0.1", "G80"}, "G81 Y2", "X word required."},
        RefusalCase{"G82WithoutDwell", {}, "G82 X1 Y1 Z-1 R0.1", "P word required"},
        RefusalCase{"G82WithoutX", {}, "G82 Y1 Z-1 R0.1 P1", "X word required"},
        RefusalCase{"G83RemembersNoZeroRetract", {"G83 X0 Y0 Z-1 R0 Q0.25"}, "G83 X1 Y0 Z-1", "R word required."},
        RefusalCase{"G83WithoutPeck", {}, "G83 X0 Y0 Z-1 R0.1", "Q word required."},
        RefusalCase{"G83ZeroPeck", {}, "G83 X0 Y0 Z-1 R0.1 Q0", "Q word cannot be zero."},
        RefusalCase{"G183TakesNoZeroFromMemory", {"G81 X0 Y1 Z-1 R0.1"}, "G183 Y1 Z-1 R0.1 Q0.2", "X word required."},
        RefusalCase{"G81Feed", {}, "G81 X1 Y1 Z-1 R0.1 F0", "Zero or negative feedrate"},
        RefusalCase{"G78NoAxis", {}, "G78 I0.1", "Expected axis word for G78 peck operation."},
        RefusalCase{"G78NoI", {}, "G78 Z-1", "Expected \"I\" word for G78 peck operation."},
        RefusalCase{"G178NoI", {}, "G178 Z-1", "Expected \"I\" word for G178 speed peck operation."},
        RefusalCase{"G78ZeroI", {}, "G78 Z-1 I0", "I word cannot be zero."},
        RefusalCase{"G77OneAxis", {}, "G77 X1 I0.1", "Expected two axis words for G77 operation."},
        RefusalCase{"G77NoI", {}, "G77 X1 Z-1", "Expected \"I\" word for G77 operation."},
        RefusalCase{"G76MissingWord", {}, "G76 X1 Z-1 K0.1 F0.05", "Expected at least one of X Z K D or F words for G76."},
        RefusalCase{"G76Tapered", {}, "G76 X1 Z-1 K0.1 D0.1 F0.05 I1", "Tapered or chamfered G76 cycles not yet implemented."},
        RefusalCase{"G76Angle", {}, "G76 X1 Z-1 K0.1 D0.1 F0.05 A179", "Parameter A cannot exceed 178 degrees."},
        RefusalCase{"G76DeeperFirstPass", {}, "G76 X1 Z-1 K0.1 D0.2 F0.05", "First pass (D) exceeds thread height (K)."},
        RefusalCase{"G76ZeroFirstPass", {}, "G76 X1 Z-1 K0.1 D0 F0.05", "First pass depth (D) cannot be zero."}),
    [](const auto& info) { return std::string(info.param.name); });

// A peck far below the resolution of a double, such as 1e-20 taken from 0.1, leaves the depth
// unchanged, and a loop stepping by it would not reach the bottom. The other refused lines use
// half a step, 0.00005 against 0.0001.
TEST(Cycles, PecksBelowOneStepAreRefusedAndTinyThreadPassesStillEnd) {
  ExecutorFixture f;  // 0.0001 per step
  f.modal.feed = 10;
  struct { const char* line; const char* problem; } refused[] = {
      {"G83 X0 Y0 Z-1 R0.1 Q0.00000000000000000001", "Q word is less than one step of the axis."},
      {"G78 Z-1 I0.00005", "I word is less than one step of the axis."},
      {"G77 X1 Z-1 I0.00005", "I word is less than one step of the axis."},
      {"G32 X1 Z-1 I0.00005", "I word is less than one step of the axis."},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(f.Run(r.line), ResultCode::Problem) << r.line;
    EXPECT_EQ(f.problem.Text(), r.problem);
  }
  EXPECT_EQ(f.Moves(), "");
  // Every thread pass goes at least one grid step deeper.
  ASSERT_EQ(f.Run("G76 X-0.2 Z-1 K0.1 D0.00000000001 F0.05"), ResultCode::Ok);
  // The thread is 0.1 deep and a pass gains at least 0.0001, which allows 1000 passes and the
  // closing one, at five moves a pass. By the square-root rule alone D of 1e-11 would need (0.1 /
  // 1e-11) squared, or 1e20 passes.
  EXPECT_LE(f.motion.moves.size(), 5u * 1001u);
}

// The G183 line has no Q either, yet the missing axis is what gets reported: the axes are checked
// before the words.
TEST(Cycles, DrillingNeedsXYAndZAxes) {
  ExecutorFixture f(ConfigWithAxes("XZ"));
  f.modal.feed = 1;
  EXPECT_EQ(f.Run("G81 X1 Z-1 R0"), ResultCode::Problem);
  EXPECT_EQ(f.problem.Text(), "X, Y, or Z axis is not on machine. Required by G8x cycles");
  EXPECT_EQ(f.Run("G183 X1 Z-1 R0"), ResultCode::Problem);
  EXPECT_EQ(f.problem.Text(), "X, Y, or Z axis is not on machine.| Required by G183 speed peck drill cycle.");
  ExecutorFixture mill(ConfigWithAxes("XY"));
  mill.config.General.StopOnIllegalCodes = false;  // else the Z word itself stops the block
  EXPECT_EQ(mill.Run("G76 X1 Z-1 K0.1 D0.1 F0.05"), ResultCode::Problem);
  EXPECT_EQ(mill.problem.Text(), "Z and X axes are required on machine for G76.");
}

// The third move is recorded before it fails, so three moves are counted and the feed to the
// bottom is not among them. The words are in the memory all the same, because they are stored
// before the motion ends, and a later line can draw on them.
TEST(Cycles, AFailingMoveEndsTheCycleWithTheMemoryUpdated) {
  ExecutorFixture f;
  f.modal.feed = 10;
  f.motion.fail_at = 3;
  EXPECT_EQ(f.Run("G81 X1 Y2 Z-0.5 R0.1"), ResultCode::Problem);
  EXPECT_EQ(f.motion.moves.size(), 3u);
  EXPECT_EQ(f.modal.cycle.x, 1);
  EXPECT_EQ(f.modal.cycle.y, 2);
  EXPECT_EQ(f.modal.cycle.z, -0.5);
  EXPECT_EQ(f.modal.cycle.r, 0.1);
}

}  // namespace
}  // namespace moltrane
