// MoveArc on a recording clock: steps along the circle, segment timing, backlash at the
// quadrant boundaries, the pause and the feed override while the arc runs.
#include "motion/move_arc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "motion/fake_motion_io.h"
#include "motion/motion_rig.h"
#include "motion/test_machines.h"

namespace moltrane {
namespace {

constexpr double kK = kTicksPerSecond;

struct ArcFixture : ::testing::Test {
  ArcFixture() : rig(testing::InchMill3()), io(rig.config) {
    testing::EnableSwitches(rig.config);
    rig.modal.feed = 30;
  }
  ResultCode Circle(int direction, double i = 0.5) {
    ArcRequest arc;
    arc.direction = direction;
    arc.words.centre_first = i;
    arc.words.any_centre_word = true;
    MotionContext ctx = rig.Context();
    return MoveArc(io, ctx, arc);
  }
  long Moves(int axis) const {
    return std::count_if(io.steps.begin(), io.steps.end(), [&](auto& s) { return s.axis == axis; });
  }
  testing::MotionRig rig;
  testing::FakeMotionIo io;
};

TEST_F(ArcFixture, FullCircleStepsRoundAndBackWithinOneStep) {
  ASSERT_EQ(Circle(1), ResultCode::Ok);
  // A circle of radius 0.5 on 0.0001 steps: each axis travels 4 radii = 20000 steps.
  EXPECT_NEAR(Moves(1), 20000, 2);
  EXPECT_NEAR(Moves(2), 20000, 2);
  EXPECT_LE(std::abs(io.Net(1)), 1);
  EXPECT_LE(std::abs(io.Net(2)), 1);
  EXPECT_NEAR(rig.state.MachinePosition[0], 0, 0.0001 + 1e-9);
  EXPECT_NEAR(rig.state.CommandedPosition[0], 0, 1e-9);
  // 2 pi x 0.5 inch at 30 inch/min: about 6.3 s with the ramps.
  EXPECT_NEAR(io.steps.back().at_ticks / kK, 6.28, 0.15);
}

TEST_F(ArcFixture, NoSegmentIsShorterThanTheLoopCanTime) {
  rig.modal.feed = 1000;  // far beyond what the axes allow on this radius
  ASSERT_EQ(Circle(-1, 0.05), ResultCode::Ok);
  const double tmin = ShortestSegmentTicks(1, 4);
  std::vector<double> times;
  for (const auto& s : io.steps) times.push_back(s.at_ticks);
  times.erase(std::unique(times.begin(), times.end()), times.end());
  for (std::size_t n = 1; n < times.size(); ++n) ASSERT_GE(times[n] - times[n - 1], tmin - 4) << n;
}

TEST_F(ArcFixture, BacklashTakenUpAtQuadrantBoundariesIsNotCounted) {
  rig.config.Axis(1).Backlash = 0.0005;  // 5 steps
  rig.config.Axis(2).Backlash = 0.0003;  // 3 steps
  rig.config.Axis(1).LastBacklashDir = 1;
  rig.config.Axis(2).LastBacklashDir = 1;
  // Counter-clockwise from angle pi round to pi: X moves + and reverses once, at angle 0; Y
  // starts down (after moving up), reverses at 3 pi / 2 and again at pi / 2.
  ASSERT_EQ(Circle(1), ResultCode::Ok);
  EXPECT_NEAR(Moves(1), 20000 + 5, 2);
  EXPECT_NEAR(Moves(2), 20000 + 3 * 3, 2);
  EXPECT_NEAR(rig.state.MachinePosition[0], 0, 0.0001 + 1e-9);
  EXPECT_NEAR(rig.state.MachinePosition[1], 0, 0.0001 + 1e-9);
}

TEST_F(ArcFixture, EscPauseAndContinueGoesOnToTheEnd) {
  io.At(2 * kK, [&] { rig.op.Keys().Push(keys::kEsc); });
  rig.op.AnswerButton(2);
  ASSERT_EQ(Circle(1), ResultCode::Ok);
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Question).size(), 1u);
  EXPECT_LE(std::abs(io.Net(1)), 1);
  EXPECT_NEAR(rig.state.CommandedPosition[1], 0, 1e-9);
}

TEST_F(ArcFixture, EscPauseAndAbortKeepsTheIdealPointAsCommanded) {
  io.At(2 * kK, [&] { rig.op.Keys().Push(keys::kEsc); });
  rig.op.AnswerButton(1);
  EXPECT_EQ(Circle(1), ResultCode::Aborted);
  EXPECT_EQ(rig.problem.Text(), "User aborted motion");
  EXPECT_NEAR(rig.state.MachinePosition[0], io.Net(1) * 0.0001, 1e-9);
  EXPECT_NEAR(rig.state.CommandedPosition[0], rig.state.MachinePosition[0], 0.0001 + 1e-9);
  EXPECT_EQ(rig.state.ProgramPosition, rig.state.MachinePosition);
}

TEST_F(ArcFixture, ADryArcAfterAShutdownRequestIsAbortedAndNotCounted) {
  rig.run.mode = RunMode::DryVerify;
  rig.shutdown.Raise();
  EXPECT_EQ(Circle(1), ResultCode::Aborted);
  EXPECT_EQ(rig.problem.Text(), "User aborted motion");
  EXPECT_EQ(rig.state.MachinePosition, AxisReals{});
  EXPECT_EQ(rig.run.estimated_run_time_s, 0);
}

TEST_F(ArcFixture, FeedOverrideSpeedsTheArcUp) {
  ASSERT_EQ(Circle(1), ResultCode::Ok);
  const double plain = io.steps.back().at_ticks;
  io.steps.clear();
  const double start = io.TimeNow();
  for (int n = 0; n < 10; ++n) io.At(start + (0.5 + 0.1 * n) * kK, [&] { rig.op.Keys().Push('.'); });
  ASSERT_EQ(Circle(1), ResultCode::Ok);
  EXPECT_NEAR(rig.modal.feed_override, 2.0, 1e-9);
  const double faster = io.steps.back().at_ticks - start;
  // About 1.4 s at the old feed, the rest at twice the feed.
  EXPECT_NEAR(faster / plain, (1.4 + (6.28 - 1.4) / 2) / 6.28, 0.05);
  EXPECT_LE(std::abs(io.Net(1)), 1);
  EXPECT_LE(std::abs(io.Net(2)), 1);
}

}  // namespace
}  // namespace moltrane
