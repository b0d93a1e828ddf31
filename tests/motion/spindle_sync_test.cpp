// The synchronised move: its start speed from the measured spindle and its corrections at each
// index pulse, on a recording clock whose index line follows a spindle of chosen speed.
#include <gtest/gtest.h>

#include <cmath>

#include "motion/fake_motion_io.h"
#include "motion/motion_rig.h"
#include "motion/move_to.h"
#include "motion/test_machines.h"

namespace moltrane {
namespace {

constexpr double kK = kTicksPerSecond;

struct SyncFixture : ::testing::Test {
  SyncFixture() : rig(testing::MetricLathe2()), io(rig.config) {
    testing::EnableSwitches(rig.config);
    rig.config.Axis(2).StepIncrement = 0.0005;  // Z
    rig.modal.feed_mode = FeedMode::PerRevolution;
    rig.modal.feed = 0.05;
    rig.modal.spindle_speed = 600;
    rig.motion.ThreadLead[1] = 0.05;
    // The index is active over the last 10 degrees of each turn.
    io.input = [this](int line, double now) {
      if (line != io::kSpindleIndex) return false;
      const double turns = now / (60 * kK / rpm(now));
      return turns - std::floor(turns) >= 1 - 10.0 / 360;
    };
  }
  // Steps per second of Z between two times.
  double Rate(double from_s, double to_s) const {
    int n = 0;
    for (double t : io.Times(2)) n += t >= from_s * kK && t < to_s * kK;
    return n / (to_s - from_s);
  }
  testing::MotionRig rig;
  testing::FakeMotionIo io;
  std::function<double(double)> rpm = [](double) { return 600.0; };
};

TEST_F(SyncFixture, LeadOf005At600RpmAsksAThousandStepsASecond) {
  MotionContext ctx = rig.Context();
  ASSERT_EQ(MoveTo(io, ctx, {0, -5}, move_flags::kSpindleSync), ResultCode::Ok) << rig.problem.Text();
  EXPECT_EQ(io.Net(2), -10000);
  EXPECT_NEAR(rig.modal.spindle_speed, 600, 0.1);
  EXPECT_NEAR(Rate(2, 8), 1000, 2);
}

TEST_F(SyncFixture, IndexCorrectionsFollowAFasterSpindle) {
  // Measured at 600 rpm, then the spindle runs at 660 rpm: the axis must follow at 1100 Hz.
  rpm = [](double now) { return now < 1.0 * kK ? 600.0 : 660.0; };
  MotionContext ctx = rig.Context();
  ASSERT_EQ(MoveTo(io, ctx, {0, -5}, move_flags::kSpindleSync), ResultCode::Ok) << rig.problem.Text();
  EXPECT_EQ(io.Net(2), -10000);
  EXPECT_NEAR(Rate(3, 7), 1100, 15);
}

TEST_F(SyncFixture, MeasurementFailureMovesNothingAndStopsTheSpindle) {
  io.input = [](int line, double) { return line == io::kSpindleIndex; };  // held active
  rig.modal.spindle_on = true;
  MotionContext ctx = rig.Context();
  EXPECT_EQ(MoveTo(io, ctx, {0, -5}, move_flags::kSpindleSync), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Timed out waiting for index pulse.|Apparent spindle speed less than 12 rpm.");
  EXPECT_TRUE(io.steps.empty());
  EXPECT_EQ(rig.spindle.calls, std::vector<int>{0});
  EXPECT_EQ(rig.state.CommandedPosition, rig.state.MachinePosition);
}

TEST_F(SyncFixture, ACorrectionBeyondMaxSpeedLetsTheMoveFinishThenFails) {
  rig.config.Axis(2).MaxSpeed = 1500;
  rpm = [](double now) { return now < 1.0 * kK ? 600.0 : 1200.0; };
  MotionContext ctx = rig.Context();
  EXPECT_EQ(MoveTo(io, ctx, {0, -2}, move_flags::kSpindleSync), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Axis Z cannot keep up as commanded.");
  EXPECT_EQ(io.Net(2), -4000);
  EXPECT_NEAR(rig.state.MachinePosition[1], -2, 1e-9);
}

}  // namespace
}  // namespace moltrane
