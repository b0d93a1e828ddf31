// The switches, the probe, the keys and the spindle index acting on moves on the simulated
// machine: each move must stop where the machine says, with the positions exact.
#include <gtest/gtest.h>

#include <cmath>

#include "motion/jog_step.h"
#include "motion/move_arc.h"
#include "motion/move_to.h"
#include "motion/machine_motion.h"
#include "motion/recording_io.h"
#include "motion/sim_motion_rig.h"
#include "motion/spindle_measure.h"
#include "motion/test_machines.h"
#include "support/scripted_held_keys.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::SimMotionRig;

constexpr double kK = kTicksPerSecond;

struct SimFixture : ::testing::Test {
  SimFixture() : rig(Machine()) { rig.modal.feed = 30; }
  static MachineConfig Machine() {
    MachineConfig config = testing::InchMill3();
    testing::EnableSwitches(config);
    return config;
  }
  ResultCode Move(const AxisReals& target, std::uint16_t flags = 0) {
    MotionContext ctx = rig.Context();
    return MoveTo(rig.io, ctx, target, flags);
  }
  void ExpectTableAtMachinePosition() {
    for (int i = 1; i <= 3; ++i)
      EXPECT_NEAR(rig.sim.TablePosition(i), rig.state.MachinePosition[i - 1], 1e-9) << i;
    EXPECT_TRUE(rig.sim.Violations().empty());
  }
  std::uint64_t At(double seconds) const { return static_cast<std::uint64_t>(seconds * kK); }
  SimMotionRig rig;
};

TEST(SimRotary, NinetyDegreesAtF30TakesThreeSeconds) {
  SimMotionRig rig(testing::MetricMill4());
  rig.modal.feed = 30;
  MotionContext ctx = rig.Context();
  ASSERT_EQ(MoveTo(rig.io, ctx, {0, 0, 0, 90}, 0), ResultCode::Ok);
  EXPECT_NEAR(rig.sim.TablePosition(4), 90, 1e-9);
  // 3 s at 3000 Hz, plus what the ramps from 200 Hz at 20000 Hz/s add at both ends.
  EXPECT_GT(rig.Seconds(), 3.0);
  EXPECT_LT(rig.Seconds(), 3.0 + 2 * 0.14);
  EXPECT_TRUE(rig.sim.Violations().empty());
}

TEST_F(SimFixture, HelixEndsOnItsCircleAndDepth) {
  rig.config.Axis(3).Backlash = 0.0004;  // Z never reverses: no take-up
  rig.config.Axis(3).LastBacklashDir = -1;
  rig.Rewire();
  ArcRequest helix;
  helix.direction = -1;
  helix.words.centre_first = 0.2;
  helix.words.any_centre_word = true;
  helix.words.third = -0.3;
  MotionContext ctx = rig.Context();
  ASSERT_EQ(MoveArc(rig.io, ctx, helix), ResultCode::Ok) << rig.problem.Text();
  EXPECT_NEAR(rig.state.MachinePosition[0], 0, 0.0001 + 1e-9);
  EXPECT_NEAR(rig.state.MachinePosition[2], -0.3, 0.0001 + 1e-9);
  EXPECT_EQ(rig.sim.Axis(3).steps_plus, 0);
  EXPECT_EQ(rig.sim.Axis(3).steps_minus, 3000);
  ExpectTableAtMachinePosition();
}

TEST_F(SimFixture, IndependentRapidsFinishAxisByAxis) {
  rig.config.Dialect.LinearRapids = false;
  testing::RecordingIo<PortMotionIo> io(rig.io);
  MotionContext ctx = rig.Context();
  ASSERT_EQ(MoveTo(io, ctx, {2, 0.2, 0}, move_flags::kRapid), ResultCode::Ok);
  // Each axis ramps on its own: X reaches its 20000 Hz; Y's 2000 steps peak halfway at
  // sqrt(400^2 + 2 x 40000 x 1000) Hz and end long before X.
  EXPECT_NEAR(io.TopRate(1, 20, kK), 20000, 200);
  EXPECT_NEAR(io.TopRate(2, 20, kK), std::sqrt(400.0 * 400 + 2 * 40000 * 1000), 200);
  EXPECT_LT(io.steps[1].back(), io.steps[0].back() - 0.3 * kK);
  ExpectTableAtMachinePosition();
}

TEST_F(SimFixture, LimitSwitchStopsTheMoveAtOnce) {
  rig.settings.Axes[0].TravelMax = 0.3;
  EXPECT_EQ(Move({1, 0.5, 0}), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "A limit switch is active");
  ExpectTableAtMachinePosition();
  EXPECT_EQ(rig.state.CommandedPosition, rig.state.MachinePosition);
  // Polled every 65536 ticks: at 30 inch/min, at most 0.0275 inch beyond the switch.
  EXPECT_GT(rig.state.MachinePosition[0], 0.3);
  EXPECT_LT(rig.state.MachinePosition[0], 0.3 + 0.03);
}

TEST_F(SimFixture, EmergencyStopAbortAndContinue) {
  rig.sim.ScheduleEmergencyStop(At(0.5), true);
  rig.op.AnswerButton(1);
  EXPECT_EQ(Move({1, 0, 0}), ResultCode::Aborted);
  EXPECT_EQ(rig.problem.Text(), "User aborted motion");
  ExpectTableAtMachinePosition();
  EXPECT_EQ(rig.state.CommandedPosition, rig.state.MachinePosition);
  EXPECT_LT(rig.state.MachinePosition[0], 0.5);

  rig.sim.ScheduleEmergencyStop(rig.time.Count(), false);
  // Held over one service poll (every 0.055 s); answering takes no time on the virtual clock.
  rig.sim.ScheduleEmergencyStop(rig.time.Count() + At(0.3), true);
  rig.sim.ScheduleEmergencyStop(rig.time.Count() + At(0.36), false);
  rig.op.AnswerButton(2);  // Continue: the same target on a new ramp
  EXPECT_EQ(Move({1, 0, 0}), ResultCode::Ok);
  ExpectTableAtMachinePosition();
  EXPECT_NEAR(rig.state.MachinePosition[0], 1, 1e-9);
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Question).size(), 2u);
}

// Esc held in jog mode's keys stops a move from jog mode as Esc typed does; the keys count only
// while installed, and under their remapping.
TEST_F(SimFixture, EscHeldInTheJogKeysPausesTheMove) {
  struct Case {
    const char* name;
    bool installed;
    int held;              // the physical key held from 0.3 s
    int esc_acts_as_held;  // remap: this key acts as Esc (0: none)
    bool pauses;
  };
  const Case cases[] = {
      {"Esc held", true, scan::kEsc, 0, true},
      {"not installed", false, scan::kEsc, 0, false},
      {"another key", true, scan::kRight, 0, false},
      {"a key mapped to Esc", true, scan::kF12, scan::kF12, true},
  };
  for (const Case& c : cases) {
    SimMotionRig r(Machine());
    r.modal.feed = 30;
    ScriptedHeldKeys keys(r.clock);
    keys.Hold(c.held, 0.3, 0.4);
    ScanCodeMap map = IdentityScanCodeMap();
    if (c.esc_acts_as_held != 0) map[static_cast<std::size_t>(c.esc_acts_as_held)] = scan::kEsc;
    if (c.installed) keys.Install(map);
    r.hooks.jog_keys = &keys;
    r.op.AnswerButton(1);  // Abort
    MotionContext ctx = r.Context();
    const ResultCode result = MoveTo(r.io, ctx, {1, 0, 0}, 0);
    EXPECT_EQ(result, c.pauses ? ResultCode::Aborted : ResultCode::Ok) << c.name;
    EXPECT_EQ(r.op.RecordsOf(ScriptedOperator::Kind::Question).size(), c.pauses ? 1u : 0u) << c.name;
    if (c.pauses) {
      // Not before 0.3 s (0.15 inch at 30 inch/min, less the ramp), within a service poll after.
      EXPECT_GT(r.state.MachinePosition[0], 0.12) << c.name;
      EXPECT_LT(r.state.MachinePosition[0], 0.2) << c.name;
    }
    EXPECT_EQ(r.state.CommandedPosition, r.state.MachinePosition) << c.name;
  }
}

TEST_F(SimFixture, ProbeStopsAtTheSurface) {
  testing::TempDir dir;
  rig.motion.PointFilename = dir.File("points.dat");
  rig.settings.ProbeAxis = 3;
  rig.settings.ProbeSurface = -0.2;
  EXPECT_EQ(Move({0, 0, -1}, move_flags::kStopOnProbe), ResultCode::Ok);
  ExpectTableAtMachinePosition();
  EXPECT_NEAR(rig.state.MachinePosition[2], -0.2, 0.0002);
  EXPECT_EQ(rig.speaker.Tones().size(), 1u);
  EXPECT_EQ(dir.Read("points.dat"), ProbePointLine(rig.config, rig.state.ProgramPosition) + "\r\n");
}

TEST_F(SimFixture, ProbeStartingOnTheSurfaceWaitsForReleaseAndContact) {
  rig.settings.ProbeAxis = 3;
  rig.settings.ProbeSurface = 0;  // touching at the start
  rig.state.MachinePosition = {0, 0, -0.1};
  rig.Rewire();
  EXPECT_EQ(Move({0, 0, 0.5}, move_flags::kStopOnProbe), ResultCode::Ok);
  EXPECT_NEAR(rig.state.MachinePosition[2], 0.5, 1e-9);  // released on the way up, never touched
  EXPECT_EQ(Move({0, 0, -0.5}, move_flags::kStopOnProbe), ResultCode::Ok);
  EXPECT_NEAR(rig.state.MachinePosition[2], 0, 0.0002);
  ExpectTableAtMachinePosition();
}

TEST_F(SimFixture, HomingStopsAtTheSwitchAndBacksOff) {
  rig.settings.Axes[0].HasHomeSwitch = true;
  rig.settings.Axes[0].HomeSwitch = -0.25;
  rig.config.Axis(1).HomeDirection = -1;
  rig.motion.HomeExpectedActive[0] = true;
  EXPECT_EQ(Move({-2, 0, 0}, move_flags::kHoming), ResultCode::Ok);
  EXPECT_NEAR(rig.state.MachinePosition[0], -0.25, 0.0002);
  ExpectTableAtMachinePosition();
  rig.motion.HomeExpectedActive[0] = false;
  EXPECT_EQ(Move({0, 0, 0}, move_flags::kHoming), ResultCode::Ok);
  EXPECT_GT(rig.state.MachinePosition[0], -0.25);
  EXPECT_LT(rig.state.MachinePosition[0], -0.25 + 0.0003);
  ExpectTableAtMachinePosition();
}

TEST_F(SimFixture, FeedOverrideKeysRescaleFeedsNotRapids) {
  for (int n = 0; n < 5; ++n) rig.sim.ScheduleKey(At(0.2 + 0.1 * n), '.');
  ASSERT_EQ(Move({2, 0, 0}), ResultCode::Ok);
  EXPECT_NEAR(rig.modal.feed_override, 1.5, 1e-9);
  const double fed = rig.Seconds();
  // 2 inch at 30 inch/min is 4 s; from 0.6 s on it runs at 45 inch/min.
  EXPECT_NEAR(fed, 0.6 + (2 - 0.3) / 0.75, 0.1);
  ExpectTableAtMachinePosition();

  // A rapid back and out again: the keys during the first one change the override only.
  rig.modal.feed_override = 1;
  double start = rig.Seconds();
  for (int n = 0; n < 5; ++n) rig.sim.ScheduleKey(rig.time.Count() + At(0.05 + 0.05 * n), ',');
  ASSERT_EQ(Move({0, 0, 0}, move_flags::kRapid), ResultCode::Ok);
  const double with_keys = rig.Seconds() - start;
  EXPECT_NEAR(rig.modal.feed_override, 0.5, 1e-9);
  start = rig.Seconds();
  ASSERT_EQ(Move({2, 0, 0}, move_flags::kRapid), ResultCode::Ok);
  EXPECT_NEAR(with_keys, rig.Seconds() - start, 0.001);
  ExpectTableAtMachinePosition();
}

TEST_F(SimFixture, DryVerificationMovesNothing) {
  rig.run.mode = RunMode::DryVerify;
  ASSERT_EQ(Move({1, 1, 0}), ResultCode::Ok);
  ArcRequest arc;
  arc.direction = 1;
  arc.words.centre_first = -1;
  arc.words.any_centre_word = true;
  MotionContext ctx = rig.Context();
  ASSERT_EQ(MoveArc(rig.io, ctx, arc), ResultCode::Ok);
  EXPECT_EQ(rig.sim.Axis(1).Steps(), 0);
  EXPECT_EQ(rig.sim.Axis(2).Steps(), 0);
  EXPECT_NEAR(rig.state.MachinePosition[0], 1, 1e-12);
  // Diagonal of sqrt(2) inch at 30 inch/min plus a circle of 2 pi inch.
  EXPECT_GT(rig.run.estimated_run_time_s, (std::sqrt(2.0) + 2 * std::numbers::pi) * 2);
  EXPECT_LT(rig.run.estimated_run_time_s, (std::sqrt(2.0) + 2 * std::numbers::pi) * 2 + 0.5);
}

// Held keys whose every poll runs a check: the moves poll them at each service of the keyboard.
class PollWatch final : public HeldKeys {
 public:
  explicit PollWatch(std::function<void()> on_poll) : on_poll_(std::move(on_poll)) {}
  bool Install(const ScanCodeMap&) override { return installed_ = true; }
  void Remove() override { installed_ = false; }
  bool IsInstalled() const override { return installed_; }
  void Poll() override { on_poll_(); }
  bool Down(int) const override { return false; }
  void Wait(int) override {}
  std::string Method() const override { return {}; }

 private:
  std::function<void()> on_poll_;
  bool installed_ = false;
};

TEST_F(SimFixture, ShutdownDuringAnArcStopsWithThePositionExact) {
  ArcRequest arc;
  arc.direction = -1;
  arc.words.centre_first = 1;
  arc.words.any_centre_word = true;
  rig.sim.ScheduleKey(At(0.5), 0);  // a marker only: the shut-down is raised below
  MotionContext ctx = rig.Context();
  bool raised = false;
  PollWatch watch([&] {
    if (!raised && rig.Seconds() > 0.5) raised = true, rig.shutdown.Raise();
  });
  watch.Install(IdentityScanCodeMap());
  rig.hooks.jog_keys = &watch;
  EXPECT_EQ(MoveArc(rig.io, ctx, arc), ResultCode::Aborted);
  EXPECT_LT(rig.Seconds(), 0.6);
  ExpectTableAtMachinePosition();
  EXPECT_EQ(rig.state.CommandedPosition, rig.state.MachinePosition);
}

TEST_F(SimFixture, ArcLimitSwitchStrikes) {
  rig.settings.Axes[1].TravelMin = -0.5;
  ArcRequest arc;
  arc.direction = -1;
  arc.words.centre_first = 1;
  arc.words.any_centre_word = true;
  MotionContext ctx = rig.Context();
  EXPECT_EQ(MoveArc(rig.io, ctx, arc), ResultCode::Aborted);
  EXPECT_EQ(rig.problem.Text(), "Limit switch struck");
  EXPECT_LT(rig.state.MachinePosition[1], -0.5);
  EXPECT_GT(rig.state.MachinePosition[1], -0.55);
  ExpectTableAtMachinePosition();
}

TEST_F(SimFixture, SpindleMeasuredOverSixRevolutionsAt600Rpm) {
  rig.bank.SetLine(io::kSpindleOn, true);
  MotionContext ctx = rig.Context();
  const double start = rig.Seconds();
  ASSERT_EQ(MeasureSpindle(rig.io, ctx), ResultCode::Ok) << rig.problem.Text();
  EXPECT_NEAR(rig.modal.spindle_speed, 600, 0.5);
  // Up to a revolution to find the first pulse end, then six revolutions of 0.1 s.
  EXPECT_GT(rig.Seconds() - start, 0.6);
  EXPECT_LT(rig.Seconds() - start, 0.71);
}

TEST_F(SimFixture, SpindleMeasurementFailures) {
  rig.clock.SetTicksPerRead(16);  // the time-out is 5 s of reads; the pulses last 2.8 ms
  MotionContext ctx = rig.Context();
  rig.sim.ForceInput(io::kSpindleIndex, true);  // held active
  const double start = rig.Seconds();
  EXPECT_EQ(MeasureSpindle(rig.io, ctx), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Timed out waiting for index pulse.|Apparent spindle speed less than 12 rpm.");
  EXPECT_NEAR(rig.Seconds() - start, 5, 0.001);

  rig.sim.ReleaseInput(io::kSpindleIndex);
  rig.settings.SpindleRpm = 6000;
  rig.bank.SetLine(io::kSpindleOn, true);
  EXPECT_EQ(MeasureSpindle(rig.io, ctx), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Apparent spindle speed greater than 5000 rpm.");

  rig.config.Line(io::kSpindleIndex).Enabled = false;
  EXPECT_EQ(MeasureSpindle(rig.io, ctx), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Spindle index channel not defined.");

  rig.run.mode = RunMode::DryVerify;
  rig.modal.spindle_speed = 123;
  EXPECT_EQ(MeasureSpindle(rig.io, ctx), ResultCode::Ok);
  EXPECT_EQ(rig.modal.spindle_speed, 123);
}

TEST_F(SimFixture, ThreadingFollowsTheSpindle) {
  rig.clock.SetTicksPerRead(16);  // Z steps every 1193 ticks; the index pulse lasts 3300
  rig.config.Axis(3).StepIncrement = 0.0005;  // a lead of 0.05 is 100 steps a revolution
  rig.Rewire();
  rig.bank.SetLine(io::kSpindleOn, true);
  rig.modal.spindle_on = true;
  rig.modal.feed_mode = FeedMode::PerRevolution;
  rig.modal.feed = 0.05;
  rig.modal.spindle_speed = 600;
  rig.motion.ThreadLead[2] = 0.05;
  ASSERT_EQ(Move({0, 0, -1}, move_flags::kSpindleSync), ResultCode::Ok) << rig.problem.Text();
  ExpectTableAtMachinePosition();
  EXPECT_NEAR(rig.state.MachinePosition[2], -1, 1e-9);

  rig.motion.ThreadLead[2] = 1;  // 2000 steps a revolution, 20000 Hz: beyond MaxSpeed
  EXPECT_EQ(Move({0, 0, 0}, move_flags::kSpindleSync), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Axis Z cannot keep up as commanded.");
  EXPECT_NEAR(rig.state.MachinePosition[2], -1, 1e-9);
}

TEST_F(SimFixture, JogRampsUpWhileHeldAndDownAfterRelease) {
  MotionContext ctx = rig.Context();
  JogState jog;
  rig.config.Axis(1).Fast_Jog = 4000;
  EXPECT_TRUE(JogStep(rig.io, ctx, jog, 1, 1, true, true, JogAction::KeyHeld));
  const double held_until = rig.Seconds() + 0.3;
  while (rig.Seconds() < held_until) ASSERT_TRUE(JogStep(rig.io, ctx, jog, 1, 1, true, true, JogAction::KeyHeld));
  EXPECT_DOUBLE_EQ(jog.speed_hz, 4000);
  int calls = 0;
  while (JogStep(rig.io, ctx, jog, 1, 1, true, true, JogAction::KeyReleased)) ASSERT_LT(++calls, 10000000);
  EXPECT_FALSE(jog.jogging);
  ExpectTableAtMachinePosition();
  EXPECT_GT(rig.state.MachinePosition[0], 0.09);
  EXPECT_FALSE(JogStep(rig.io, ctx, jog, 1, 1, true, true, JogAction::Stop));
}

}  // namespace
}  // namespace moltrane
