/*
 * Checks, byte by byte, what the drive sends to a recorded port when axes step, reverse or change
 * phase. A test sets up the config and calls Init, which turns it into idle port levels.
 * PrepareStep then changes the two images: OutputImage holds the levels that stay, PulseImage
 * those during the pulse. EmitPulse, or WritePulse followed by WriteOutputs, sends them out, and
 * the list of writes is compared. Pins, polarities and phase patterns must be set before Init.
 */
#include "motion/axis_drive.h"

#include <gtest/gtest.h>

#include "motion/recording_registers.h"

namespace moltrane {
namespace {

using testing::RecordingRegisters;
using testing::RegisterWrite;

class AxisDriveTest : public ::testing::Test {
 protected:
  // Data pin n is bit n - 2, so axis 1 has step on bit 0 and direction on bit 1, axis 2 has them
  // on bits 2 and 3. The expected bytes below are read that way.
  AxisDriveTest() {
    config.General.NumberOfAxes = 2;
    for (int n = 1; n <= 2; ++n) {
      AxisConfig& axis = config.Axis(n);
      axis.PortIndex = 1;
      axis.StepPin = static_cast<std::uint8_t>(2 * n);      // 2, 4
      axis.DirPin = static_cast<std::uint8_t>(2 * n + 1);   // 3, 5
      axis.IsActiveLow = false;
      axis.LowIsPositive = false;
      axis.Pulsewidth = 5;
      DeriveAxisMasks(axis);
    }
    time.StartTimeBase();
  }
  // Drops the writes InitPorts made, so the lists hold only what the test itself causes.
  void Init() {
    bank.InitPorts();
    regs.writes.clear();
  }

  MachineConfig config;
  RunState run;
  RecordingRegisters regs;
  PortBank bank{config, run, regs};
  VirtualTickSource clock{1};
  TimeBase time{clock};
  AxisDrive drive{config, bank, time};
};

TEST_F(AxisDriveTest, StepPulseLevelsFollowThePolarities) {
  config.Axis(1).IsActiveLow = true;    // step idles high, pulses low
  config.Axis(1).LowIsPositive = true;  // positive motion is the low level
  Init();
  EXPECT_EQ(bank.Port(1).OutputImage & 0x03, 0x03);  // step idle high, dir at negative (high)
  drive.PrepareStep(1, -1);
  EXPECT_EQ(bank.Port(1).OutputImage & 0x03, 0x03);
  // Only bit 0 differs from the idle 0x03: the active-low step goes to 0 while the direction stays
  // high.
  EXPECT_EQ(bank.Port(1).PulseImage & 0x03, 0x02);
  drive.EmitPulse();
  EXPECT_EQ(regs.WritesTo(0x378), (std::vector<std::uint8_t>{0x02, 0x03}));
}

TEST_F(AxisDriveTest, PulsesAreAsWideAsTheWidestPreparedAxis) {
  config.Axis(2).Pulsewidth = 20;
  Init();
  drive.StepPulseWidth = 0;
  drive.PrepareStep(1, -1);
  EXPECT_EQ(drive.StepPulseWidth, 5);
  drive.PrepareStep(2, -1);
  EXPECT_EQ(drive.StepPulseWidth, 20);
  // With the width at 0, a Pulsewidth of 0 would leave no visible change; starting from -3 shows
  // the replacement.
  drive.StepPulseWidth = -3;
  config.Axis(1).Pulsewidth = 0;
  drive.PrepareStep(1, -1);
  EXPECT_EQ(drive.StepPulseWidth, 0);  // a negative width is always replaced
}

TEST_F(AxisDriveTest, AReversalIsWrittenBeforeItsStepWithTheStepPinsIdle) {
  Init();  // direction pins at the negative level (low)
  drive.StepPulseWidth = 0;
  drive.PrepareStep(1, -1);  // no change of direction: one pulse, two writes
  drive.PrepareStep(2, 1);   // axis 2 reverses
  const double before = time.TimeNow;
  drive.WritePulse();
  const double setup_end = time.TimeNow;
  time.DelayTicks(drive.StepPulseWidth);
  drive.WriteOutputs();
  // Direction of axis 2 (pin 5, bit 3) with both steps idle, then both steps, then idle.
  EXPECT_EQ(regs.WritesTo(0x378), (std::vector<std::uint8_t>{0x08, 0x0D, 0x08}));
  // The direction must stand for at least the pulse width and the minimum set-up time before the
  // step edge; WritePulse does this waiting itself.
  EXPECT_GE(setup_end - before, drive.StepPulseWidth);
  EXPECT_GE(setup_end - before, kMinDirectionSetupTicks);

  regs.writes.clear();
  // Axis 1 is not prepared again, so bit 0 stays low: 0x0C is axis 2's step and direction alone.
  drive.PrepareStep(2, 1);  // same direction again: no set-up write
  drive.EmitPulse();
  EXPECT_EQ(regs.WritesTo(0x378), (std::vector<std::uint8_t>{0x0C, 0x08}));
}

TEST_F(AxisDriveTest, DirectionSetUpAtTheStartOfAMoveNeedsNoSecondSetUp) {
  Init();
  drive.StepPulseWidth = 0;
  drive.PrepareStep(1, 1);
  drive.WriteOutputs();  // the motion loop's direction set-up
  EXPECT_EQ(regs.WritesTo(0x378), (std::vector<std::uint8_t>{0x02}));
  regs.writes.clear();
  drive.PrepareStep(1, 1);
  drive.EmitPulse();
  EXPECT_EQ(regs.WritesTo(0x378), (std::vector<std::uint8_t>{0x03, 0x02}));
}

// Pattern character n drives bit n - 1 and X leaves a pin alone, so phase 1 is 0x04 and phase 4 is
// 0x20. One step back from phase 1 lands on 4, one forward from 4 on 1. Both images get the new
// phase, so the coils do not fall back after the pulse.
TEST_F(AxisDriveTest, PhaseDriveWrapsAndKeepsOtherPins) {
  AxisConfig& axis = config.Axis(2);
  axis.IsStepDir = false;
  axis.Phases = 4;
  const char* patterns[] = {"XX1000XXXXXX", "XX0100XXXXXX", "XX0010XXXXXX", "XX0001XXXXXX"};
  for (int p = 1; p <= 4; ++p) SetPhasePattern(axis, p, patterns[p - 1]);
  Init();
  EXPECT_EQ(axis.CurrentPhase, 1);
  EXPECT_EQ(bank.Port(1).OutputImage & 0x3C, 0x04);
  drive.PrepareStep(1, 1);  // a step-and-direction step on the same port, same pass
  drive.PrepareStep(2, -1);
  EXPECT_EQ(axis.CurrentPhase, 4);
  EXPECT_EQ(bank.Port(1).OutputImage & 0x3C, 0x20);
  EXPECT_EQ(bank.Port(1).PulseImage & 0x3C, 0x20);
  EXPECT_EQ(bank.Port(1).PulseImage & 0x01, 0x01);  // axis 1 keeps its pulse
  drive.EmitPulse();
  drive.PrepareStep(2, 1);
  EXPECT_EQ(axis.CurrentPhase, 1);
  EXPECT_EQ(bank.Port(1).OutputImage & 0x3C, 0x04);
}

TEST(Backlash, TakeUpDecisions) {
  struct Case {
    double backlash;
    std::int16_t last;
    int direction;
    std::int32_t steps;
    std::int16_t last_after;
  };
  // Halves round to the even count, and the sign follows the new direction. The last row shows
  // that the direction is recorded even when the take-up comes to nothing.
  const Case cases[] = {
      {0.0025, 1, -1, -2, -1},  // 2.5 steps rounds to 2
      {0.0035, 1, -1, -4, -1},  // 3.5 rounds to 4
      {0.0035, -1, 1, 4, 1},
      {0.0035, 0, 1, 0, 1},     // first move: nothing recorded, no take-up
      {0.0035, 1, 1, 0, 1},     // same direction
      {0.0000005, 1, -1, 0, -1},
  };
  for (const Case& c : cases) {
    AxisConfig axis;
    axis.StepIncrement = 0.001;
    axis.Backlash = c.backlash;
    axis.LastBacklashDir = c.last;
    EXPECT_EQ(BacklashSteps(axis, c.direction), c.steps) << c.backlash << " " << c.last;
    EXPECT_EQ(axis.LastBacklashDir, c.last_after);
  }
}

// The first call leaves direction 1 in the config, which is what the second call finds reversed.
TEST_F(AxisDriveTest, FirstMoveNoneSecondMoveReversedTakesUp) {
  config.Axis(1).Backlash = 0.003;
  EXPECT_EQ(drive.BacklashSteps(1, 1), 0);
  EXPECT_EQ(drive.BacklashSteps(1, -1), -3);
}

TEST_F(AxisDriveTest, DriveEnablesSwitchLinesSixToEight) {
  for (int line = io::kDriveEnable1; line <= io::kDriveEnable3; ++line) {
    IoLine& io_line = config.Line(line);
    io_line.Enabled = true;
    io_line.PortIndex = 2;
    io_line.Pin = static_cast<std::uint8_t>(line);  // pins 6, 7, 8: bits 4, 5, 6
    DeriveLineMask(io_line, line);
  }
  Init();
  EXPECT_EQ(bank.Port(2).OutputImage & 0x70, 0x70);  // on after InitPorts
  drive.SetDriveEnables(false);
  EXPECT_EQ(bank.Port(2).OutputImage & 0x70, 0x00);
  EXPECT_EQ(regs.WritesTo(0x278).back(), 0x00);
}

}  // namespace
}  // namespace moltrane
