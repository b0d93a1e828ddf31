// Steps sent through the axis drive are the steps the simulated machine counts.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "config/configuration_file.h"
#include "config/vars_section.h"
#include "platform/console.h"
#include "sim/sim_rig.h"
#include "support/config_machine.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::SimRig;

MachineConfig InvertedPolarities() {
  MachineConfig config = testing::ThreeAxisMill();
  config.General.NumberOfAxes = 2;
  config.Axis(1).IsActiveLow = true;
  config.Axis(1).LowIsPositive = true;
  config.Axis(2).IsActiveLow = true;
  config.Axis(2).LowIsPositive = false;
  // Axis 2 on control pins: step on pin 1 (inverted line C0), direction on pin 17 (C3).
  testing::StepDirAxis(config, 2, 2, 1, 17);
  config.Axis(2).IsActiveLow = false;
  config.Axis(2).LowIsPositive = true;
  return config;
}

MachineConfig PhaseDriven() {
  MachineConfig config = testing::ThreeAxisMill();
  config.General.NumberOfAxes = 2;
  AxisConfig& axis = config.Axis(2);
  axis.IsStepDir = false;
  axis.PortIndex = 1;
  axis.Phases = 8;  // half steps on pins 4-7, beside axis 1's step and direction
  const char* patterns[] = {"XX1000XXXXXX", "XX1100XXXXXX", "XX0100XXXXXX", "XX0110XXXXXX",
                            "XX0010XXXXXX", "XX0011XXXXXX", "XX0001XXXXXX", "XX1001XXXXXX"};
  for (int p = 1; p <= 8; ++p) SetPhasePattern(axis, p, patterns[p - 1]);
  return config;
}

struct Expected {
  std::array<std::int64_t, kMaxAxes> plus{};
  std::array<std::int64_t, kMaxAxes> minus{};
};

// Moves of random lengths and directions on every axis, each started as the motion loop does,
// with steps at random moments and reversals inside moves too.
Expected RunRandomMoves(SimRig& rig, unsigned seed) {
  std::mt19937 random(seed);
  Expected expected;
  const int axes = rig.config.AxisCount();
  for (int move = 0; move < 12; ++move) {
    std::array<int, kMaxAxes> dirs{};
    for (int n = 0; n < axes; ++n) dirs[static_cast<std::size_t>(n)] = random() % 2 ? 1 : -1;
    rig.StartMove(dirs);
    rig.Wait(500);
    const int passes = 20 + static_cast<int>(random() % 40);
    for (int pass = 0; pass < passes; ++pass) {
      std::array<int, kMaxAxes> step{};
      for (int n = 0; n < axes; ++n) {
        const auto i = static_cast<std::size_t>(n);
        if (random() % 8 == 0) dirs[i] = -dirs[i];  // a reversal in the middle of a move
        if (random() % 3 != 0) {
          step[i] = dirs[i];
          (dirs[i] > 0 ? expected.plus : expected.minus)[i] += 1;
        }
      }
      rig.Step(step);
      rig.Wait(static_cast<std::int32_t>(5 + random() % 20));  // at most ~100 kHz
    }
  }
  return expected;
}

void ExpectCounted(SimRig& rig, const Expected& expected, const std::string& name) {
  for (int n = 1; n <= rig.config.AxisCount(); ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    EXPECT_EQ(rig.sim.Axis(n).steps_plus, expected.plus[i]) << name << " axis " << n;
    EXPECT_EQ(rig.sim.Axis(n).steps_minus, expected.minus[i]) << name << " axis " << n;
  }
  for (const TimingViolation& v : rig.sim.Violations()) {
    ADD_FAILURE() << name << " axis " << v.axis << ": " << TimingFaultText(v.fault) << " ("
                  << v.measured_us << " us)";
  }
}

TEST(SimDrive, TestConfigurationsCountExactlyTheStepsSent) {
  const std::pair<const char*, MachineConfig> configs[] = {
      {"three-axis mill", testing::ThreeAxisMill()},
      {"inverted polarities", InvertedPolarities()},
      {"phase-driven axis", PhaseDriven()},
  };
  for (const auto& [name, config] : configs) {
    SimRig rig(config);
    ExpectCounted(rig, RunRandomMoves(rig, 7), name);
  }
}

TEST(SimDrive, ExampleConfigurationsCountExactlyTheStepsSent) {
  for (const char* file : {"MILL3IN.INI", "MILL4MM.INI", "LATHE2MM.INI"}) {
    testing::TempDir dir;
    const std::string copy = dir.File(file);
    std::ifstream in(testing::SourcePath(std::string("examples/") + file), std::ios::binary);
    dir.Write(file, std::string(std::istreambuf_iterator<char>(in), {}));
    testing::ConfigMachine m;
    ASSERT_EQ(LoadConfiguration(copy, m.parts), ResultCode::Ok) << file << ": " << m.problem.Text();
    SimRig rig(m.config);
    ExpectCounted(rig, RunRandomMoves(rig, 11), file);
  }
}

TEST(SimDrive, AReversingStepNeverSharesAWriteWithItsDirectionChange) {
  MachineConfig config = testing::ThreeAxisMill();
  config.Axis(1).Pulsewidth = 0;  // even without a pulse width the set-up is kept
  SimRig rig(config);
  rig.settings.MinPulseWidth_us = 0;
  rig.StartMove({1, 1, 1});
  rig.Wait(100);
  for (int i = 0; i < 10; ++i) {
    rig.drive.StepPulseWidth = 0;
    rig.Step({i % 2 ? 1 : -1, 0, 0});
    rig.Wait(30);
  }
  EXPECT_EQ(rig.sim.Axis(1).Steps(), 0);
  EXPECT_EQ(rig.sim.Axis(1).steps_minus, 5);
  EXPECT_TRUE(rig.sim.Violations().empty());
}

TEST(SimDrive, TheMachineFlagsWhatADriveWouldMiss) {
  SimRig rig(testing::ThreeAxisMill());
  rig.StartMove({1, 0, 0});
  rig.Wait(100);
  // A pulse of zero ticks.
  rig.drive.PrepareStep(1, 1);
  rig.bank.WritePulse();
  rig.bank.WriteOutputs();
  // A direction change in the same write as the step (the port bank alone does not separate
  // them).
  rig.Wait(100);
  rig.drive.PrepareStep(1, -1);
  rig.bank.WritePulse();
  rig.Wait(5);
  rig.bank.WriteOutputs();
  // Two steps 2 ticks apart: about 600 kHz.
  rig.Step({-1, 0, 0});
  std::vector<TimingFault> faults;
  for (const auto& v : rig.sim.Violations()) faults.push_back(v.fault);
  EXPECT_EQ(faults, (std::vector<TimingFault>{TimingFault::NarrowPulse,
                                              TimingFault::DirectionSetup}));
  rig.sim.ClearViolations();
  rig.settings.MaxStepRate_hz = 100000;  // 11.9 ticks a step
  rig.Wait(100);
  rig.Step({-1, 0, 0});
  rig.Step({-1, 0, 0});  // the next pulse starts as the last ends: 6 ticks later
  ASSERT_EQ(rig.sim.Violations().size(), 1u);
  EXPECT_EQ(rig.sim.Violations()[0].fault, TimingFault::StepRate);
  // A long run of bad steps is counted in full but keeps only the first ones.
  for (std::size_t k = 0; k < SimulatedMachine::kKeptViolations; ++k) rig.Step({-1, 0, 0});
  EXPECT_EQ(rig.sim.Violations().size(), SimulatedMachine::kKeptViolations);
  EXPECT_EQ(rig.sim.ViolationCount(), SimulatedMachine::kKeptViolations + 1);
}

TEST(SimDrive, LashTurnsTheMotorButNotTheTable) {
  MachineConfig config = testing::ThreeAxisMill();
  config.Axis(1).Backlash = 0.004;  // 4 steps
  SimRig rig(config);
  auto move = [&](int steps) {
    const int d = steps > 0 ? 1 : -1;
    const std::int32_t take_up = rig.drive.BacklashSteps(1, d);
    rig.StartMove({d, 0, 0});
    rig.Wait(50);
    for (int k = 0; k < std::abs(take_up) + std::abs(steps); ++k) {
      rig.Step({d, 0, 0});
      rig.Wait(20);
    }
  };
  move(-10);  // first move: nothing to take up, the table follows
  EXPECT_NEAR(rig.sim.TablePosition(1), -0.010, 1e-12);
  move(25);   // 4 take-up steps, then 25
  EXPECT_NEAR(rig.sim.MotorPosition(1), 0.019, 1e-12);
  EXPECT_NEAR(rig.sim.TablePosition(1), 0.015, 1e-12);
  move(-5);
  EXPECT_NEAR(rig.sim.TablePosition(1), 0.010, 1e-12);
  EXPECT_TRUE(rig.sim.Violations().empty());

  // Without take-up the table lags the count by the lash.
  rig.config.Axis(1).LastBacklashDir = 0;
  move(5);
  EXPECT_NEAR(rig.sim.TablePosition(1), 0.011, 1e-12);
}

TEST(SimDrive, AnUnknownLashSideIsTheSideTheFirstMovePushes) {
  for (int first : {1, -1}) {
    SCOPED_TRACE(first);
    MachineConfig config = testing::ThreeAxisMill();
    config.Axis(1).Backlash = 0.004;
    config.Axis(1).LastBacklashDir = 0;  // as a fresh configuration restores it
    SimRig rig(config);
    ASSERT_EQ(rig.drive.BacklashSteps(1, first), 0);
    rig.StartMove({first, 0, 0});
    rig.Wait(50);
    for (int k = 0; k < 10; ++k) {
      rig.Step({first, 0, 0});
      rig.Wait(20);
    }
    EXPECT_NEAR(rig.sim.TablePosition(1), first * 0.010, 1e-12);
  }
}

TEST(SimDrive, RewiringAfterAPortResetKeepsTheMachineWhereItIs) {
  SimRig rig(testing::ThreeAxisMill());
  rig.StartMove({1, 0, 0});
  for (int k = 0; k < 7; ++k) {
    rig.Step({1, 0, 0});
    rig.Wait(20);
  }
  rig.config.Axis(1).IsActiveLow = true;  // the drive is rewired for the other polarity
  rig.config.Axis(1).LowIsPositive = true;
  rig.bank.InitPorts();
  rig.sim.Rewire();
  rig.sim.ClearViolations();
  rig.StartMove({1, 0, 0});
  rig.Wait(20);
  for (int k = 0; k < 3; ++k) {
    rig.Step({1, 0, 0});
    rig.Wait(20);
  }
  EXPECT_NEAR(rig.sim.TablePosition(1), 0.010, 1e-12);
  EXPECT_TRUE(rig.sim.Violations().empty());
}

}  // namespace
}  // namespace moltrane
