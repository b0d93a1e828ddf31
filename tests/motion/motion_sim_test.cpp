// Straight moves and arcs on the simulated machine and the virtual clock: the machine must end
// where MachinePosition says (the table, after its lash), near the target, with no step a real
// drive would have missed; and the switches, the probe and the keys must act as they do on it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/config_machine.h"
#include "config/configuration_file.h"
#include "motion/move_arc.h"
#include "motion/move_to.h"
#include "motion/machine_motion.h"
#include "motion/linear_plan.h"
#include "motion/recording_io.h"
#include "motion/sim_motion_rig.h"
#include "motion/test_machines.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::SimMotionRig;

struct MachineCase {
  std::string name;
  MachineConfig config;
};
void PrintTo(const MachineCase& machine, std::ostream* out) { *out << machine.name; }

// Lash on every axis, last taken up moving negative (as a restored machine position records it;
// with no direction recorded the first move cannot know which side the lash is on).
MachineConfig WithBacklash(MachineConfig config) {
  for (int i = 1; i <= config.AxisCount(); ++i) {
    if (config.Axis(i).Backlash == 0) config.Axis(i).Backlash = 7 * config.Axis(i).StepIncrement;
    config.Axis(i).LastBacklashDir = -1;
  }
  return config;
}

MachineConfig LoadExample(const std::string& file) {
  testing::ConfigMachine machine;
  const std::string copy = machine.dir.File(file);
  std::filesystem::copy_file(testing::SourcePath("examples/" + file), copy);
  EXPECT_EQ(LoadConfiguration(copy, machine.parts), ResultCode::Ok) << machine.problem.Text();
  machine.config.HookAfterLoad.clear();
  machine.config.HookAfterSave.clear();
  return machine.config;
}

std::vector<MachineCase> Machines() {
  std::vector<MachineCase> machines = {
      {"InchMill3", WithBacklash(testing::InchMill3())},
      {"MetricLathe2", WithBacklash(testing::MetricLathe2())},
      {"MetricMill4", WithBacklash(testing::MetricMill4())},
  };
  for (const char* file : {"MILL3IN.INI", "LATHE2MM.INI", "MILL4MM.INI"})
    if (std::filesystem::exists(testing::SourcePath(std::string("examples/") + file)))
      machines.push_back({std::string("Example_") + std::string(file).substr(0, std::string(file).find('.')),
                          WithBacklash(LoadExample(file))});
  return machines;
}

class EveryMachine : public ::testing::TestWithParam<MachineCase> {
 protected:
  void ExpectOnTarget(SimMotionRig& rig, const AxisReals& target, const char* what) {
    for (int i = 1; i <= rig.config.AxisCount(); ++i) {
      const double inc = rig.config.Axis(i).StepIncrement;
      EXPECT_NEAR(rig.state.MachinePosition[i - 1], rig.sim.TablePosition(i), 1e-9) << what << " axis " << i;
      EXPECT_LE(std::abs(rig.state.MachinePosition[i - 1] - target[i - 1]), inc + 1e-9) << what << " axis " << i;
    }
    for (const TimingViolation& v : rig.sim.Violations())
      ADD_FAILURE() << what << ": axis " << v.axis << " " << TimingFaultText(v.fault) << " at " << v.at_ticks;
  }
};

TEST_P(EveryMachine, StraightMovesAndArcsEndWhereTheTableIs) {
  SimMotionRig rig(GetParam().config);
  const bool imperial = rig.config.General.ConfiguredAsImperial;
  const double unit = imperial ? 1.0 : 25.4;
  rig.modal.feed = 20 * unit;
  const int n = rig.config.AxisCount();
  MotionContext ctx = rig.Context();

  // Out and back on every axis, a rapid, then a diagonal: each reversal takes up the lash.
  std::vector<std::pair<AxisReals, std::uint16_t>> moves;
  AxisReals out{}, diagonal{};
  for (int i = 0; i < n; ++i) {
    out[i] = (i % 2 ? -0.3 : 0.4) * (rig.config.Axes[i].IsLinear ? unit : 100);
    diagonal[i] = (i % 2 ? 0.05 : -0.1) * (rig.config.Axes[i].IsLinear ? unit : 100);
  }
  moves.push_back({out, 0});
  moves.push_back({AxisReals{}, move_flags::kRapid});
  moves.push_back({diagonal, 0});
  for (const auto& [target, flags] : moves) {
    ASSERT_EQ(MoveTo(rig.io, ctx, target, flags), ResultCode::Ok) << rig.problem.Text();
    ExpectOnTarget(rig, target, "line");
  }

  // Arcs in each plane the machine has: a quarter, the long way round, and a full circle.
  for (Plane plane : {Plane::XY, Plane::XZ, Plane::YZ}) {
    const PlaneLetters letters = LettersOf(plane);
    const int f = rig.config.AxisByLetter(letters.first), s = rig.config.AxisByLetter(letters.second);
    if (f == 0 || s == 0) continue;
    const double r = 0.25 * unit;
    for (double radius : {r, -r}) {
      ArcRequest arc;
      arc.plane = plane;
      arc.direction = radius > 0 ? -1 : 1;
      arc.incremental = true;
      arc.words.first = r;
      arc.words.second = r;
      arc.words.radius = radius;
      AxisReals target = rig.state.ProgramPosition;
      target[f - 1] += r;
      target[s - 1] += r;
      ASSERT_EQ(MoveArc(rig.io, ctx, arc), ResultCode::Ok) << rig.problem.Text();
      ExpectOnTarget(rig, target, "arc");
    }
    ArcRequest circle;
    circle.plane = plane;
    circle.direction = 1;
    circle.words.centre_first = -r;
    circle.words.any_centre_word = true;
    const AxisReals target = rig.state.ProgramPosition;
    ASSERT_EQ(MoveArc(rig.io, ctx, circle), ResultCode::Ok) << rig.problem.Text();
    ExpectOnTarget(rig, target, "circle");
  }
}

// Each axis starts at the start speed the planning gives it and, when the move is long enough,
// reaches its planned top speed; with the rates timed on the machine's own clock and ports.
TEST_P(EveryMachine, AxesStartAtTheirStartSpeedsAndReachTheirTopSpeeds) {
  MachineConfig config = GetParam().config;
  for (AxisConfig& axis : config.Axes) axis.Backlash = 0;  // only the moves' own steps
  SimMotionRig rig(config);
  testing::RecordingIo<PortMotionIo> io(rig.io);
  const bool imperial = rig.config.General.ConfiguredAsImperial;
  const double unit = imperial ? 1.0 : 25.4;
  const int n = rig.config.AxisCount();
  double slack_ticks = 4;
  for (int i = 1; i <= n; ++i) slack_ticks = std::max(slack_ticks, 2.0 * rig.config.Axis(i).Pulsewidth + 4);
  for (double feed : {40 * unit, 200 * unit}) {
    for (std::uint16_t flags : {std::uint16_t{0}, move_flags::kRapid}) {
      rig.modal.feed = feed;
      AxisReals target = rig.state.MachinePosition;
      for (int i = 0; i < n; ++i) target[i] += (i % 2 ? -1.0 : 1.5) * (rig.config.Axes[i].IsLinear ? unit : 90);
      const AxisSteps steps = StepsToTarget(rig.config, rig.state.MachinePosition, target);
      double f = 0;
      ASSERT_EQ(MoveFeed(rig.config, rig.modal, flags, f), FeedCheck::Ok);
      const StepPlan plan =
          PlanLinearMove(rig.config, rig.modal, flags, steps, PathLength(rig.config, steps), f);
      io.Clear();
      MotionContext ctx = rig.Context();
      ASSERT_EQ(MoveTo(io, ctx, target, flags), ResultCode::Ok) << rig.problem.Text();
      for (int i = 0; i < n; ++i) {
        const auto& t = io.steps[i];
        ASSERT_EQ(t.size(), static_cast<std::size_t>(std::abs(steps[i])));
        // The first interval is one ramp step from vstart, give or take the pulse of another
        // axis that held up the pass (with its direction set-up when it reversed).
        const double p0 = 1 / plan.vstart[i];
        const double first = p0 / (1 + p0 * p0 * plan.acc[i]);
        EXPECT_NEAR((t[1] - t[0]) / kTicksPerSecond, first, slack_ticks / kTicksPerSecond) << "axis " << i + 1;
        const double ramp_steps = (plan.vmax[i] * plan.vmax[i] - plan.vstart[i] * plan.vstart[i]) / (2 * plan.acc[i]);
        if (2 * ramp_steps + 40 < std::abs(steps[i])) {
          EXPECT_NEAR(io.TopRate(i + 1, 20, kTicksPerSecond), plan.vmax[i], plan.vmax[i] * 0.01)
              << "axis " << i + 1;
        }
      }
      EXPECT_TRUE(rig.sim.Violations().empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, EveryMachine, ::testing::ValuesIn(Machines()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace moltrane
