// Dry verification's estimate against the step loop's own time: each move is run once on the
// simulated machine and the virtual clock (one tick a reading, as the headless runs have it) and
// once in dry verification, from the same state; the estimate must be that time.
#include "motion/dry_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "motion/machine_motion.h"
#include "motion/move_arc.h"
#include "motion/move_to.h"
#include "motion/sim_motion_rig.h"
#include "motion/step_ramp.h"
#include "motion/step_ramp_model.h"
#include "motion/test_machines.h"

namespace moltrane {
namespace {

using testing::SimMotionRig;

constexpr double kK = kTicksPerSecond;

using RigSetup = std::function<void(SimMotionRig&)>;
using Motion = std::function<ResultCode(SimMotionRig&, MotionContext&)>;

struct Timed {
  double real_s = 0;
  double estimate_s = 0;
};

// The same motion on two fresh rigs: timed on the virtual clock, and estimated.
Timed RealAndEstimate(const MachineConfig& config, const RigSetup& setup, const Motion& motion) {
  Timed timed;
  {
    SimMotionRig rig(config, 1);
    setup(rig);
    MotionContext ctx = rig.Context();
    rig.time.ReadTime();
    const double start = rig.time.TimeNow;
    EXPECT_EQ(motion(rig, ctx), ResultCode::Ok) << rig.problem.Text();
    timed.real_s = (rig.time.TimeNow - start) / kK;
  }
  SimMotionRig rig(config, 1);
  setup(rig);
  rig.run.mode = RunMode::DryVerify;
  MotionContext ctx = rig.Context();
  EXPECT_EQ(motion(rig, ctx), ResultCode::Ok) << rig.problem.Text();
  timed.estimate_s = rig.run.estimated_run_time_s;
  return timed;
}

// Within two parts in ten thousand (or `relative`) and a few readings of the clock.
void ExpectClose(const Timed& t, const std::string& what, double relative = 2e-4) {
  EXPECT_NEAR(t.estimate_s, t.real_s, relative * t.real_s + 8 / kK) << what;
}

Motion Line(AxisReals target, std::uint16_t flags = 0) {
  return [=](SimMotionRig& rig, MotionContext& ctx) { return MoveTo(rig.io, ctx, target, flags); };
}

struct LineCase {
  const char* name;
  MachineConfig config;
  RigSetup setup;
  AxisReals target;
  std::uint16_t flags;
};

MachineConfig Mill() { return testing::InchMill3(); }

MachineConfig SlowStart() {  // below the root of its acceleration the loop's divisor fails
  MachineConfig config = testing::InchMill3();
  config.Axis(1).StartSpeed = 40;
  config.Axis(1).Acceleration = 2500;
  config.Axis(1).MaxSpeed = 2000;
  return config;
}

TEST(DryEstimate, StraightMovesTakeWhatTheStepLoopTakes) {
  const RigSetup feed = [](SimMotionRig& rig) { rig.modal.feed = 60; };
  MachineConfig independent = Mill();
  independent.Dialect.LinearRapids = false;
  MachineConfig no_start = Mill();
  no_start.Axis(1).StartSpeed = 0;
  MachineConfig lash = Mill();
  lash.Axis(1).Backlash = 0.0012;
  lash.Axis(1).LastBacklashDir = 1;
  MachineConfig delayed = Mill();
  delayed.General.ReverseDelay_ms = 5;
  // The pulse is the widest of the step-and-direction axes that move: Z stands still, and Y is
  // driven by phases, which take no pulse.
  MachineConfig pulses = Mill();
  pulses.Axis(1).Pulsewidth = 10;
  pulses.Axis(2).Pulsewidth = 40;
  pulses.Axis(3).Pulsewidth = 80;
  MachineConfig phase_pulses = pulses;
  phase_pulses.Axis(2).IsStepDir = false;
  const LineCase cases[] = {
      {"one step", Mill(), feed, {0.0001, 0, 0}, 0},
      {"three steps", Mill(), feed, {0.0003, 0, 0}, 0},
      {"short triangle", Mill(), feed, {0.005, 0, 0}, 0},
      {"triangle of 1000 steps", Mill(), feed, {0.1, 0, 0}, 0},
      {"trapezoid", Mill(), feed, {2, 0, 0}, 0},
      {"slow feed, no ramp", Mill(), [](SimMotionRig& rig) { rig.modal.feed = 1; }, {0.02, 0, 0}, 0},
      {"diagonal with a slow axis", Mill(), feed, {0.5, 0.0007, 0}, 0},
      {"three axes, one of two steps", Mill(), feed, {0.2, -0.05, 0.0002}, 0},
      {"coordinated rapid", Mill(), feed, {1, 0.3, 0}, move_flags::kRapid},
      {"independent rapid", independent, feed, {1, 0.3, -0.1}, move_flags::kRapid},
      {"short independent rapid", independent, feed, {0.003, 0.001, 0}, move_flags::kRapid},
      {"start speed 0", no_start, feed, {0.05, 0, 0}, 0},
      {"start speed below the root of the acceleration", SlowStart(), feed, {0.1, 0, 0}, 0},
      {"backlash take-up", lash, feed, {-0.01, 0, 0}, 0},
      {"reverse delay", delayed, feed, {0.003, 0, 0}, 0},
      {"reverse delay on a long move", delayed, feed, {0.3, 0.1, 0}, 0},
      {"the widest pulse of the moving axes", pulses, feed, {0.003, 0.002, 0}, 0},
      {"no pulse of a phase drive", phase_pulses, feed, {0.003, 0.002, 0}, 0},
      {"rotary only", testing::MetricMill4(), [](SimMotionRig& rig) { rig.modal.feed = 30; }, {0, 0, 0, 9},
       0},
  };
  for (const LineCase& c : cases)
    ExpectClose(RealAndEstimate(c.config, c.setup, Line(c.target, c.flags)), c.name);
}

// A move timed before is answered from what was kept, without its plan: a repeat long after its
// plan is gone adds exactly what the move adds the first time, a change of feed is timed afresh,
// and a shutdown request still stops the repeat before it counts.
TEST(DryEstimate, ARepeatedMoveAddsWhatItAddedTheFirstTime) {
  const auto dry_rig = [](double feed) {
    auto rig = std::make_unique<SimMotionRig>(Mill(), 1);
    rig->modal.feed = feed;
    rig->run.mode = RunMode::DryVerify;
    return rig;
  };
  // Seconds of one move, from the rig's position to `x` on X.
  const auto seconds_to = [](SimMotionRig& rig, MotionContext& ctx, double x) {
    rig.run.estimated_run_time_s = 0;
    EXPECT_EQ(MoveTo(rig.io, ctx, AxisReals{x, 0, 0}, 0), ResultCode::Ok) << rig.problem.Text();
    return rig.run.estimated_run_time_s;
  };
  auto rig = dry_rig(60);
  MotionContext ctx = rig->Context();
  const double first = seconds_to(*rig, ctx, 0.1);
  ASSERT_GT(first, 0);
  // Twenty other moves: out to ten other lengths and back.
  for (int k = 1; k <= 10; ++k) {
    seconds_to(*rig, ctx, 0.1 + 0.0125 * k);
    seconds_to(*rig, ctx, 0.1);
  }
  seconds_to(*rig, ctx, 0);
  EXPECT_EQ(seconds_to(*rig, ctx, 0.1), first);

  seconds_to(*rig, ctx, 0);
  rig->modal.feed = 30;
  auto fresh = dry_rig(30);
  MotionContext fresh_ctx = fresh->Context();
  const double slower = seconds_to(*fresh, fresh_ctx, 0.1);
  ASSERT_NE(slower, first);
  EXPECT_EQ(seconds_to(*rig, ctx, 0.1), slower);

  seconds_to(*rig, ctx, 0);
  const AxisReals at = rig->state.MachinePosition;
  rig->shutdown.Raise();
  rig->run.estimated_run_time_s = 0;
  EXPECT_EQ(MoveTo(rig->io, ctx, AxisReals{0.1, 0, 0}, 0), ResultCode::Aborted);
  EXPECT_EQ(rig->run.estimated_run_time_s, 0);
  EXPECT_EQ(rig->state.MachinePosition, at);
}

// The closed form against the loop's own ramp, step by step: sums of periods over every length
// of move from one step to a long trapezoid, and to a step in the middle.
TEST(DryEstimate, RampSumsAreTheLoopsOwnPeriods) {
  struct Axis {
    double vstart, vmax, vend, acc;
  };
  const Axis axes[] = {
      {800, 15000, 800, 20000},   // an example mill's X
      {400, 20000, 400, 40000},   // the test mill
      {8, 150, 8, 200},           // a slow axis beside a fast one: big steps of speed
      {40, 2000, 40, 2500},       // below the root of the acceleration at the end
      {1000, 18000, 250, 30000},  // ending slower than it started
  };
  for (const Axis& a : axes) {
    for (std::int32_t steps : {1, 2, 3, 5, 9, 17, 40, 100, 1000, 20000}) {
      AxisRun run;
      run.remaining = steps;
      run.vmax_hz = a.vmax;
      run.vend_hz = a.vend;
      run.acc_hz2 = a.acc;
      run.period_ticks = kK / a.vstart;
      run.top_period_ticks = kK / a.vmax;
      run.end_period_ticks = kK / a.vend;
      run.acc_per_tick2 = a.acc / (kK * kK);
      const RampAxis model = RampAxisFor(a.vstart, a.vmax, a.vend, a.acc, steps);
      double sum = 0;
      for (std::int32_t n = 2; n <= steps; ++n) {
        --run.remaining;
        RampAfterStep(run);
        sum += run.period_ticks;
        if (n == steps / 2 + 1 || n == steps) {
          ASSERT_NEAR(TicksToStep(model, n), sum, 2e-4 * sum + 1e-6)
              << a.vstart << " Hz, " << steps << " steps, to step " << n;
        }
      }
    }
  }
}

// The memo of ramps gives every ramp its own sums, whichever ramp met it in its place before: of
// more top speeds, or more counts of steps, than there are places, each ramp asked for once and
// again after all the others; and of ramps one number apart, each asked for right after the other
// (they meet in one place).
TEST(DryEstimate, TheRampMemoGivesEveryRampItsOwnSums) {
  struct Ramp {
    double vstart, vmax, vend, acc;
    std::int32_t steps;
  };
  const auto base = [](double vmax, std::int32_t steps) { return Ramp{800, vmax, 800, 20000, steps}; };
  std::vector<Ramp> top_speeds, step_counts, one_apart;
  for (int k = 0; k < 5000; ++k) {
    top_speeds.push_back(base(2000 + 0.25 * k, 3000));  // reached after some 100 steps
    step_counts.push_back(base(2000, 1 + k));
  }
  for (int k = 0; k < 1000; ++k) {
    const double vmax = 2000 + k;
    const Ramp b = base(vmax, 3000);
    for (const Ramp& r : {b, Ramp{400, vmax, 800, 20000, 3000}, b, Ramp{800, vmax, 1500, 20000, 3000}, b,
                          Ramp{800, vmax, 800, 30000, 3000}})
      one_apart.push_back(r);
  }
  for (const std::vector<Ramp>* ramps : {&top_speeds, &step_counts, &one_apart}) {
    RampMemo memo;
    for (int round = 0; round < 2; ++round) {
      for (const Ramp& r : *ramps) {
        const double fresh = TicksToStep(RampAxisFor(r.vstart, r.vmax, r.vend, r.acc, r.steps), r.steps);
        ASSERT_EQ(memo.TicksToLastStep(r.vstart, r.vmax, r.vend, r.acc, r.steps), fresh)
            << r.steps << " steps, " << r.vstart << " to " << r.vmax << " Hz and " << r.vend << " Hz at "
            << r.acc << ", round " << round;
      }
    }
  }
}

Motion Arc(ArcRequest request) {
  return [=](SimMotionRig& rig, MotionContext& ctx) { return MoveArc(rig.io, ctx, request); };
}

ArcRequest Circle(double radius, int direction) {
  ArcRequest arc;
  arc.direction = direction;
  arc.words.centre_first = radius;
  arc.words.any_centre_word = true;
  return arc;
}

ArcRequest Quarter(double radius, int direction, Plane plane = Plane::XY) {
  ArcRequest arc;
  arc.direction = direction;
  arc.plane = plane;
  arc.incremental = true;
  arc.words.first = radius;
  arc.words.second = radius;
  arc.words.radius = radius;
  return arc;
}

struct ArcCase {
  const char* name;
  MachineConfig config;
  double feed;
  ArcRequest arc;
  // At a quadrant boundary the take-up starts one step's time after the arc's last step, which
  // the estimate cannot place closer than that step's time.
  double relative = 2e-4;
};

TEST(DryEstimate, ArcsTakeWhatTheArcLoopTakes) {
  MachineConfig lash = Mill();
  for (int axis : {1, 2}) {
    lash.Axis(axis).Backlash = 0.0009;
    lash.Axis(axis).LastBacklashDir = -1;
  }
  MachineConfig slow_loop = Mill();  // segments no shorter than the loop can time: the feed slows
  slow_loop.General.ArcFactor = 40;
  ArcRequest helix = Circle(0.2, 1);
  helix.words.third = -0.3;
  ArcRequest long_way = Quarter(0.5, 1);
  long_way.words.radius = -0.5;
  // Half an inch of a circle of radius 200000: its first quarter holds more of its segments
  // than a count can.
  ArcRequest sliver;
  sliver.direction = 1;
  sliver.words.second = 0.5;
  sliver.words.centre_first = -200000;
  sliver.words.any_centre_word = true;
  const ArcCase cases[] = {
      {"quarter", Mill(), 20, Quarter(1, -1)},
      {"the long way round", Mill(), 20, long_way},
      {"full circle", Mill(), 40, Circle(0.25, 1)},
      {"tiny circle", Mill(), 10, Circle(0.004, -1)},
      {"large quarter", Mill(), 60, Quarter(10, 1)},
      {"slow crawl", Mill(), 0.5, Quarter(0.02, -1)},
      {"fast, below the loop's shortest segment", slow_loop, 80, Quarter(0.5, 1)},
      {"helix", Mill(), 15, helix},
      {"backlash at every quadrant", lash, 30, Circle(0.3, -1), 1e-3},
      {"a sliver of a huge circle, with backlash", lash, 20, sliver, 1e-3},
      {"XZ plane", Mill(), 20, Quarter(0.4, 1, Plane::XZ)},
  };
  for (const ArcCase& c : cases) {
    const RigSetup setup = [&](SimMotionRig& rig) { rig.modal.feed = c.feed; };
    ExpectClose(RealAndEstimate(c.config, setup, Arc(c.arc)), c.name, c.relative);
  }
}

TEST(DryEstimate, ArcRecordsTheDirectionsItsTakeUpsLeave) {
  MachineConfig config = Mill();
  config.Axis(1).Backlash = config.Axis(2).Backlash = 0.001;
  config.Axis(1).LastBacklashDir = config.Axis(2).LastBacklashDir = -1;
  SimMotionRig real(config, 1), dry(config, 1);
  dry.run.mode = RunMode::DryVerify;
  for (SimMotionRig* rig : {&real, &dry}) {
    rig->modal.feed = 30;
    MotionContext ctx = rig->Context();
    ASSERT_EQ(MoveArc(rig->io, ctx, Quarter(0.2, 1)), ResultCode::Ok);
  }
  EXPECT_EQ(real.config.Axis(1).LastBacklashDir, 1);
  EXPECT_EQ(dry.config.Axis(1).LastBacklashDir, real.config.Axis(1).LastBacklashDir);
  EXPECT_EQ(dry.config.Axis(2).LastBacklashDir, real.config.Axis(2).LastBacklashDir);
}

// Homing: where a homing left the axis, at its home position, the switch has just released. The
// approach ends one step further on, at the speeds of the long search move; the back-off leaves
// the switch after one step.
TEST(DryEstimate, HomingTravelsToTheHomePositionNotTheWholeSearch) {
  MachineConfig config = Mill();
  testing::EnableSwitches(config);
  for (int axis = 1; axis <= 3; ++axis) {
    config.Axis(axis).HomeDirection = -1;
    config.Axis(axis).HomePosition = axis == 3 ? 0.1 : 0;
  }
  const RigSetup setup = [](SimMotionRig& rig) {
    rig.modal.feed = 60;
    rig.config.General.Home_Feed = 20;
    rig.state.MachinePosition = {0.3, 0.12, 0.25};
    for (int axis = 1; axis <= 3; ++axis) {
      rig.settings.Axes[axis - 1].HasHomeSwitch = true;
      rig.settings.Axes[axis - 1].HomeSwitch = rig.config.Axis(axis).HomePosition - 0.0001;
    }
    rig.Rewire();
  };
  const Motion approach = [](SimMotionRig& rig, MotionContext& ctx) {
    rig.motion.HomeExpectedActive.fill(true);
    return MoveTo(rig.io, ctx, {-1000, -1000, -1000}, move_flags::kHoming);
  };
  const Timed found = RealAndEstimate(config, setup, approach);
  EXPECT_LT(found.real_s, 2);
  ExpectClose(found, "approach");

  const RigSetup on_switch = [&](SimMotionRig& rig) {
    setup(rig);
    rig.state.MachinePosition = {-0.0001, -0.0001, 0.0999};
    rig.Rewire();
  };
  const Motion back_off = [](SimMotionRig& rig, MotionContext& ctx) {
    rig.motion.HomeExpectedActive.fill(false);
    return MoveTo(rig.io, ctx, {1000, 1000, 1000}, move_flags::kHoming);
  };
  ExpectClose(RealAndEstimate(config, on_switch, back_off), "back-off");
}

// A synchronised move waits for the spindle's index (half a turn on average), measures whole
// turns past half a second, then follows the spindle one lead a turn.
TEST(DryEstimate, ThreadingFollowsTheSpindle) {
  MachineConfig config = testing::MetricLathe2();
  testing::EnableSwitches(config);
  for (double length : {-4.5, -12.0}) {
    const RigSetup setup = [](SimMotionRig& rig) {
      rig.settings.SpindleRpm = 600;
      rig.modal.spindle_speed = 600;
      rig.modal.feed = 60;
      rig.motion.ThreadLead[1] = 0.75;
      rig.bank.SetLine(io::kSpindleOn, true);
      rig.clock.Advance(static_cast<std::uint64_t>(0.35 * 0.1 * kK));  // into its turn
    };
    const Timed t = RealAndEstimate(config, setup, Line({0, length}, move_flags::kSpindleSync));
    // The spindle is 0.35 of a turn into its turn: the index comes 0.65 of a turn later, where
    // the estimate takes half a turn.
    const double turn_s = 0.1;
    EXPECT_GT(t.real_s, -length / 0.75 * turn_s);
    EXPECT_NEAR(t.estimate_s + 0.15 * turn_s, t.real_s, 1e-3) << length;
  }
  // A coarse lead at a high speed on an axis that slows down slowly: the whole move lies within
  // its deceleration, and it takes its turns of the spindle.
  MachineConfig slow = config;
  slow.Axis(2).Acceleration = 1;
  SimMotionRig rig(slow, 1);
  rig.run.mode = RunMode::DryVerify;
  rig.modal.spindle_speed = 9205;
  rig.modal.feed = 60;
  rig.motion.ThreadLead[1] = 65;
  MotionContext ctx = rig.Context();
  ASSERT_EQ(MoveTo(rig.io, ctx, AxisReals{0, -81}, move_flags::kSpindleSync), ResultCode::Ok);
  EXPECT_NEAR(rig.run.estimated_run_time_s, SpindleMeasureSeconds(9205) + 81.0 / 65 * 60 / 9205, 1e-3);
  EXPECT_NEAR(SpindleMeasureSeconds(600), 0.05 + 5 * 0.1, 1e-12);
  EXPECT_NEAR(SpindleMeasureSeconds(500), 0.06 + 5 * 0.12, 1e-12);
  EXPECT_EQ(SpindleMeasureSeconds(0), 0);
}

}  // namespace
}  // namespace moltrane
