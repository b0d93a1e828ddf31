/*
 * Runs the spindle speed unit against a simulated controller that counts steps and tracks its
 * position. A test fills the map, sets a modal speed through Apply and then compares the simulated
 * position with the one the unit believes in, along with step counts and elapsed time. Further
 * tests cover pin claims, the enable signal and the gear chosen at program start. Port
 * initialisation has to come first, since it brings the controller to position 0, from which later
 * moves are counted.
 */
#include "motion/spindle_speed.h"

#include <gtest/gtest.h>

#include "config/vars_section.h"
#include "platform/console.h"
#include "support/io_rig.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::IoRig;

// The controller on pins 2 (step), 3 (direction) and 4 (enable) of port 1.
struct SpindleSpeedTest : ::testing::Test {
  IoRig rig;
  MemoryConsole console;
  Reporter reporter{console};
  IniFile ini{reporter};
  ProblemText problem;
  SpindleSpeedUnit unit{rig.ports, rig.time, rig.modal, rig.run, rig.op, reporter};

  SpindleSpeedTest() {
    unit.Attach(rig.config, rig.ports, ini);
    // Must be set before rig.Init: an unconfigured controller is left alone, and the tests rely on
    // the reset and the pin claims made during initialisation.
    unit.controller.settings.configured = true;
    rig.speed_sim.Wire(1, 2, 3, 4, 700);
    rig.Init();  // the port initialisation resets the controller
  }
  ResultCode Apply(double rpm) {
    rig.modal.spindle_speed = rpm;
    return unit.ApplySpindleSpeed(problem);
  }
};

TEST_F(SpindleSpeedTest, PortInitialisationResetsAndClaimsThePins) {
  EXPECT_EQ(rig.speed_sim.Position(), 0);
  // Positions end at 1023, so 1024 steps down reach the bottom from wherever the controller stood.
  EXPECT_EQ(rig.speed_sim.StepsDown(), 1024);
  EXPECT_EQ(rig.speed_sim.StepsUp(), 0);
  EXPECT_FALSE(rig.speed_sim.Enabled());
  for (int pin : {2, 3, 4}) EXPECT_EQ(rig.ports.Port(1).PinUse[pin], 2) << pin;
}

TEST_F(SpindleSpeedTest, APinSharedWithAnOutputLineIsMarkedConflicting) {
  testing::EnableLine(rig.config, io::kCoolantA, 3);
  // The claims are made during port initialisation, so it is run again after the output line is
  // enabled on pin 3. The mark then changes from 2 to -2.
  rig.Init();
  EXPECT_EQ(rig.ports.Port(1).PinUse[3], -2);
}

TEST_F(SpindleSpeedTest, SpeedMovesTheControllerToTheMappedPosition) {
  unit.map.AddPoint(100, 500.0);
  unit.map.AddPoint(300, 1500.0);
  ASSERT_EQ(Apply(1000), ResultCode::Ok);
  EXPECT_EQ(rig.speed_sim.Position(), 200);
  EXPECT_EQ(unit.controller.Position(), 200);
  const double start_ms = rig.MsNow();
  ASSERT_EQ(Apply(1002), ResultCode::Ok);  // nearer to 200's 1000 than to 201's 1005
  // StepsUp is a running total: still 200 after the second speed, so 1002 rpm caused no movement.
  // 600 rpm then maps to 100 + (600 - 500) / 5 = 120.
  EXPECT_EQ(rig.speed_sim.StepsUp(), 200);
  ASSERT_EQ(Apply(600), ResultCode::Ok);
  EXPECT_EQ(rig.speed_sim.Position(), 120);
  // 80 steps down at 2000 steps a second.
  EXPECT_NEAR(rig.MsNow() - start_ms, 40.0, 1.0);
}

TEST_F(SpindleSpeedTest, SpeedZeroStepsDownAFullRangeWhateverThePosition) {
  unit.map.AddPoint(100, 500.0);
  unit.map.AddPoint(300, 1500.0);
  ASSERT_EQ(Apply(1500), ResultCode::Ok);
  const auto down_before = rig.speed_sim.StepsDown();
  const double start_ms = rig.MsNow();
  ASSERT_EQ(Apply(0), ResultCode::Ok);
  // The position was 300, yet the full 1024 steps are sent, which brings the controller back to 0
  // even if steps had been lost. At 2000 steps a second that takes 512 ms.
  EXPECT_EQ(rig.speed_sim.StepsDown() - down_before, 1024);
  EXPECT_EQ(rig.speed_sim.Position(), 0);
  EXPECT_EQ(unit.controller.Position(), 0);
  EXPECT_EQ(rig.modal.spindle_speed, 0);
  EXPECT_NEAR(rig.MsNow() - start_ms, 512.0, 1.0);
}

TEST_F(SpindleSpeedTest, RefusalsLeaveTheControllerWhereItWas) {
  EXPECT_EQ(Apply(1000), ResultCode::Problem);  // an empty map
  EXPECT_EQ(problem.Text(), "Speed out of range.");
  unit.map.AddPoint(512, 1000.0);
  EXPECT_EQ(Apply(1000), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Invalid Speed Map.");
  EXPECT_EQ(rig.speed_sim.StepsUp(), 0);
}

TEST_F(SpindleSpeedTest, NothingHappensInDryVerifyOrWithoutTheController) {
  unit.map.AddPoint(100, 500.0);
  unit.map.AddPoint(300, 1500.0);
  // Initialisation has already written to the port, so the test compares against this count and
  // not against zero.
  const auto writes = rig.registers.DataWrites(1);
  rig.run.mode = RunMode::DryVerify;
  EXPECT_EQ(Apply(1000), ResultCode::Ok);
  EXPECT_EQ(Apply(0), ResultCode::Ok);
  rig.run.mode = RunMode::Running;
  unit.controller.settings.configured = false;
  EXPECT_EQ(Apply(1000), ResultCode::Ok);
  EXPECT_EQ(rig.registers.DataWrites(1), writes);
}

TEST_F(SpindleSpeedTest, EnableIsLowToRun) {
  unit.SpindleRun(true);
  EXPECT_TRUE(rig.speed_sim.Enabled());
  EXPECT_FALSE(rig.sim.OutputPinHigh(1, 4));
  unit.SpindleRun(false);
  EXPECT_FALSE(rig.speed_sim.Enabled());
}

TEST_F(SpindleSpeedTest, ControlPinsGetTheControlRegisterWritten) {
  unit.controller.settings.enable_pin = 14;
  // The simulator must be wired to the new pin, and initialisation repeated, before the unit runs.
  // Pin 14 belongs to a parallel port's control register, not its data register, and the hardware
  // inverts it; the last check looks at the level on the pin, where low still means enabled.
  rig.speed_sim.Wire(1, 2, 3, 14);
  rig.Init();
  EXPECT_TRUE(rig.ports.Port(1).ControlOutput);
  unit.SpindleRun(true);
  EXPECT_TRUE(rig.speed_sim.Enabled());
  EXPECT_FALSE(rig.sim.OutputPinHigh(1, 14));
}

TEST_F(SpindleSpeedTest, ProgramStartSelectsTheFirstGear) {
  // Starts from another gear with its own text, so the test fails if program start resets one of
  // the two and forgets the other.
  unit.map.SelectMap(3);
  unit.map.SetGearText("Gear Ratio: 3   (M42)");
  unit.ProgramStart();
  EXPECT_EQ(unit.map.CurrentMap(), 1);
  EXPECT_EQ(unit.map.GearText(), "Gear Ratio: 1   (M40)");
}

}  // namespace
}  // namespace moltrane
