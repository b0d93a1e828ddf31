// Blocks run through the executor on the simulated machine with lash between motor and table:
// after every block the table must stand where MachinePosition says, so every take-up the
// controller puts out (and every one it leaves out) shows. A fresh start has no side of the lash
// recorded; the first move of an axis pushes from the side it moves, as the simulated machine
// takes it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "sim_executor_rig.h"

namespace moltrane {
namespace {

using testing::SimExecutorRig;

std::string Word(char letter, double value) {
  char text[48];
  std::snprintf(text, sizeof text, " %c%.6f", letter, value);
  return text;
}

// Within half a step: a lash that is not a whole number of steps is taken up to the nearest.
void ExpectTableAtMachinePosition(const SimExecutorRig& rig, const std::string& after) {
  for (int axis = 1; axis <= rig.config.AxisCount(); ++axis) {
    EXPECT_LE(std::abs(rig.TableError(axis)), rig.config.Axis(axis).StepIncrement / 2 + 1e-9)
        << "axis " << rig.config.Axis(axis).Designator << " after " << after << ": table "
        << rig.sim.TablePosition(axis) << ", MachinePosition "
        << rig.state.MachinePosition[static_cast<std::size_t>(axis - 1)];
  }
}

// The arcs the faults were seen with, each from a fresh start.
struct ArcLashCase {
  const char* name;
  const char* example;
  std::array<double, kMaxAxes> backlash;  // native units per axis
  std::vector<std::string> lines;
};
void PrintTo(const ArcLashCase& c, std::ostream* out) { *out << c.name; }

class ArcLash : public ::testing::TestWithParam<ArcLashCase> {};

TEST_P(ArcLash, LeavesTheTableAtMachinePosition) {
  const ArcLashCase& c = GetParam();
  SimExecutorRig rig(c.example);
  ASSERT_EQ(rig.loaded, ResultCode::Ok) << rig.problem.Text();
  for (int axis = 1; axis <= rig.config.AxisCount(); ++axis) {
    rig.config.Axis(axis).Backlash = c.backlash[static_cast<std::size_t>(axis - 1)];
    ASSERT_EQ(rig.config.Axis(axis).LastBacklashDir, 0);
  }
  rig.Rewire();
  for (const std::string& line : c.lines) {
    ASSERT_EQ(rig.Run(line), ResultCode::Ok) << line << ": " << rig.problem.Text();
    ExpectTableAtMachinePosition(rig, line);
  }
  EXPECT_EQ(rig.sim.ViolationCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    FreshStart, ArcLash,
    ::testing::Values(
        // Clockwise from the left of the circle: X moves positive at once.
        ArcLashCase{"HalfCircleFromAQuadrantBoundary", "MILL4MM.INI", {0.01},
                    {"G0 X0 Y0", "G2 X10 Y0 I5 J0 F300", "G1 X5 F300"}},
        ArcLashCase{"QuarterByRadiusFromAQuadrantBoundary", "MILL3IN.INI", {0.0025},
                    {"G20 G90 G17 F30", "G02 X1 Y1 R1"}},
        // Starts 0.002 rad above the positive X direction, clockwise: X would rise less than a
        // step before the boundary, so its first step is the negative one after it.
        ArcLashCase{"ReversingAxisThatHasNotSteppedYet", "MILL4MM.INI", {0.01, 0.01},
                    {"G2 X-2.928912 Y-7.091068 I-9.999980 J-0.020000 F600", "G1 X0 Y0"}},
        // The helix axis has lash of its own; the plane axes none.
        ArcLashCase{"HelixWithLashOnlyOnItsThirdAxis", "MILL4MM.INI", {0, 0, 0.01},
                    {"G1 Z2 F300", "G2 X10 Y0 Z0 I5 J0 F300", "G1 Z1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Full circles from a quadrant boundary with the lash taken up on the side the circle starts
// moving: X reverses once (at the far side), Y twice. With the centre and the radius on whole
// steps each axis travels 4 R in steps, so every motor step beyond that is a take-up.
struct CircleCase {
  const char* code;      // G2 or G3
  const char* approach;  // leaves both sides of the lash as the circle starts moving
  double radius;         // mm
};

void PrintTo(const CircleCase& c, std::ostream* out) { *out << c.code << " R" << c.radius; }

class CircleTakeUps : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleTakeUps, OnlyWhereAnAxisReverses) {
  const CircleCase& c = GetParam();
  SimExecutorRig rig("MILL4MM.INI");
  ASSERT_EQ(rig.loaded, ResultCode::Ok) << rig.problem.Text();
  rig.config.Axis(1).Backlash = rig.config.Axis(2).Backlash = 0.01;  // 10 steps
  rig.Rewire();
  ASSERT_EQ(rig.RunAll({"G21 G90 G17 F1200", c.approach, "G1 X0 Y0"}), ResultCode::Ok)
      << rig.problem.Text();
  auto motor_steps = [&](int axis) {
    return rig.sim.Axis(axis).steps_plus + rig.sim.Axis(axis).steps_minus;
  };
  const std::int64_t x_before = motor_steps(1), y_before = motor_steps(2);
  const std::string circle = std::string(c.code) + Word('I', c.radius) + " J0";
  ASSERT_EQ(rig.Run(circle), ResultCode::Ok) << rig.problem.Text();
  const auto path = static_cast<std::int64_t>(std::lround(4 * c.radius / 0.001));
  EXPECT_EQ(motor_steps(1) - x_before, path + 10) << circle;
  EXPECT_EQ(motor_steps(2) - y_before, path + 20) << circle;
  ExpectTableAtMachinePosition(rig, circle);
}

INSTANTIATE_TEST_SUITE_P(FromAKnownSide, CircleTakeUps,
                         ::testing::Values(CircleCase{"G2", "G1 X-1 Y-1", 1.0},
                                           CircleCase{"G2", "G1 X-1 Y-1", 1.5},
                                           CircleCase{"G2", "G1 X-1 Y-1", 2.25},
                                           CircleCase{"G3", "G1 X-1 Y1", 1.0},
                                           CircleCase{"G3", "G1 X-1 Y1", 1.5},
                                           CircleCase{"G3", "G1 X-1 Y1", 2.25}),
                         [](const auto& info) {
                           char name[32];
                           std::snprintf(name, sizeof name, "%s_R%g", info.param.code,
                                         info.param.radius);
                           for (char* ch = name; *ch != '\0'; ++ch) *ch = *ch == '.' ? '_' : *ch;
                           return std::string(name);
                         });

// A deterministic stream of random numbers (the engine is the same on every library).
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  double Uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
  }
  int Pick(int count) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(count)); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

 private:
  std::mt19937 engine_;
};

// Random lines, arcs and dwells around the start, in native units, each made from where the
// machine is when its turn comes.
class BlockMaker {
 public:
  BlockMaker(const MachineConfig& config, std::uint32_t seed) : config_(config), dice_(seed) {
    size_ = config.General.ConfiguredAsImperial ? 0.05 : 1.2;
    feed_ = config.General.ConfiguredAsImperial ? 30 : 800;
    for (Plane plane : {Plane::XY, Plane::XZ, Plane::YZ}) {
      const PlaneLetters l = LettersOf(plane);
      if (config.AxisByLetter(l.first) != 0 && config.AxisByLetter(l.second) != 0)
        planes_.push_back(plane);
    }
  }
  std::string Preamble() const {
    return std::string(config_.General.ConfiguredAsImperial ? "G20" : "G21") + " G90 G94" +
           Word('F', feed_);
  }
  std::string Next(const AxisReals& at) {
    const int kind = dice_.Pick(10);
    if (kind < 4) return Line(at);
    if (kind < 9) return Arc(at);
    return "G4 P0.01";
  }

 private:
  // The X word of a diameter lathe is a diameter in absolute mode.
  double AxisWordValue(char letter, double position) const {
    const bool diameter = config_.General.machine_type == MachineType::LatheD && letter == 'X';
    return diameter ? 2 * position : position;
  }

  std::string Line(const AxisReals& at) {
    std::string block = dice_.Chance(0.3) ? "G0" : "G1";
    for (int axis = 1; axis <= config_.AxisCount(); ++axis) {
      const AxisConfig& a = config_.Axis(axis);
      if (!dice_.Chance(0.6)) continue;
      const double here = at[static_cast<std::size_t>(axis - 1)];
      double to = 0;
      if (dice_.Chance(0.25)) {  // a few steps either way: short reversals
        to = here + (dice_.Pick(7) - 3) * a.StepIncrement;
      } else {
        // A rotary axis stays clear of 0, where a move would wrap round the turn.
        to = a.IsLinear ? dice_.Uniform(-size_, size_) : dice_.Uniform(1, 9);
      }
      block += Word(a.Designator[0], AxisWordValue(a.Designator[0], to));
    }
    return block;
  }

  std::string Arc(const AxisReals& at) {
    const int chosen = dice_.Pick(static_cast<int>(planes_.size()));
    const Plane plane = planes_[static_cast<std::size_t>(chosen)];
    const PlaneLetters l = LettersOf(plane);
    const int f = config_.AxisByLetter(l.first), s = config_.AxisByLetter(l.second);
    const int h = config_.AxisByLetter(l.third);
    const double step = std::min(config_.Axis(f).StepIncrement, config_.Axis(s).StepIncrement);
    const double r = size_ * dice_.Uniform(0.05, 0.6);
    constexpr double kQuarter = std::numbers::pi / 2;
    // The start on a quadrant boundary, anywhere in a quadrant, or within a few segments of a
    // boundary on either side (a segment turns about one step).
    double start = dice_.Pick(4) * kQuarter;
    switch (dice_.Pick(3)) {
      case 0: break;
      case 1: start += dice_.Uniform(0, kQuarter); break;
      default: {
        const double segments[] = {0.3, 0.7, 1.5, 3};
        start += (dice_.Chance(0.5) ? 1 : -1) * segments[dice_.Pick(4)] * step / r;
      }
    }
    const int direction = dice_.Chance(0.5) ? 1 : -1;
    // The end on a boundary (a full circle after four quarters), off one, or just past one.
    const int quarters = 1 + dice_.Pick(4);
    double sweep = quarters * kQuarter;
    const bool full_circle = quarters == 4 && dice_.Chance(0.5);
    switch (full_circle ? 0 : dice_.Pick(3)) {
      case 0: break;
      case 1: sweep = dice_.Uniform(0.05, 2 * std::numbers::pi - 0.05); break;
      default:
        sweep = std::min(sweep, 2 * std::numbers::pi - 0.01) + dice_.Uniform(-3, 3) * step / r;
    }
    const double here_first = at[static_cast<std::size_t>(f - 1)];
    const double here_second = at[static_cast<std::size_t>(s - 1)];
    const double centre_first = here_first - r * std::cos(start);
    const double centre_second = here_second - r * std::sin(start);
    const double end = start + direction * sweep;

    std::string block = direction < 0 ? "G2" : "G3";
    block = std::string(plane == Plane::XY ? "G17 " : plane == Plane::XZ ? "G18 " : "G19 ") + block;
    if (!full_circle) {
      block += Word(l.first, AxisWordValue(l.first, centre_first + r * std::cos(end)));
      block += Word(l.second, AxisWordValue(l.second, centre_second + r * std::sin(end)));
    }
    if (h != 0 && dice_.Chance(0.4)) {
      const double here_third = at[static_cast<std::size_t>(h - 1)];
      block += Word(l.third, AxisWordValue(l.third, here_third + dice_.Uniform(-size_, size_) / 2));
    }
    const bool relative = config_.Dialect.ArcIJKMode == 1;
    block += Word(l.centre_first, relative ? centre_first - here_first : centre_first);
    block += Word(l.centre_second, relative ? centre_second - here_second : centre_second);
    return block;
  }

  const MachineConfig& config_;
  Dice dice_;
  double size_ = 1;
  double feed_ = 1;
  std::vector<Plane> planes_;
};

// How the machine comes to the random blocks.
struct StartCase {
  const char* name;
  std::function<void(SimExecutorRig&)> setup;
};

void PrintTo(const StartCase& start, std::ostream* out) { *out << start.name; }

// A verification moves every axis both ways as a real run would and must leave no side of the
// lash recorded that the table has not seen.
void AfterADryVerify(SimExecutorRig& rig) {
  std::string there = "G91 G1 F100", back = "G91 G1";
  for (int axis = 1; axis <= rig.config.AxisCount(); ++axis) {
    const char letter = rig.config.Axis(axis).Designator[0];
    there += Word(letter, -0.5);
    back += Word(letter, 0.2);
  }
  ASSERT_TRUE(rig.DryVerify({there, back, "G90", "M2"})) << rig.problem.Text();
}

std::vector<StartCase> Starts() {
  return {{"FreshStart", [](SimExecutorRig&) {}}, {"AfterADryVerify", AfterADryVerify}};
}

class RandomBlocks
    : public ::testing::TestWithParam<std::tuple<const char*, StartCase>> {};

// Lash on every axis, some of it not a whole number of steps.
void LashOnEveryAxis(SimExecutorRig& rig) {
  for (int axis = 1; axis <= rig.config.AxisCount(); ++axis) {
    AxisConfig& a = rig.config.Axis(axis);
    a.Backlash = (3 + 2 * axis + (axis % 2 ? 0.3 : 0)) * a.StepIncrement;
  }
  rig.Rewire();
}

// Several short runs, each from its own start, so that arcs meet axes with no side of the lash
// recorded as often as lines do.
TEST_P(RandomBlocks, TheTableStaysAtMachinePositionAfterEveryBlock) {
  const auto& [example, start] = GetParam();
  constexpr int kRuns = 8;
  constexpr int kBlocksPerRun = 25;
  for (int run = 0; run < kRuns && !HasFailure(); ++run) {
    SimExecutorRig rig(example);
    ASSERT_EQ(rig.loaded, ResultCode::Ok) << rig.problem.Text();
    LashOnEveryAxis(rig);
    start.setup(rig);

    BlockMaker maker(rig.config, 20050312 + static_cast<std::uint32_t>(run));
    ASSERT_EQ(rig.Run(maker.Preamble()), ResultCode::Ok) << rig.problem.Text();
    for (int n = 0; n < kBlocksPerRun && !HasFailure(); ++n) {
      const std::string line = maker.Next(rig.state.ProgramPosition);
      const std::string where =
          "run " + std::to_string(run) + " block " + std::to_string(n) + " " + line;
      ASSERT_EQ(rig.Run(line), ResultCode::Ok) << where << ": " << rig.problem.Text();
      ExpectTableAtMachinePosition(rig, where);
    }
    EXPECT_EQ(rig.sim.ViolationCount(), 0u) << "run " << run;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ExampleMachines, RandomBlocks,
    ::testing::Combine(::testing::Values("MILL4MM.INI", "MILL3IN.INI", "LATHE2MM.INI"),
                       ::testing::ValuesIn(Starts())),
    [](const auto& info) {
      std::string example = std::get<0>(info.param);
      return example.substr(0, example.find('.')) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace moltrane
