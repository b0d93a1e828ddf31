// MoveTo and the step loop on a recording clock and ports: what the machine was told to do,
// step by step, and how the move ended.
#include "motion/move_to.h"

#include "config/offset_tables.h"
#include "support/scripted_run_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "motion/fake_motion_io.h"
#include "motion/motion_rig.h"
#include "motion/test_machines.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::FakeMotionIo;
using testing::MotionRig;

// Step times on the recording clock are in ticks, so the tests multiply seconds by kK to place an
// event and divide by it to read an interval. A tolerance of 8 / kK is therefore eight ticks,
// written in seconds.
constexpr double kK = kTicksPerSecond;

// The default feed of 60 inch/min is 1 inch/s, which on this mill's 0.0001 inch steps is 10000 Hz
// for a move along one axis. Most step counts and times below rest on that figure; tests that need
// another speed set the feed themselves before moving.
struct MoveFixture : ::testing::Test {
  explicit MoveFixture(MachineConfig machine = testing::InchMill3()) : rig(std::move(machine)), io(rig.config) {
    testing::EnableSwitches(rig.config);
    rig.modal.feed = 60;
  }
  // The context is built afresh for each move, because Context() picks up the run control current
  // at that moment. A test that swaps it with UseControl must do so before calling this.
  ResultCode Move(const AxisReals& target, std::uint16_t flags = 0) {
    MotionContext ctx = rig.Context();
    return MoveTo(io, ctx, target, flags);
  }
  // Mean step rate of an axis between two times, in steps per second.
  double RateBetween(int axis, double from_s, double to_s) const {
    // The window takes in its start and leaves out its end, so a step on the border of two
    // adjoining windows counts once. 1000 steps between 1.1 s and 1.3 s give 5000 Hz; one step
    // more or less shifts that result by 5 Hz.
    const auto t = io.Times(axis);
    const auto n = std::count_if(t.begin(), t.end(),
                                 [&](double at) { return at >= from_s * kK && at < to_s * kK; });
    return static_cast<double>(n) / (to_s - from_s);
  }
  // Shortest interval between two steps of an axis, in seconds.
  double FastestInterval(int axis) const {
    const auto t = io.Times(axis);
    // With fewer than two steps the loop never runs and this huge start value comes back, so a
    // check for a short interval cannot pass by accident on an empty recording.
    double best = 1e9;
    for (std::size_t n = 1; n < t.size(); ++n) best = std::min(best, t[n] - t[n - 1]);
    return best / kK;
  }
  // Must stay declared before io: members are built in this order, and io's constructor is given
  // rig.config.
  MotionRig rig;
  FakeMotionIo io;
};

TEST_F(MoveFixture, StraightMoveOutputsEveryStepAndEndsOnTheTarget) {
  ASSERT_EQ(Move({1, -0.5, 0.25}), ResultCode::Ok);
  EXPECT_EQ(io.Net(1), 10000);
  EXPECT_EQ(io.Net(2), -5000);
  EXPECT_EQ(io.Net(3), 2500);
  EXPECT_NEAR(rig.state.MachinePosition[0], 1, 1e-9);
  EXPECT_NEAR(rig.state.MachinePosition[1], -0.5, 1e-9);
  // The commanded position is compared exactly because it keeps the target as given, while the
  // machine position gets a tolerance. With no offsets in use, program and machine positions
  // coincide.
  EXPECT_EQ(rig.state.CommandedPosition[2], 0.25);
  EXPECT_EQ(rig.state.ProgramPosition, rig.state.MachinePosition);
}

// From 400 Hz to 10000 Hz at 40000 Hz/s takes 0.24 s and about 1250 steps. Both ramps use some
// 2500 of the 10000 steps, so the move is long enough to cruise at the top speed for about 0.75 s.
TEST_F(MoveFixture, RampStartsAtTheStartSpeedAndReachesTheTopSpeed) {
  ASSERT_EQ(Move({1, 0, 0}), ResultCode::Ok);  // 10000 steps at 10000 Hz
  const auto t = io.Times(1);
  ASSERT_EQ(t.size(), 10000u);
  // The first interval is one ramp step from 400 Hz: 1/400 / (1 + 40000/400^2).
  const double p0 = 1.0 / 400;
  // With p0 = 0.0025 s the divisor is 1.25, so the first interval should be 2 ms, already shorter
  // than the start speed's own period.
  EXPECT_NEAR((t[1] - t[0]) / kK, p0 / (1 + p0 * p0 * 40000), 8 / kK);
  EXPECT_NEAR(FastestInterval(1), 1.0 / 10000, 8 / kK);
  // And it slows back down to about the start speed at the end.
  EXPECT_GT((t[9999] - t[9998]) / kK, 1.0 / 1000);
  // The move takes about the planned time (ramps of 0.24 s each side).
  EXPECT_NEAR((t.back() - t.front()) / kK, 1.24, 0.02);
}

TEST_F(MoveFixture, CoordinatedAxesStartInProportionAndRampTogether) {
  // Y could start at 800 Hz by itself, but X may start at only 400, and the 2 : 1 path then holds
  // Y to 200. Raising Y's limit shows that the slower-starting axis governs both.
  rig.config.Axis(2).StartSpeed = 800;
  ASSERT_EQ(Move({1, 0.5, 0}), ResultCode::Ok);  // X at 8944 Hz from 400, Y at 4472 from 200
  const auto x = io.Times(1), y = io.Times(2);
  const double px = 1.0 / 400, py = 1.0 / 200;
  // X ramps at its 40000 Hz/s, Y at half of it so that both reach their top speeds together.
  EXPECT_NEAR((x[1] - x[0]) / kK, px / (1 + px * px * 40000), 8 / kK);
  EXPECT_NEAR((y[1] - y[0]) / kK, py / (1 + py * py * 20000), 8 / kK);
  // X reaches 8944 Hz after about 0.21 s, so this window lies in the steady part of the move and
  // the 0.05 to 0.15 s window below lies inside the ramp. The ramp's tolerance is wider because
  // far fewer steps fall in it.
  EXPECT_NEAR(RateBetween(1, 0.5, 0.9) / RateBetween(2, 0.5, 0.9), 2, 0.01);
  // The rates stay 2 : 1 during the ramp too.
  EXPECT_NEAR(RateBetween(1, 0.05, 0.15) / RateBetween(2, 0.05, 0.15), 2, 0.05);
}

TEST_F(MoveFixture, MoveBelowTheStartSpeedsRunsWithoutARamp) {
  // One inch a minute is 10000 / 60 steps a second, a period of 6 ms. That is below the 400 Hz
  // start speed, so every interval, the first and last included, must be the same.
  rig.modal.feed = 1;  // 166.7 Hz on X
  ASSERT_EQ(Move({0.02, 0, 0}), ResultCode::Ok);
  const auto t = io.Times(1);
  for (std::size_t n = 1; n < t.size(); ++n) ASSERT_NEAR((t[n] - t[n - 1]) / kK, 0.006, 8 / kK) << n;
}

TEST_F(MoveFixture, DirectionIsSetBeforeTheFirstStepWithTheReverseDelay) {
  // The delay has to pass between setting the direction and the first pulse, so no step may be
  // recorded in the first 10 ms.
  rig.config.General.ReverseDelay_ms = 10;
  ASSERT_EQ(Move({0, -0.01, 0}), ResultCode::Ok);
  const auto t = io.Times(2);
  ASSERT_FALSE(t.empty());
  EXPECT_GE(t.front(), 0.010 * kK);
  EXPECT_TRUE(std::all_of(io.steps.begin(), io.steps.end(), [](auto& s) { return s.dir == -1; }));
}

TEST_F(MoveFixture, TargetAtThePositionMovesNothing) {
  rig.state.MachinePosition = {0.5, 0, 0};
  // The target is 0.4 of a step away, which rounds to no steps. The commanded position still takes
  // the exact target while the machine position stays where the machine really is.
  ASSERT_EQ(Move({0.50004, 0, 0}), ResultCode::Ok);
  EXPECT_TRUE(io.steps.empty());
  EXPECT_EQ(rig.state.CommandedPosition[0], 0.50004);
  EXPECT_EQ(rig.state.MachinePosition[0], 0.5);
}

TEST_F(MoveFixture, ContradictoryFlags) {
  EXPECT_EQ(Move({1, 0, 0}, move_flags::kRapid | move_flags::kSpindleSync), ResultCode::Critical);
  EXPECT_EQ(rig.problem.Text(), "Contradictory information in motion handler.");
  EXPECT_TRUE(io.steps.empty());
}

TEST_F(MoveFixture, FeedErrorsMoveNothingNotEvenTheBacklash) {
  // Moving to -1 against a recorded direction of +1 would first take up 10 steps of lash. Finding
  // no steps and the direction still at 1 shows that the feed is checked before the lash is
  // touched.
  rig.config.Axis(1).Backlash = 0.001;
  rig.config.Axis(1).LastBacklashDir = 1;
  rig.modal.feed_mode = FeedMode::InverseTime;
  rig.modal.feed = 0;
  EXPECT_EQ(Move({-1, 0, 0}), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Zero or negative feedrate for motion");
  EXPECT_TRUE(io.steps.empty());
  EXPECT_EQ(rig.config.Axis(1).LastBacklashDir, 1);

  // A feed per revolution can only become a speed through the spindle speed, which this test never
  // sets, so the move is refused even though the feed itself is valid.
  rig.modal.feed_mode = FeedMode::PerRevolution;
  rig.modal.feed = 0.01;
  EXPECT_EQ(Move({-1, 0, 0}), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Spindle velocity is negative or zero.");
  EXPECT_TRUE(io.steps.empty());
}

TEST_F(MoveFixture, ReversalTakesUpBacklashWithoutCountingIt) {
  rig.config.Axis(1).Backlash = 0.00125;  // 12.5 steps: 12
  ASSERT_EQ(Move({0.1, 0, 0}), ResultCode::Ok);  // first move: no direction recorded yet
  EXPECT_EQ(io.Net(1), 1000);
  io.steps.clear();
  // Going back from 0.1 to 0.05 is 500 steps, and the reversal adds 12 for the lash. The ports see
  // 512, but only the 500 count towards the machine position.
  ASSERT_EQ(Move({0.05, 0, 0}), ResultCode::Ok);
  EXPECT_EQ(io.Net(1), -512);
  EXPECT_NEAR(rig.state.MachinePosition[0], 0.05, 1e-12);
  EXPECT_EQ(rig.config.Axis(1).LastBacklashDir, -1);
}

TEST_F(MoveFixture, StartSpeedZeroNeverStalls) {
  // A step period is the reciprocal of the speed, so a start speed of zero has no finite first
  // interval. The 2 s bound is loose: at 40000 Hz/s these 2000 steps need roughly half a second.
  rig.config.Axis(1).StartSpeed = 0;
  ASSERT_EQ(Move({0.2, 0, 0}), ResultCode::Ok);
  EXPECT_EQ(io.Net(1), 2000);
  EXPECT_LT(io.Times(1).back() / kK, 2.0);
}

TEST_F(MoveFixture, DecelerationBelowTheRootOfTheAccelerationHoldsAtTheEndSpeed) {
  // A start speed of 40 with 2500 Hz/s: the deceleration formula's divisor goes negative.
  rig.config.Axis(1).StartSpeed = 40;
  // The root of 2500 is 50, so the end speed of 40 Hz lies below it: 2500 / 40^2 is 1.56, more
  // than the 1 it is taken from.
  rig.config.Axis(1).Acceleration = 2500;
  rig.config.Axis(1).MaxSpeed = 2000;
  ASSERT_EQ(Move({0.1, 0, 0}), ResultCode::Ok);
  const auto t = io.Times(1);
  ASSERT_EQ(t.size(), 1000u);
  for (std::size_t n = 1; n < t.size(); ++n) {
    const double interval = (t[n] - t[n - 1]) / kK;
    // A negative divisor would give a negative interval, and one near zero a huge one. The two
    // bounds catch both: time must move forward, and no interval may exceed the 25 ms period of
    // the start speed.
    ASSERT_GT(interval, 0);
    ASSERT_LE(interval, 1.0 / 40 + 8 / kK) << n;
  }
}

TEST_F(MoveFixture, DryVerificationMovesNothingAndAddsTheEstimate) {
  rig.run.mode = RunMode::DryVerify;
  ASSERT_EQ(Move({1, 0, 0}), ResultCode::Ok);
  EXPECT_TRUE(io.steps.empty());
  EXPECT_NEAR(rig.state.MachinePosition[0], 1, 1e-12);
  // What the same move takes when it runs.
  MotionRig running(testing::InchMill3());
  running.modal.feed = 60;
  FakeMotionIo clock(running.config);
  MotionContext ctx = running.Context();
  ASSERT_EQ(MoveTo(clock, ctx, AxisReals{1, 0, 0}, 0), ResultCode::Ok);
  EXPECT_NEAR(rig.run.estimated_run_time_s, clock.TimeNow() / kK, 1e-4 * clock.TimeNow() / kK + 40 / kK);
}

// A dry move waits for nothing, so it is where a signal is taken: a canned cycle of thousands of
// passes stops at its next move.
TEST_F(MoveFixture, ADryMoveAfterAShutdownRequestIsAbortedAndNotCounted) {
  rig.run.mode = RunMode::DryVerify;
  rig.shutdown.Raise();
  EXPECT_EQ(Move({1, 0, 0}), ResultCode::Aborted);
  EXPECT_EQ(rig.problem.Text(), "User aborted motion");
  EXPECT_EQ(rig.state.MachinePosition, AxisReals{});
  EXPECT_EQ(rig.run.estimated_run_time_s, 0);
}

// A move longer than a step count holds (the inch mill makes 10000 steps an inch) is refused
// before anything moves or is estimated, whichever axis and way it goes.
TEST_F(MoveFixture, AMoveBeyondTheStepCountIsRefused) {
  // At 10000 steps an inch even the smallest of these, -3e5 inch, is -3e9 steps, beyond a signed
  // 32-bit count. The last target pairs a harmless X with an impossible Z, so one axis out of
  // range must refuse the whole move.
  const AxisReals targets[] = {{244444498, 0, 0}, {0, -3e5, 0}, {0.5, 0, 1e9}};
  rig.run.mode = RunMode::DryVerify;
  for (const AxisReals& target : targets) {
    // Cleared each time so that the text checked below comes from this target and not from the one
    // before.
    rig.problem.Clear();
    EXPECT_EQ(Move(target), ResultCode::Problem) << target[0];
    EXPECT_EQ(rig.problem.Text(), "Move too long: more steps than one move can count");
    EXPECT_TRUE(io.steps.empty());
    EXPECT_EQ(rig.state.MachinePosition, AxisReals{});
    EXPECT_EQ(rig.run.estimated_run_time_s, 0);
  }
}

TEST_F(MoveFixture, LimitSwitchStopsAtOnceWithCommandedAtMachine) {
  // The switch closes only after 0.3 s, when both axes are under way, so the stop has to leave
  // each position at the steps really output rather than at the target.
  io.input = [](int line, double now) { return line == io::kLimit1 && now > 0.3 * kK; };
  EXPECT_EQ(Move({1, 1, 0}), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "A limit switch is active");
  const long x = io.Net(1);
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 10000);
  EXPECT_NEAR(rig.state.MachinePosition[0], x * 0.0001, 1e-12);
  EXPECT_NEAR(rig.state.MachinePosition[1], io.Net(2) * 0.0001, 1e-12);
  EXPECT_EQ(rig.state.CommandedPosition, rig.state.MachinePosition);
  // Within one service poll of the switch.
  EXPECT_LT(io.Times(1).back(), 0.3 * kK + 65536 + 100);
}

TEST_F(MoveFixture, IgnoredLimitsAreNotWatched) {
  io.input = [](int line, double) { return line == io::kLimit1; };
  EXPECT_EQ(Move({0.1, 0, 0}, move_flags::kIgnoreLimits), ResultCode::Ok);
  EXPECT_EQ(io.Net(1), 1000);
}

TEST_F(MoveFixture, EmergencyStopAbort) {
  io.input = [](int line, double now) { return line == io::kEmergencyStop && now > 0.3 * kK; };
  rig.modal.spindle_on = true;
  // Answers are indexes into the button list checked below: 0 is Jog, 1 Abort and 2 Continue.
  rig.op.AnswerButton(1);  // Abort
  EXPECT_EQ(Move({1, 0, 0}), ResultCode::Aborted);
  EXPECT_EQ(rig.problem.Text(), "User aborted motion");
  const auto questions = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, " Confirm Motion Abort ");
  EXPECT_EQ(questions[0].text, "Emergency Stop Detected!|     Abort motion?");
  EXPECT_EQ(questions[0].buttons, (std::vector<std::string>{"  ~J~og  ", " ~A~bort ", "~C~ontinue"}));
  EXPECT_NEAR(rig.state.MachinePosition[0], io.Net(1) * 0.0001, 1e-12);
  EXPECT_EQ(rig.state.CommandedPosition, rig.state.MachinePosition);
  // The one recorded spindle call is 0, and the modal state must agree that the spindle is off
  // after the abort.
  EXPECT_EQ(rig.spindle.calls, std::vector<int>{0});
  EXPECT_FALSE(rig.modal.spindle_on);
}

TEST_F(MoveFixture, EmergencyStopContinueResumesToTheSameTargetOnANewRamp) {
  bool pressed = true;
  io.input = [&](int line, double now) { return line == io::kEmergencyStop && pressed && now > 0.3 * kK; };
  rig.modal.spindle_on = true;
  rig.modal.spindle_clockwise = true;
  // Jogging does not settle the question: after it the same dialog is asked again, which is why
  // two questions and one jog are expected below.
  rig.op.AnswerButton(0);  // Jog first, then the dialog again
  rig.op.AnswerButton(2);  // Continue
  rig.op.AnswerJog(ResultCode::Ok);
  io.At(0.35 * kK, [&] { pressed = false; });
  ASSERT_EQ(Move({1, 0, 0}), ResultCode::Ok);
  // Exactly 10000 net steps over both parts means the pause neither lost nor repeated any: the
  // resumed move is planned from where the machine stopped.
  EXPECT_EQ(io.Net(1), 10000);
  EXPECT_NEAR(rig.state.MachinePosition[0], 1, 1e-9);
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Question).size(), 2u);
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Jog).size(), 1u);
  // The spindle is stopped with 0 for the pause and started again with 3 on Continue, the
  // clockwise direction set in the modal state above.
  EXPECT_EQ(rig.spindle.calls, (std::vector<int>{0, 3}));
  // The resumed move starts again from the start speed: a slow interval after the pause.
  const auto t = io.Times(1);
  double slowest_late = 0;
  for (std::size_t n = 1; n < t.size(); ++n)
    if (t[n - 1] > 0.36 * kK) slowest_late = std::max(slowest_late, (t[n] - t[n - 1]) / kK);
  EXPECT_GT(slowest_late, 1.0 / 1000);
}

TEST_F(MoveFixture, EscAsksTheRunControlOfTheProgramBeingRun) {
  // UseControl keeps only the address, so this object has to outlive the move. The plain boxes
  // must stay unasked, which the empty list of operator questions confirms.
  testing::ScriptedRunControl run_window;
  run_window.Answer(false);  // Abort
  rig.UseControl(run_window);
  io.At(0.2 * kK, [&] { rig.op.Keys().Push(keys::kEsc); });
  EXPECT_EQ(Move({1, 0, 0}), ResultCode::Aborted);
  EXPECT_EQ(run_window.RecordsOf(testing::ScriptedRunControl::Kind::EmergencyStop).size(), 1u);
  EXPECT_TRUE(rig.op.RecordsOf(ScriptedOperator::Kind::Question).empty());
}

TEST_F(MoveFixture, ShutdownRequestStopsAtOnceWithThePositionExact) {
  io.At(0.3 * kK, [&] { rig.shutdown.Raise(); });
  EXPECT_EQ(Move({1, 0, 0}), ResultCode::Aborted);
  EXPECT_TRUE(rig.op.RecordsOf(ScriptedOperator::Kind::Question).empty());
  EXPECT_NEAR(rig.state.MachinePosition[0], io.Net(1) * 0.0001, 1e-12);
  // A hundred ticks is far less than the 65536 between service polls, so the stop cannot be
  // waiting for the next poll. Unlike Esc, it asks the operator nothing.
  EXPECT_LT(io.Times(1).back(), 0.3 * kK + 100);
}

// One key pressed during a move: override_after is the feed override it must leave, and rescaled
// tells whether the move already running changes speed as well.
struct OverrideCase {
  KeyCode key;
  std::uint16_t flags;
  double override_after;
  bool rescaled;
};

class FeedOverrideKeys : public MoveFixture, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(FeedOverrideKeys, RescaleFeedMovesOnly) {
  const OverrideCase c = GetParam();
  const bool rapid = move_flags::Has(c.flags, move_flags::kRapid);
  rig.modal.feed = 30;  // 5000 Hz, room to go faster
  io.At(0.5 * kK, [&] { rig.op.Keys().Push(c.key); });
  // A rapid gets 4 inches because at 20000 Hz a 1 inch move would be over before the rate is
  // measured. With 4 inches it cruises from about 0.5 s to 2 s.
  ASSERT_EQ(Move({rapid ? 4.0 : 1.0, 0, 0}, c.flags), ResultCode::Ok);
  EXPECT_NEAR(rig.modal.feed_override, c.override_after, 1e-12);
  EXPECT_EQ(io.Net(1), rapid ? 40000 : 10000);
  const double planned = rapid ? 20000 : 5000;
  const double expected = c.rescaled ? planned * c.override_after : planned;
  // The window opens 0.6 s after the key, leaving time for the keyboard to be polled and the speed
  // to settle. For '.' a feed move should run at 5000 x 1.1 = 5500 Hz, while a rapid stays at
  // 20000 Hz though its override also becomes 1.1.
  EXPECT_NEAR(RateBetween(1, 1.1, 1.3), expected, planned * 0.002);
}

// The point and comma change the override by 0.1 and the angle brackets by 0.01. The comma is sent
// with extra high bits in its key code, which must not keep it from being recognised.
INSTANTIATE_TEST_SUITE_P(
    Keys, FeedOverrideKeys,
    ::testing::Values(OverrideCase{'.', 0, 1.1, true}, OverrideCase{'>', 0, 1.01, true},
                      OverrideCase{0x3300 | ',', 0, 0.9, true}, OverrideCase{'<', 0, 0.99, true},
                      OverrideCase{'.', move_flags::kRapid, 1.1, false}));

TEST_F(MoveFixture, ProbeStopsAtContactBeepsAndRecordsThePoint) {
  testing::TempDir dir;
  rig.motion.PointFilename = dir.File("points.dat");
  io.input = [](int line, double now) { return line == io::kTouchProbe && now > 0.2 * kK; };
  ASSERT_EQ(Move({0, 0, -1}, move_flags::kStopOnProbe), ResultCode::Ok);
  const long z = io.Net(3);
  // The steps must be negative but short of the full -10000, so the move started and the probe cut
  // it off. Even so the result is Ok, since contact is the expected end.
  EXPECT_LT(z, 0);
  EXPECT_GT(z, -10000);
  EXPECT_EQ(rig.state.CommandedPosition, rig.state.MachinePosition);
  ASSERT_EQ(rig.speaker.Tones().size(), 1u);
  EXPECT_EQ(rig.speaker.Tones()[0].frequency_hz, 1000);
  EXPECT_EQ(rig.speaker.Tones()[0].duration_ms, 350);
  EXPECT_FALSE(rig.speaker.Sounding());
  char expected[80];
  // The recorded point must match the steps output: z is a step count, and 0.0001 inch a step
  // turns it into the Z coordinate. X and Y never moved.
  std::snprintf(expected, sizeof expected, " X  0.000000 Y  0.000000 Z %9.6f\r\n", z * 0.0001);
  EXPECT_EQ(dir.Read("points.dat"), expected);
}

TEST_F(MoveFixture, ProbeActiveAtTheStartWaitsForReleaseAndContact) {
  io.input = [](int line, double now) {
    // The probe touches until 0.1 s, is free until 0.2 s and then touches again. Only the second
    // contact may end the move; the first is where it started.
    return line == io::kTouchProbe && (now < 0.1 * kK || now > 0.2 * kK);
  };
  ASSERT_EQ(Move({0, 0, -1}, move_flags::kStopOnProbe), ResultCode::Ok);
  // Z runs at 10000 Hz: it stops within one step period of the second contact.
  EXPECT_NEAR(io.Times(3).back(), 0.2 * kK, 130);
}

TEST_F(MoveFixture, HomingStopsEachAxisAtItsSwitch) {
  // True means that an axis stops when its switch closes; false, used for backing off below, means
  // that it stops when the switch opens.
  rig.motion.HomeExpectedActive = {true, true, true};
  rig.state.MachinePosition = {5, 5, 5};
  io.input = [&](int line, double now) {
    return (line == io::kHomeSwitch1 && now > 0.1 * kK) || (line == io::kHomeSwitch1 + 1 && now > 0.2 * kK);
  };
  EXPECT_EQ(Move({0, 0, 5}, move_flags::kHoming), ResultCode::Ok);
  EXPECT_NEAR(rig.state.MachinePosition[0], 5 + io.Net(1) * 0.0001, 1e-12);
  EXPECT_NEAR(rig.state.MachinePosition[1], 5 + io.Net(2) * 0.0001, 1e-12);
  // At the home feed of 10 inch/min each axis steps about every 1000 ticks.
  EXPECT_NEAR(io.Times(1).back(), 0.1 * kK, 1100);
  EXPECT_NEAR(io.Times(2).back(), 0.2 * kK, 1100);
  // Y must run on for about 0.1 s after X has stopped: each axis ends at its own switch without
  // halting the others.
  EXPECT_GT(io.Times(2).back(), io.Times(1).back() + 0.09 * kK);
  // Backing off: the same move expecting the switch to open again.
  io.steps.clear();
  rig.motion.HomeExpectedActive = {false, false, false};
  // The clock runs on from the first move, which ended near 0.2 s, so the switch opens about 0.25
  // s into this one. That is well before the 5000 steps to the target, and the net count must fall
  // short of them.
  io.input = [&](int line, double now) { return line == io::kHomeSwitch1 && now < 0.45 * kK; };
  const double before = rig.state.MachinePosition[0];
  EXPECT_EQ(Move({before + 0.5, rig.state.MachinePosition[1], 5}, move_flags::kHoming), ResultCode::Ok);
  EXPECT_GT(io.Net(1), 0);
  EXPECT_LT(io.Net(1), 5000);
}

TEST_F(MoveFixture, OffsetsMapProgramToMachineCoordinates) {
  rig.fixtures.Clear(true);
  rig.fixtures.Entry(1).Offset = {1, 2, 0};
  rig.modal.fixture_in_use = 1;
  // Program coordinates less the fixture offset give the machine's: X 1.5 - 1 is 0.5, or 5000
  // steps, and Y 2 - 2 is 0, so Y does not move.
  ASSERT_EQ(Move({1.5, 2, 0}), ResultCode::Ok);
  EXPECT_EQ(io.Net(1), 5000);
  EXPECT_EQ(io.Net(2), 0);
  EXPECT_NEAR(rig.state.ProgramPosition[0], 1.5, 1e-12);
  EXPECT_NEAR(rig.state.CommandedPosition[0], 0.5, 1e-12);
}

TEST_F(MoveFixture, TheToolAndFixtureTablesGiveTheOffsets) {
  ToolTable& tools = rig.tools;
  FixtureTable& fixtures = rig.fixtures;
  tools.Clear(true);
  fixtures.Clear(true);
  fixtures.Entry(1).ImperialMeasure = false;
  fixtures.Entry(1).Offset[0] = 25.4;  // 1 inch on this inch machine
  // The tool offset cancels the programmed Z: -0.25 less -0.25 is 0, so Z makes no step. On X the
  // metric fixture entry must be converted first, or 25.4 would be taken as inches.
  tools.Entry(3).Offset[2] = -0.25;
  rig.modal.fixture_in_use = 1;
  rig.modal.tool_in_use = 3;
  ASSERT_EQ(Move({1.5, 0, -0.25}), ResultCode::Ok);
  EXPECT_EQ(io.Net(1), 5000);
  EXPECT_EQ(io.Net(3), 0);
  EXPECT_NEAR(rig.state.MachinePosition[0], 0.5, 1e-12);
  // ApplyOffsets works on a copy, so the program position the move left can be compared with the
  // one computed directly from the same tables.
  MachineState expected = rig.state;
  ApplyOffsets(rig.config, expected, rig.modal, tools, fixtures);
  EXPECT_EQ(rig.state.ProgramPosition, expected.ProgramPosition);
}

}  // namespace
}  // namespace moltrane
