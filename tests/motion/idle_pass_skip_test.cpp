// The step loop and the arc loop on a virtual clock skip the passes in which nothing is due. The
// machine must not be able to tell: every step, every pulse, every poll of the keys and the
// switches lands on the reading it lands on when each pass takes its reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motion/move_arc.h"
#include "motion/move_to.h"
#include "motion/sim_motion_rig.h"
#include "motion/spindle_measure.h"
#include "motion/test_machines.h"

namespace moltrane {
namespace {

using testing::SimMotionRig;

constexpr double kK = kTicksPerSecond;

// What the simulated machine and the controller end with: enough to show any reading moved.
struct Outcome {
  std::vector<ResultCode> results;
  std::uint64_t count = 0;
  std::vector<std::string> violations;
  std::vector<double> tables;
  AxisReals position{};
  int data_writes = 0;
  std::string problem;
};

// Everything the machine and the caller saw, reading by reading against skipping.
void ExpectSameRun(const Outcome& skipped, const Outcome& read_all, const char* name) {
  EXPECT_EQ(skipped.results, read_all.results) << name;
  EXPECT_EQ(skipped.count, read_all.count) << name;
  EXPECT_EQ(skipped.violations, read_all.violations) << name;
  EXPECT_EQ(skipped.tables, read_all.tables) << name;
  EXPECT_EQ(skipped.position, read_all.position) << name;
  EXPECT_EQ(skipped.data_writes, read_all.data_writes) << name;
  EXPECT_EQ(skipped.problem, read_all.problem) << name;
}

struct Case {
  const char* name;
  std::uint64_t ticks_per_read;
  double max_step_rate_hz;    // low enough, every fast step is flagged with its tick
  double estop_at_s;          // an emergency stop pressed then (the service poll sees it); 0 none
  bool arc;
};

Outcome RunMoves(const Case& c, bool skipping) {
  MachineConfig config = testing::InchMill3();
  testing::EnableSwitches(config);
  for (int i = 1; i <= 3; ++i) {
    config.Axis(i).Backlash = 5 * config.Axis(i).StepIncrement;
    config.Axis(i).LastBacklashDir = -1;
  }
  SimMotionRig rig(config, c.ticks_per_read);
  rig.clock.SetReadSkipping(skipping);
  rig.time.StartTimeBase();
  rig.Rewire();
  rig.modal.feed = 30;
  rig.settings.MaxStepRate_hz = c.max_step_rate_hz;
  if (c.estop_at_s > 0) {
    rig.sim.ScheduleEmergencyStop(static_cast<std::uint64_t>(c.estop_at_s * kK), true);
    rig.sim.ScheduleEmergencyStop(static_cast<std::uint64_t>((c.estop_at_s + 0.2) * kK), false);
    rig.op.AnswerButton(2);  // Continue
  }
  MotionContext ctx = rig.Context();
  Outcome out;
  out.results.push_back(MoveTo(rig.io, ctx, {0.6, -0.25, 0.1}, 0));
  out.results.push_back(MoveTo(rig.io, ctx, {0.1, 0.2, 0}, move_flags::kRapid));
  if (c.arc) {
    ArcRequest arc;
    arc.direction = -1;
    arc.words.centre_first = 0.15;
    arc.words.any_centre_word = true;
    out.results.push_back(MoveArc(rig.io, ctx, arc));
  }
  out.count = rig.time.Count();
  for (const TimingViolation& v : rig.sim.Violations())
    out.violations.push_back(std::to_string(v.axis) + TimingFaultText(v.fault) + std::to_string(v.at_ticks));
  for (int i = 1; i <= 3; ++i) out.tables.push_back(rig.sim.TablePosition(i));
  out.position = rig.state.MachinePosition;
  out.data_writes = rig.ports.DataWrites(1);
  out.problem = rig.problem.Text();
  return out;
}

TEST(IdlePassSkip, TheMachineSeesTheSameRunAsReadingByReading) {
  const Case cases[] = {
      {"lines, one tick a reading", 1, 0, 0, false},
      {"lines and an arc, two ticks a reading", 2, 0, 0, true},
      {"three ticks a reading, fast steps flagged", 3, 500, 0, true},
      {"an emergency stop seen by a service poll", 1, 0, 0.35, true},
  };
  for (const Case& c : cases) {
    const Outcome skipped = RunMoves(c, true);
    const Outcome read_all = RunMoves(c, false);
    ExpectSameRun(skipped, read_all, c.name);
    if (c.max_step_rate_hz > 0) {
      EXPECT_FALSE(skipped.violations.empty()) << c.name;
    }
  }
}

// Moves that watch the inputs on every pass, and the spindle measurement, which waits on the
// index line: their skips end where the simulated machine's inputs may change.
struct WatchCase {
  const char* name;
  bool lathe;
  void (*run)(SimMotionRig&, MotionContext&, Outcome&);
};

Outcome RunWatching(const WatchCase& c, bool skipping) {
  MachineConfig config = c.lathe ? testing::MetricLathe2() : testing::InchMill3();
  testing::EnableSwitches(config);
  SimMotionRig rig(config, 2);
  rig.clock.SetReadSkipping(skipping);
  rig.time.StartTimeBase();
  rig.Rewire();
  rig.modal.feed = c.lathe ? 300 : 30;
  MotionContext ctx = rig.Context();
  Outcome out;
  c.run(rig, ctx, out);
  out.count = rig.time.Count();
  for (int i = 1; i <= rig.config.AxisCount(); ++i) out.tables.push_back(rig.sim.TablePosition(i));
  out.position = rig.state.MachinePosition;
  out.data_writes = rig.ports.DataWrites(1);
  out.problem = rig.problem.Text();
  out.violations.push_back(std::to_string(rig.modal.spindle_speed));
  return out;
}

TEST(IdlePassSkip, MovesWatchingTheInputsSeeTheSameRun) {
  const WatchCase cases[] = {
      {"spindle measured, then a threading move", true,
       [](SimMotionRig& rig, MotionContext& ctx, Outcome& out) {
         rig.settings.SpindleRpm = 437;  // not a whole number of ticks a turn
         rig.bank.SetLine(io::kSpindleOn, true);
         rig.config.Axis(2).StepIncrement = 0.0005;
         rig.modal.feed_mode = FeedMode::PerRevolution;
         rig.modal.feed = 0.05;
         rig.motion.ThreadLead[1] = 0.05;
         out.results.push_back(MeasureSpindle(rig.io, ctx));
         out.results.push_back(MoveTo(rig.io, ctx, {0, -3}, move_flags::kSpindleSync));
       }},
      {"probing down to the surface", false,
       [](SimMotionRig& rig, MotionContext& ctx, Outcome& out) {
         rig.settings.ProbeAxis = 3;
         rig.settings.ProbeSurface = -0.2;
         out.results.push_back(MoveTo(rig.io, ctx, {0, 0, -1}, move_flags::kStopOnProbe));
       }},
      {"homing onto the switch and off it", false,
       [](SimMotionRig& rig, MotionContext& ctx, Outcome& out) {
         rig.settings.Axes[0].HasHomeSwitch = true;
         rig.settings.Axes[0].HomeSwitch = -0.25;
         rig.config.Axis(1).HomeDirection = -1;
         rig.motion.HomeExpectedActive[0] = true;
         out.results.push_back(MoveTo(rig.io, ctx, {-2, 0, 0}, move_flags::kHoming));
         rig.motion.HomeExpectedActive[0] = false;
         out.results.push_back(MoveTo(rig.io, ctx, {0, 0, 0}, move_flags::kHoming));
       }},
  };
  for (const WatchCase& c : cases) {
    const Outcome skipped = RunWatching(c, true);
    const Outcome read_all = RunWatching(c, false);
    ExpectSameRun(skipped, read_all, c.name);
    for (ResultCode result : skipped.results) EXPECT_EQ(result, ResultCode::Ok) << c.name << skipped.problem;
  }
}

TEST(IdlePassSkip, AMoveTakesFarFewerReadings) {
  SimMotionRig rig(testing::InchMill3(), 1);
  rig.modal.feed = 30;
  MotionContext ctx = rig.Context();
  ASSERT_EQ(MoveTo(rig.io, ctx, {0.5, 0, 0}, 0), ResultCode::Ok);
  // A second of steps: a reading a tick would be over a million.
  EXPECT_GT(rig.time.Count(), 1000000u);
  EXPECT_LT(rig.clock.ReadCount(), rig.time.Count() / 10);
}

}  // namespace
}  // namespace moltrane
