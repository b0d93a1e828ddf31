// The G handlers that are not cycles: dwell times, set coordinates, the axis targets, the
// rotary range, homing, probing and the synchronised move.
#include "gcode/g_handlers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <string_view>
#include <vector>

#include "executor_fixture.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::ConfigWithAxes;
using testing::ExecutorFixture;

// The unit of P is a setting of the dialect, so in_ms belongs to the case, while seconds is the
// wait expected on the recorded clock.
struct DwellCase {
  const char* line;
  bool in_ms;
  double seconds;
  bool countdown;
};

class DwellTime : public ::testing::TestWithParam<DwellCase> {};

TEST_P(DwellTime, WaitsOnTheClockAndShowsTheCountdownAboveTwoSeconds) {
  ExecutorFixture f;
  f.config.Dialect.G04InMS = GetParam().in_ms;
  ASSERT_EQ(f.Run(GetParam().line), ResultCode::Ok);
  EXPECT_NEAR(f.motion.seconds, GetParam().seconds, 0.0003);
  const auto notices = f.op.RecordsOf(ScriptedOperator::Kind::Notice);
  EXPECT_EQ(!notices.empty(), GetParam().countdown);
  if (GetParam().countdown) {
    EXPECT_EQ(notices.front().title, " G04 Delay ");
    EXPECT_EQ(notices.front().text, "   3.000 seconds remaining.| Press ~any key~ to skip through ");
    EXPECT_EQ(notices.back().text.substr(0, 8), "   0.000");
    // The figure has three decimals and the clock moves a tenth of a millisecond at a reading, so
    // a countdown from 3.000 to 0.000 passes through about 3000 different texts.
    EXPECT_GE(notices.size(), 3000u);  // rewritten each time the figure changes
  }
}

// Without P the dwell is one second, and the sign of P is dropped. Half a millisecond comes out as
// no wait at all. P2 and P3 stand on either side of the countdown limit: exactly two seconds shows
// nothing.
INSTANTIATE_TEST_SUITE_P(G4, DwellTime,
                         ::testing::Values(DwellCase{"G4", false, 1.0, false},
                                           DwellCase{"G4 P0.5", false, 0.5, false},
                                           DwellCase{"G4 P-0.5", false, 0.5, false},
                                           DwellCase{"G4 P500", true, 0.5, false},
                                           DwellCase{"G4 P0.5", true, 0.0, false},
                                           DwellCase{"G4 P2", false, 2.0, false},
                                           DwellCase{"G4 P3", false, 3.0, true}));

TEST(G4, DryVerifyAddsTheTimeToTheEstimateAndReturnsAtOnce) {
  ExecutorFixture f;
  f.run.mode = RunMode::DryVerify;
  ASSERT_EQ(f.Run("G4 P10"), ResultCode::Ok);
  EXPECT_EQ(f.run.estimated_run_time_s, 10);
  // Reading the recorded clock advances it, so an exact zero proves that it was not read even
  // once.
  EXPECT_EQ(f.motion.seconds, 0);
}

// A dwell longer than a millisecond count holds, either way and in either unit, waits the
// longest the count holds.
TEST(G4, ADwellBeyondTheCountIsCutToTheLongestItHolds) {
  struct Case {
    const char* line;
    bool in_ms;
  };
  for (const Case c : {Case{"G4 P8150202", false}, Case{"G4 P-8150202", false},
                       Case{"G4 P-3000000000", true}, Case{"G4 P3000000000", true}}) {
    ExecutorFixture f;
    // The capped dwell is nearly 25 days, which would take over 21 billion readings of the
    // recorded clock. Dry verification shows it as a figure in the estimate instead.
    f.run.mode = RunMode::DryVerify;
    f.config.Dialect.G04InMS = c.in_ms;
    ASSERT_EQ(f.Run(c.line), ResultCode::Ok) << c.line;
    EXPECT_DOUBLE_EQ(f.run.estimated_run_time_s, 2147483.647) << c.line;
  }
}

TEST(G4, AKeyEndsTheWait) {
  ExecutorFixture f;
  f.motion.on_read = [&] {
    // The window is one and a half clock steps wide, so the key arrives just after the first
    // second whatever the rounding of the summed steps.
    if (f.motion.seconds > 1 && f.motion.seconds < 1.00015) f.op.Keys().Push('x');
  };
  ASSERT_EQ(f.Run("G4 P30"), ResultCode::Ok);
  EXPECT_NEAR(f.motion.seconds, 1, 0.001);
  // The key that ends the dwell is taken from the queue; otherwise it would wait there for
  // whatever reads a key next.
  EXPECT_FALSE(f.op.KeyWaiting());
}

// With no tool or fixture in use the named axes of the machine position itself are overwritten,
// and Z, which is not named, keeps its 4. All three positions have to agree afterwards, or the
// next target would be worked out from a stale one.
TEST(G92, WithoutOffsetsItRedefinesTheMachinePosition) {
  ExecutorFixture f;
  f.At({2, 3, 4});
  ASSERT_EQ(f.Run("G92 X0 Y1"), ResultCode::Ok);
  EXPECT_EQ(f.state.MachinePosition, (AxisReals{0, 1, 4}));
  EXPECT_EQ(f.state.CommandedPosition, f.state.MachinePosition);
  EXPECT_EQ(f.state.ProgramPosition, f.state.MachinePosition);
  ASSERT_EQ(f.Run("G91 G92 X1"), ResultCode::Ok);
  EXPECT_EQ(f.state.MachinePosition[0], 1);
}

// The machine position stays put and the tool's entry takes the difference: wanted 0 minus machine
// 2 gives an offset of -2. Y is not named, so its offset of 0.5 survives and the program still
// reads 3 + 0.5.
TEST(G92, WithAToolInUseItSetsThatToolsOffset) {
  ExecutorFixture f;
  f.At({2, 3, 4});
  f.tools.Entry(3).Offset = {0, 0.5, 0};
  ASSERT_EQ(f.Run("T3"), ResultCode::Ok);
  EXPECT_EQ(f.state.ProgramPosition[1], 3.5);
  ASSERT_EQ(f.Run("G92 X0"), ResultCode::Ok);
  EXPECT_EQ(f.state.MachinePosition, (AxisReals{2, 3, 4}));
  EXPECT_EQ(f.tools.Entry(3).Offset[0], -2);
  EXPECT_EQ(f.tools.Entry(3).Offset[1], 0.5);
  EXPECT_EQ(f.state.ProgramPosition[0], 0);
  EXPECT_EQ(f.state.ProgramPosition[1], 3.5);
}

// An entry has one unit for all its axes. Writing X in millimetres therefore turns the entry
// metric, and the old Y offset must be converted with it, 0.5 inch to 12.7, or it would be read as
// half a millimetre. The positions in the state remain in inches.
TEST(G92, InMillimetresTheOffsetIsKeptInProgramUnitsAndTheOtherAxesConverted) {
  ExecutorFixture f;
  f.At({1, 0, 0});
  f.tools.Entry(1).Offset = {0, 0.5, 0};  // inch
  ASSERT_EQ(f.RunAll({"T1", "G21", "G92 X0"}), ResultCode::Ok);
  const OffsetEntry& entry = f.tools.Entry(1);
  EXPECT_FALSE(entry.ImperialMeasure);
  EXPECT_NEAR(entry.Offset[0], -25.4, 1e-9);
  EXPECT_NEAR(entry.Offset[1], 12.7, 1e-9);
  EXPECT_NEAR(f.state.ProgramPosition[1], 0.5, 1e-12);  // still half an inch
}

// G55 uses entry 2 of the fixture table, which gets 1 - 2 = -1. Once tool 2 is in use as well, G92
// still returns Ok but leaves both tables and the machine position as they were. G53 then drops
// the fixture, and the program reads the machine's 2 again.
TEST(G92, WithAFixtureInUseItSetsTheFixtureAndWithBothNothing) {
  ExecutorFixture f;
  f.At({2, 0, 0});
  ASSERT_EQ(f.RunAll({"G55", "G92 X1"}), ResultCode::Ok);
  EXPECT_EQ(f.fixtures.Entry(2).Offset[0], -1);
  EXPECT_EQ(f.state.ProgramPosition[0], 1);
  ASSERT_EQ(f.RunAll({"T2", "G92 X5"}), ResultCode::Ok);
  EXPECT_EQ(f.fixtures.Entry(2).Offset[0], -1);
  EXPECT_EQ(f.tools.Entry(2).Offset[0], 0);
  EXPECT_EQ(f.state.MachinePosition[0], 2);
  ASSERT_EQ(f.Run("G53"), ResultCode::Ok);
  EXPECT_EQ(f.state.ProgramPosition[0], 2);
}

TEST(AxisTargets, ADiameterLatheHalvesAbsoluteXOnly) {
  // The X axis is the diameter whichever case its designator is written in.
  for (const char* designator : {"X", "x"}) {
    MachineConfig config = ConfigWithAxes("XZ", MachineType::LatheD);
    config.Axis(1).Designator = designator;
    ExecutorFixture f(std::move(config));
    // The absolute X2 is a diameter and goes to radius 1. The incremental X2 is a distance and is
    // added in full: 1 + 2 = 3.
    ASSERT_EQ(f.RunAll({"G0 X2 Z-1", "G91 G0 X2 Z-1"}), ResultCode::Ok) << designator;
    EXPECT_EQ(f.Moves(), "rapid 1 -1|rapid 3 -2") << designator;
  }
}

// An axis whose designator is no letter takes no word; the others take theirs.
TEST(AxisTargets, AnAxisWithoutALetterStaysWhereItIs) {
  MachineConfig config = ConfigWithAxes("XYZ");
  config.Axis(2).Designator = "?";
  ExecutorFixture f(std::move(config));
  ASSERT_EQ(f.Run("G0 X1 Z3"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(), "rapid 1 0 3");
}

// An arc's absolute X end is a diameter as a straight move's is; its centre words and R are radii.
TEST(Arc, ADiameterLatheHalvesTheAbsoluteXEndOnly) {
  ExecutorFixture f(ConfigWithAxes("XZ", MachineType::LatheD));
  ASSERT_EQ(f.RunAll({"G18 G2 X2 Z-1 I0.5 K0 F10", "G91 G3 X2 Z-1 R1"}), ResultCode::Ok);
  ASSERT_EQ(f.motion.arcs.size(), 2u);
  const ArcWords& absolute = f.motion.arcs[0].words;
  EXPECT_NEAR(*absolute.second, 1, 1e-12);         // X
  EXPECT_NEAR(*absolute.first, -1, 1e-12);         // Z
  EXPECT_NEAR(*absolute.centre_second, 0.5, 1e-12);  // I
  const ArcWords& incremental = f.motion.arcs[1].words;
  EXPECT_NEAR(*incremental.second, 2, 1e-12);
  EXPECT_NEAR(*incremental.radius, 1, 1e-12);
}

// F in millimetres on an inch machine: a feed is converted, an inverse-time F (moves a minute)
// is not.
struct FeedCase {
  std::vector<std::string_view> lines;
  double feed;  // native units
};

// The test framework finds this function by the type of its argument and uses it to name a failing
// case by its lines; without it the parameter would be shown as raw bytes.
void PrintTo(const FeedCase& c, std::ostream* out) {
  for (std::string_view line : c.lines) *out << "\"" << line << "\" ";
}

class FeedUnits : public ::testing::TestWithParam<FeedCase> {};

TEST_P(FeedUnits, ConvertsAFeedButNotAnInverseTime) {
  ExecutorFixture f;
  for (std::string_view line : GetParam().lines) ASSERT_EQ(f.Run(line), ResultCode::Ok) << line;
  EXPECT_NEAR(f.modal.feed, GetParam().feed, 1e-12);
}

// 25.4 mm a minute is 1 inch, and 2.54 mm a turn is 0.1. Under G93 the 2 stays as written, also
// when F stands on a later line and the mode comes from the modal state.
INSTANTIATE_TEST_SUITE_P(G21, FeedUnits,
                         ::testing::Values(FeedCase{{"G21 G94 F25.4"}, 1},
                                           FeedCase{{"G21 G95 S100 F2.54"}, 0.1},
                                           FeedCase{{"G21 G93 G1 X1 F2"}, 2},
                                           FeedCase{{"G21 G93", "F2"}, 2}));

TEST(AxisTargets, MillimetreWordsOnAnInchMachineAndRotaryDegreesUnconverted) {
  ExecutorFixture f(ConfigWithAxes("XYZa"));
  // The X word is converted, 25.4 mm to 1 inch, while the rotary word stays at 90 because degrees
  // do not depend on G20 or G21.
  ASSERT_EQ(f.RunAll({"G21", "G0 X25.4 a90"}), ResultCode::Ok);
  EXPECT_EQ(f.Moves(), "rapid 1 0 0 90");
}

// The range is applied to the position after the move: 370 becomes 10 and -90 becomes 270. The
// program position has to be wrapped along with the machine position so that both name the same
// angle.
TEST(RotaryRange, AnAngularAxisIsKeptWithinOneTurn) {
  ExecutorFixture f(ConfigWithAxes("Xa"));
  ASSERT_EQ(f.Run("G0 A370"), ResultCode::Ok);
  EXPECT_NEAR(f.state.MachinePosition[1], 10, 1e-9);
  EXPECT_NEAR(f.state.ProgramPosition[1], 10, 1e-9);
  ASSERT_EQ(f.Run("G0 A-90"), ResultCode::Ok);
  EXPECT_NEAR(f.state.MachinePosition[1], 270, 1e-9);
  // Just below a full turn commanded at 0: the machine stays on the near side of zero.
  f.state.CommandedPosition[1] = 0;
  // Half a step short of a full turn, against a commanded 0. The result is -0.00005, so the two
  // positions stay half a step apart instead of nearly a whole turn. The G90 line has no motion,
  // which shows that the range is applied by running a block and not by a move.
  f.state.MachinePosition[1] = 359.99995;
  ASSERT_EQ(f.Run("G90"), ResultCode::Ok);
  EXPECT_NEAR(f.state.MachinePosition[1], -0.00005, 1e-9);
  // Not in incremental mode.
  ASSERT_EQ(f.Run("G91 G0 A400"), ResultCode::Ok);
  // The margin is finer than the 0.00005 by which the machine was short, so the step was counted
  // from the commanded 0 and not from the machine's own figure.
  EXPECT_NEAR(f.state.MachinePosition[1], 400, 1e-6);
}

// Homing takes two moves. The first sends the axes that are off their switches in their home
// direction, X to -1000; Z is already on its switch and holds still at 1. The second backs both
// off the opposite way, X to 1000 and Z to -1000. Y has no enabled switch and keeps its position
// throughout.
TEST(G28, ApproachesTheSwitchesThenBacksOffAndSetsTheHomePositions) {
  ExecutorFixture f;
  f.config.Line(io::kHomeSwitch1).Enabled = true;
  f.config.Line(io::kHomeSwitch1 + 2).Enabled = true;
  f.config.Axis(1).HomeDirection = -1;
  f.config.Axis(3).HomeDirection = 1;
  f.config.Axis(1).HomePosition = -0.5;
  f.config.Axis(3).HomePosition = 2;
  f.At({1, 1, 1});
  f.motion.active[io::kHomeSwitch1 + 2] = true;  // Z is on its switch already
  ASSERT_EQ(f.Run("G28"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(), "home -1000 1 1|home 1000 1 -1000");
  // The distances of 1000 are targets for the switches to cut short and say nothing of where the
  // axes end. The configured home positions replace whatever the moves left behind.
  EXPECT_EQ(f.state.MachinePosition, (AxisReals{-0.5, 1, 2}));
  EXPECT_EQ(f.state.CommandedPosition, (AxisReals{-0.5, 1, 2}));
  // The switch state expected during homing has to be cleared at the end, or it would still apply
  // to later moves.
  EXPECT_FALSE(f.motion_state.HomeExpectedActive[0]);
  ExecutorFixture none;
  EXPECT_EQ(none.Run("G28"), ResultCode::Problem);
  EXPECT_EQ(none.problem.Text(), "No axes with home switches defined.");
}

// Dry verification moves nothing, so the switches read where the machine stands: an axis is on
// its switch when the verified program has it one step past its home position.
TEST(G28, DryVerificationTakesTheSwitchFromThePosition) {
  ExecutorFixture f;
  f.run.mode = RunMode::DryVerify;
  for (int line : {io::kHomeSwitch1, io::kHomeSwitch1 + 1, io::kHomeSwitch1 + 2}) {
    f.config.Line(line).Enabled = true;
    // If these inputs were consulted, all three axes would count as being on their switches and
    // the first move would leave every one of them in place.
    f.motion.active[line] = true;  // the machine itself sits on its switches
  }
  for (int axis = 1; axis <= 3; ++axis) f.config.Axis(axis).HomeDirection = -1;
  f.config.Axis(3).HomePosition = 0.5;
  // The home positions are 0, 0 and 0.5 and the home direction is negative. Y stands one 0.0001
  // step past its home and so skips the approach. Z stands exactly at 0.5, which counts as
  // released, and approaches together with X.
  f.At({1, -0.0001, 0.5});  // X away, Y on its switch, Z just released
  ASSERT_EQ(f.Run("G28"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(), "home -1000 -0.0001 -1000|home 1000 1000 1000");
  EXPECT_EQ(f.state.MachinePosition, (AxisReals{0, 0, 0.5}));
}

TEST(G31, ProbesWithThePointsFileOfTheConfiguration) {
  ExecutorFixture f;
  f.config.General.PointFilename = "scan.dat";
  ASSERT_EQ(f.Run("G31 Z-1 F5"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(), "probe 0 0 -1");
  EXPECT_EQ(f.motion_state.PointFilename, "scan.dat");
}

// X is the slow axis and Y the fast one. Y starts from 0 again in each column instead of turning
// back, so the order is (0,0), (0,0.1), (0.1,0) and so on. A point costs three moves: the probe
// down, a rapid back up, and a rapid to the next point. The last of these rapids goes to the start
// instead.
TEST(G32, ProbesTheRasterInItsOrderAndReturnsToTheStart) {
  testing::TempDir dir;
  ExecutorFixture f;
  f.motion_state.PointFilename = dir.File("points.dat");
  ASSERT_EQ(f.Run("G32 X0.2 Y0.1 Z-0.5 I0.1 F10"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(),
            "probe 0 0 -0.5|rapid 0 0 0|rapid 0 0.1 0|"
            "probe 0 0.1 -0.5|rapid 0 0.1 0|rapid 0.1 0 0|"
            "probe 0.1 0 -0.5|rapid 0.1 0 0|rapid 0.1 0.1 0|"
            "probe 0.1 0.1 -0.5|rapid 0.1 0.1 0|rapid 0.2 0 0|"
            "probe 0.2 0 -0.5|rapid 0.2 0 0|rapid 0.2 0.1 0|"
            "probe 0.2 0.1 -0.5|rapid 0.2 0.1 0|rapid 0 0 0");
  // G32 itself opens the file with a time stamp, taken here from the fixture's fixed clock. No
  // points follow because the recorded motion writes none.
  EXPECT_EQ(dir.Read("points.dat"), "(03/12/2005:14:05:09.33)\r\n");
}

TEST(G32, StepsOneAxisOrNoneAndRefusesBadWords) {
  testing::TempDir dir;
  ExecutorFixture f;
  f.motion_state.PointFilename = dir.File("points.dat");
  ASSERT_EQ(f.Run("G32 Y-0.2 Z-1 I0.1 F10"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(),
            "probe 0 0 -1|rapid 0 0 0|rapid 0 -0.1 0|probe 0 -0.1 -1|rapid 0 -0.1 0|rapid 0 -0.2 0|"
            "probe 0 -0.2 -1|rapid 0 -0.2 0|rapid 0 0 0");
  f.motion.moves.clear();
  // This line carries no F and runs on the feed that the line before it left in the modal state.
  ASSERT_EQ(f.Run("G32 Z-1 I0.1"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(), "probe 0 0 -1|rapid 0 0 0|rapid 0 0 0");
  f.motion.moves.clear();
  struct { const char* line; const char* problem; } refused[] = {
      {"G32 X1 Y1 Z-0.5 I0", "I word cannot be zero."},
      {"G32 X1 Z-0.5", "I word (discretization) required for G32."},
      {"G32 I0.1", "At least one axis word is required."},
      {"G32 X1 F0", "Zero or negative feedrate"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(f.Run(r.line), ResultCode::Problem) << r.line;
    EXPECT_EQ(f.problem.Text(), r.problem);
  }
  EXPECT_EQ(f.Moves(), "");
}

TEST(G50, CentresOnTheHoleFromTheProbeContacts) {
  ExecutorFixture f;
  f.config.Line(io::kTouchProbe).Enabled = true;
  f.At({0.1, 0.2, 0});
  // A hole of radius 1 round (1, 2).
  f.motion.probe_contact = [&](const AxisReals& target) {
    AxisReals at = f.state.ProgramPosition;
    for (int i = 0; i < 2; ++i) {
      if (target[i] > 100) at[i] = (i == 0 ? 1 : 2) + 1;
      if (target[i] < -100) at[i] = (i == 0 ? 1 : 2) - 1;
    }
    return at;
  };
  ASSERT_EQ(f.Run("G50 F5"), ResultCode::Ok);
  EXPECT_EQ(f.state.ProgramPosition[0], 1);
  EXPECT_EQ(f.state.ProgramPosition[1], 2);
  EXPECT_EQ(f.motion.moves.size(), 9u);
  EXPECT_EQ(f.motion.moves[1].target[0], 0.1);  // the second probe leaves from the centre
  // Centring does not set a points file, so its contacts cannot end up among scan data.
  EXPECT_TRUE(f.motion_state.PointFilename.empty());
  ExecutorFixture no_probe;
  EXPECT_EQ(no_probe.Run("G50"), ResultCode::Problem);
  EXPECT_EQ(no_probe.problem.Text(), "Probe input not configured, required for G50.");
}

// The units line is run first. The leads expected are in inches per turn, in the order X, Y, Z.
struct LeadCase {
  const char* line;
  bool g33_is_lead;
  const char* units;
  std::array<double, 3> leads;
};

class G33Lead : public ::testing::TestWithParam<LeadCase> {};

// The lead is cleared again by the time the block ends, so it can be read only while the move is
// being made. That is why a spy stands between the executor and the recorded motion.
TEST_P(G33Lead, SetsTheLeadOfEachNamedAxisForTheMove) {
  ExecutorFixture f;
  f.config.Dialect.G33IsLead = GetParam().g33_is_lead;
  ASSERT_EQ(f.Run(GetParam().units), ResultCode::Ok);
  AxisReals seen{};
  // Copies the lead as the move arrives and passes the move on, so the recording and the position
  // still work as in the other tests. With several moves in a block the last lead would be the one
  // kept.
  struct Spy final : HandlerMotion {
    HandlerMotion& inner;
    AxisReals& seen;
    const MotionState& state;
    Spy(HandlerMotion& i, AxisReals& s, const MotionState& m) : inner(i), seen(s), state(m) {}
    ResultCode MoveTo(const AxisReals& t, std::uint16_t flags) override {
      seen = state.ThreadLead;
      return inner.MoveTo(t, flags);
    }
    ResultCode MoveArc(const ArcRequest& r) override { return inner.MoveArc(r); }
    double ReadSeconds() override { return inner.ReadSeconds(); }
    void ReadInputs() override {}
    bool LineActive(int) override { return false; }
    void SetLine(int, bool) override {}
    ResultCode MeasureSpindle() override { return ResultCode::Ok; }
  } spy(f.motion, seen, f.motion_state);
  ExecutorParts parts = f.parts;
  // Everything but the motion is shared with the fixture. The block is held by reference, so what
  // is parsed into f.block below is what these parts execute.
  ExecutorParts spied{parts.block,   parts.config, parts.state,   parts.modal, parts.run,     parts.tools,
                      parts.fixtures, parts.motion_state, spy,   parts.spindle, parts.op,  parts.control,
                      parts.flow,    parts.problem, parts.reporter, parts.shutdown, parts.wall_clock, parts.hooks};
  ParserParts parser{f.block, f.vars, f.op, f.reporter, f.problem, f.state.Execute_Slash};
  ASSERT_EQ(ParseBlock(GetParam().line, parser), ResultCode::Ok);
  ASSERT_EQ(ExecuteBlock(spied), ResultCode::Ok);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], GetParam().leads[i], 1e-12) << i;
  EXPECT_EQ(f.motion.moves.back().kind, MoveKind::Sync);
  EXPECT_EQ(f.motion_state.ThreadLead, AxisReals{});
}

// When G33IsLead is off, an inch K counts threads: 20 to the inch gives 1/20 = 0.05. In
// millimetres K is the lead under either setting, and 1.27 / 25.4 gives the same 0.05. The sign of
// K is dropped.
INSTANTIATE_TEST_SUITE_P(
    G33, G33Lead,
    ::testing::Values(LeadCase{"G33 Z-1 K0.05", true, "G20", {0, 0, 0.05}},
                      LeadCase{"G33 Z-1 K20", false, "G20", {0, 0, 0.05}},
                      LeadCase{"G33 Z-1 K-1.27", true, "G21", {0, 0, 0.05}},
                      LeadCase{"G33 Z-1 K1.27", false, "G21", {0, 0, 0.05}},
                      LeadCase{"G33 X1 Z-1 I0.1 K0.2", true, "G20", {0.1, 0, 0.2}}));

// The lead word is looked for on the axes that are named, so Z-1 asks for K; with no axis word at
// all, the axis is what is reported.
TEST(G33, RefusesMissingWords) {
  ExecutorFixture f;
  EXPECT_EQ(f.Run("G33 Z-1"), ResultCode::Problem);
  EXPECT_EQ(f.problem.Text(), "Expected lead parameter K.");
  EXPECT_EQ(f.Run("G33 K1"), ResultCode::Problem);
  EXPECT_EQ(f.problem.Text(), "Expected at least one of X Y or Z axis words.");
  EXPECT_EQ(f.Moves(), "");
}

// All lengths reach the arc move in inches: 12.7 becomes 0.5 and 25.4 becomes 1. The direction is
// -1 for G2.
TEST(Arc, HandsTheWordsInNativeUnitsToTheArcMove) {
  ExecutorFixture f;
  ASSERT_EQ(f.RunAll({"G21", "G18 G2 X25.4 Z12.7 I25.4 F100"}), ResultCode::Ok);
  ASSERT_EQ(f.motion.arcs.size(), 1u);
  const ArcRequest& r = f.motion.arcs[0];
  EXPECT_EQ(r.direction, -1);
  EXPECT_EQ(r.plane, Plane::XZ);
  EXPECT_NEAR(*r.words.first, 0.5, 1e-12);   // Z
  EXPECT_NEAR(*r.words.second, 1, 1e-12);    // X
  EXPECT_NEAR(*r.words.centre_second, 1, 1e-12);  // I
  // K was not written, and its place stays empty instead of becoming zero, so the arc code can
  // tell a missing centre word from one written as 0.
  EXPECT_FALSE(r.words.centre_first);
  EXPECT_TRUE(r.words.any_centre_word);
  EXPECT_NEAR(f.modal.feed, 100 / 25.4, 1e-12);
}

}  // namespace
}  // namespace moltrane
