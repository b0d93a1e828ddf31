#include "motion/port_bank.h"

#include <gtest/gtest.h>

#include "motion/recording_registers.h"

namespace moltrane {
namespace {

using testing::RecordingRegisters;

class PortBankTest : public ::testing::Test {
 protected:
  PortBankTest() { config.General.NumberOfAxes = 0; }

  void Line(int number, int port, int pin, bool active_high = true) {
    IoLine& line = config.Line(number);
    line.Enabled = true;
    line.PortIndex = port;
    line.Pin = static_cast<std::uint8_t>(pin);
    line.ActiveHigh = active_high;
    DeriveLineMask(line, number);
  }
  void StepDirAxis(int n, int port, int step_pin, int dir_pin) {
    config.General.NumberOfAxes = static_cast<std::int16_t>(std::max<int>(n, config.AxisCount()));
    AxisConfig& axis = config.Axis(n);
    axis.IsStepDir = true;
    axis.PortIndex = port;
    axis.StepPin = static_cast<std::uint8_t>(step_pin);
    axis.DirPin = static_cast<std::uint8_t>(dir_pin);
    DeriveAxisMasks(axis);
  }

  MachineConfig config;
  RunState run;
  RecordingRegisters regs;
  PortBank bank{config, run, regs};
};

TEST(PortBytes, ImageToRegisterBytesAndBack) {
  // 0x0F00: every data pin low, all four control pins high.
  EXPECT_EQ(DataByte(0x0F00), 0x00);
  EXPECT_EQ(ControlByte(0x0F00), 0x04);
  // Pin 1 high (image bit 8) is C0 = 0; interrupt enable and direction bits never set.
  EXPECT_EQ(ControlByte(0x0100) & 0x01, 0x00);
  EXPECT_EQ(ControlByte(0xFF00) & 0x30, 0x00);
  EXPECT_EQ(ControlByte(0x0000), 0x0B);

  // Status 0xF8 (S3..S7 all 1): pin 11 high reads S7 = 0, so bit 4 of the raw word is 0.
  const std::uint16_t all_high_status = RawInputWord(0x78, 0x04);  // S7 bit 0: pin 11 high
  EXPECT_EQ(all_high_status & 0x10, 0x00);
  EXPECT_EQ(all_high_status & 0x0F, 0x0F);  // pins 15, 13, 12, 10 high read 1
  // Control read 0x04 (C0, C1, C3 = 0, C2 = 1) is pins 1, 14, 16, 17 high: bits 5-8 read 1.
  EXPECT_EQ(all_high_status & 0x1E0, 0x1E0);
}

TEST(PortPins, ConversionsBothWays) {
  struct Case {
    int pin;
    std::uint16_t output_bit;
    std::uint16_t input_bit;
  };
  const Case cases[] = {{1, 256, 32},  {2, 1, 0},     {9, 128, 0},  {10, 0, 8},  {11, 0, 16},
                        {12, 0, 4},    {13, 0, 2},    {14, 512, 64}, {15, 0, 1},  {16, 1024, 128},
                        {17, 2048, 256}, {18, 0, 0},  {25, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(OutputPinMask(c.pin), c.output_bit) << c.pin;
    EXPECT_EQ(InputPinMask(c.pin), c.input_bit) << c.pin;
    if (c.output_bit != 0) {
      EXPECT_EQ(OutputBitPin(c.output_bit), c.pin);
    }
    if (c.input_bit != 0) {
      EXPECT_EQ(InputBitPin(c.input_bit), c.pin);
    }
  }
  EXPECT_EQ(OutputBitPin(0), 0);
  EXPECT_EQ(OutputBitPin(3), 0);  // two bits
  EXPECT_EQ(InputBitPin(0x200), 0);
}

TEST_F(PortBankTest, InitWithNothingConfiguredWritesDataOnlyAndResetsTheExtendedControl) {
  regs.values[0x77A] = 0xF5;
  regs.values[0x67A] = 0x34;
  bank.InitPorts();
  EXPECT_EQ(regs.WritesTo(0x77A), (std::vector<std::uint8_t>{0x15}));
  EXPECT_EQ(regs.WritesTo(0x67A), (std::vector<std::uint8_t>{0x14}));
  for (std::uint16_t base : {0x378, 0x278, 0x3BC}) {
    EXPECT_EQ(regs.WritesTo(base), (std::vector<std::uint8_t>{0x00})) << base;
    EXPECT_TRUE(regs.WritesTo(base + 2).empty()) << "control of " << base << " written";
  }
  EXPECT_EQ(bank.Port(1).OutputImage, 0x0F00);
}

TEST_F(PortBankTest, PortWithoutControlPinsNeverHasItsControlRegisterWritten) {
  Line(io::kSpindleOn, 1, 2);
  Line(io::kCoolantA, 2, 17);  // port 2 uses a control pin
  bank.InitPorts();
  bank.SetLine(io::kSpindleOn, true);
  bank.WriteOutputs();
  EXPECT_TRUE(regs.WritesTo(0x37A).empty());
  EXPECT_FALSE(regs.WritesTo(0x27A).empty());
  EXPECT_TRUE(bank.Port(2).ControlOutput);
}

TEST_F(PortBankTest, SetLineFollowsTheActiveLevelAndWritesAtOnce) {
  Line(3, 1, 17, /*active_high=*/false);  // coolant A on pin 17, active low
  bank.InitPorts();
  EXPECT_EQ(bank.Port(1).OutputImage & 0x0800, 0x0800);  // idle: high
  regs.writes.clear();
  bank.SetLine(3, true);
  EXPECT_EQ(bank.Port(1).OutputImage & 0x0800, 0x0000);  // on: pin low
  // Pin 17 low: C3 = 1 (inverted line); pins 1, 14, 16 stay high.
  EXPECT_EQ(regs.writes, (std::vector<testing::RegisterWrite>{{0x378, 0x00}, {0x37A, 0x0C}}));
  EXPECT_FALSE(bank.Port(1).PortDirty);
}

TEST_F(PortBankTest, SetLineDoesNothingDuringDryVerificationOrForInputsOrDisabledLines) {
  Line(io::kSpindleOn, 1, 2);
  bank.InitPorts();
  regs.writes.clear();
  run.mode = RunMode::DryVerify;
  bank.SetLine(io::kSpindleOn, true);
  run.mode = RunMode::Running;
  bank.SetLine(io::kCoolantB, true);       // disabled
  bank.SetLine(io::kEmergencyStop, true);  // an input
  EXPECT_TRUE(regs.writes.empty());
  EXPECT_EQ(bank.Port(1).OutputImage & 0x01, 0);
}

TEST_F(PortBankTest, TwoLinesOnOnePinAreRecordedAndBothAct) {
  Line(io::kCoolantA, 1, 5);
  Line(io::kCoolantB, 1, 5);
  bank.InitPorts();
  EXPECT_LT(bank.Port(1).PinUse[5], 0);
  EXPECT_EQ(bank.Port(1).PinUse[5], -2);
  bank.SetLine(io::kCoolantA, true);
  EXPECT_EQ(bank.Port(1).OutputImage & 0x08, 0x08);
  bank.SetLine(io::kCoolantB, false);
  EXPECT_EQ(bank.Port(1).OutputImage & 0x08, 0x00);
}

TEST_F(PortBankTest, InitPortsBuildsMasksIdleLevelsAndDriveEnables) {
  StepDirAxis(1, 1, 2, 3);
  config.Axis(1).IsActiveLow = true;   // step idles high
  config.Axis(1).LowIsPositive = true;  // negative motion is high
  Line(io::kDriveEnable1, 1, 9);
  Line(io::kEmergencyStop, 1, 10, /*active_high=*/false);
  Line(io::kLimit1, 1, 11);
  Line(io::kHomeSwitch1, 1, 12);
  Line(io::kTouchProbe, 2, 13);
  Line(40, 1, 15);  // home switch of axis 8: not configured, so no home mask
  bank.InitPorts();
  const PortState& p1 = bank.Port(1);
  EXPECT_EQ(p1.OutputImage, 0x0F00 | 0x01 | 0x02 | 0x80);  // step, dir, drive enable on
  EXPECT_EQ(p1.PinUse[2], 2);
  EXPECT_EQ(p1.PinUse[10], 1);
  EXPECT_EQ(p1.InputMask, 8 | 16 | 4 | 1);
  EXPECT_EQ(p1.InvertMask, 8);
  EXPECT_EQ(p1.EStopMask, 8);
  EXPECT_EQ(p1.LimitStopMask, 16);
  EXPECT_EQ(p1.HomeStopMask, 4);
  EXPECT_TRUE(bank.Port(2).InputPortUsed);
  EXPECT_FALSE(bank.Port(3).InputPortUsed);
  EXPECT_FALSE(p1.ControlOutput);
  // The first data write already carries the complete idle image; the drive enable follows.
  EXPECT_EQ(regs.WritesTo(0x378), (std::vector<std::uint8_t>{0x03, 0x83}));
}

TEST_F(PortBankTest, ReadInputsNormalisesAndLineActiveReadsTheWords) {
  Line(io::kEmergencyStop, 1, 10, /*active_high=*/false);
  Line(io::kLimit1, 1, 11);
  Line(io::kTouchProbe, 2, 1);  // control pin input
  bank.InitPorts();
  EXPECT_TRUE(bank.Port(2).ControlOutput);  // released high by a written control register
  // Port 1: pin 10 low (S6 = 0): the active-low stop is active; pin 11 high (S7 = 0).
  regs.values[0x379] = 0x00;
  regs.values[0x37A] = 0x04;
  // Port 2: pin 1 pulled low: C0 reads 1.
  regs.values[0x279] = 0x78;
  regs.values[0x27A] = 0x05;
  bank.ReadInputs();
  EXPECT_TRUE(bank.LineActive(io::kEmergencyStop));
  EXPECT_FALSE(bank.LineActive(io::kLimit1));
  EXPECT_FALSE(bank.LineActive(io::kTouchProbe));
  EXPECT_FALSE(bank.LineActive(io::kPlcIn));  // disabled
  regs.values[0x379] = 0xC0;  // pin 10 high, pin 11 low... S7 = 1 means pin 11 low
  regs.values[0x27A] = 0x04;
  bank.ReadInputs();
  EXPECT_FALSE(bank.LineActive(io::kEmergencyStop));
  EXPECT_TRUE(bank.LineActive(io::kLimit1));  // S7 taken as read
  EXPECT_TRUE(bank.LineActive(io::kTouchProbe));
  bank.Port(1).ActiveStopMask = bank.Port(1).LimitStopMask;
  EXPECT_TRUE(bank.StopInputActive());
}

// The one-line read of a dry run sees the line as the full read does, from its register alone,
// on every input pin of either register and either active level.
TEST_F(PortBankTest, ReadLineActiveReadsOnlyTheLinesRegisterAndAgreesWithTheFullRead) {
  const int pins[] = {10, 11, 12, 13, 15, 1, 14, 16, 17};
  const std::uint8_t register_values[] = {0x00, 0x04, 0x0F, 0x5A, 0xA5, 0xC0, 0xFF};
  for (const int port : {1, 2, 3}) {
    for (const int pin : pins) {
      for (const bool active_high : {true, false}) {
        config = MachineConfig{};
        config.General.NumberOfAxes = 0;
        Line(io::kEmergencyStop, port, pin, active_high);
        bank.InitPorts();
        const std::uint16_t base = port == 1 ? 0x378 : port == 2 ? 0x278 : 0x3BC;
        const bool on_status = pin != 1 && pin != 14 && pin != 16 && pin != 17;
        for (const std::uint8_t value : register_values) {
          regs.values[static_cast<std::uint16_t>(base + 1)] = value;
          regs.values[static_cast<std::uint16_t>(base + 2)] = static_cast<std::uint8_t>(~value);
          bank.ReadInputs();
          const bool full = bank.LineActive(io::kEmergencyStop);
          const std::uint16_t word = bank.Port(port).InputWord;
          bank.Port(port).InputWord = static_cast<std::uint16_t>(~word);  // stale words must not count
          regs.reads.clear();
          EXPECT_EQ(bank.ReadLineActive(io::kEmergencyStop), full) << port << " " << pin << " " << +value;
          EXPECT_EQ(regs.reads, std::vector<std::uint16_t>{static_cast<std::uint16_t>(base + (on_status ? 1 : 2))})
              << port << " " << pin;
          EXPECT_EQ(bank.LineActive(io::kEmergencyStop), full);
        }
      }
    }
  }
}

// The line's port and pin may be changed after the ports were set up: the one-line read follows
// the line as it is configured now, reads the register of its new pin and agrees with the full
// read. A line moved to a port no input uses, or to no port, reads no register.
TEST_F(PortBankTest, ReadLineActiveFollowsALineMovedAfterThePortsWereSetUp) {
  struct Case {
    int port, pin;
    bool active_high;
    std::uint16_t register_read;  // 0: none
  };
  const Case cases[] = {
      {1, 10, true, 0x379},  {1, 10, false, 0x379}, {1, 11, true, 0x379}, {1, 15, false, 0x379},
      {1, 12, false, 0x379}, {1, 16, true, 0x37A},  {1, 1, false, 0x37A}, {2, 13, true, 0x279},
      {2, 13, false, 0x279}, {2, 14, true, 0x27A},  {3, 13, false, 0},    {0, 10, true, 0},
      {4, 10, true, 0},      {1, 12, true, 0x379},
  };
  Line(io::kEmergencyStop, 1, 12);
  Line(io::kLimit1, 2, 13);  // port 2 has an input
  bank.InitPorts();
  for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x5A}}) {
    for (const std::uint16_t address : {0x379, 0x37A, 0x279, 0x27A, 0x3BD, 0x3BE}) regs.values[address] = value;
    for (const Case& c : cases) {
      Line(io::kEmergencyStop, c.port, c.pin, c.active_high);
      regs.reads.clear();
      const bool one_line = bank.ReadLineActive(io::kEmergencyStop);
      const std::vector<std::uint16_t> expected =
          c.register_read != 0 ? std::vector<std::uint16_t>{c.register_read} : std::vector<std::uint16_t>{};
      EXPECT_EQ(regs.reads, expected) << c.port << " " << c.pin;
      bank.ReadInputs();
      EXPECT_EQ(one_line, bank.LineActive(io::kEmergencyStop)) << c.port << " " << c.pin << " " << +value;
    }
  }
}

TEST_F(PortBankTest, PortMonitorSettings) {
  bank.ForceFullIo = true;
  bank.ControlMode = ControlRegisterMode::Output;
  bank.InitPorts();
  for (int p = 1; p <= 3; ++p) {
    EXPECT_TRUE(bank.Port(p).ControlOutput);
    EXPECT_EQ(bank.Port(p).OutputImage & 0x0F00, 0);
    EXPECT_EQ(bank.Port(p).PinUse[14], 2);
  }
  EXPECT_EQ(regs.WritesTo(0x3BE), (std::vector<std::uint8_t>{0x0B}));
  bank.PortMonitorLockout = true;
  regs.writes.clear();
  bank.InitPorts();
  EXPECT_TRUE(regs.WritesTo(0x37A).empty());
}

TEST_F(PortBankTest, HookAfterPortInitRunsBeforeTheWrite) {
  bank.HookAfterPortInit.push_back([](PortBank& b) {
    b.ClaimPin(3, 14, 2);
    b.Port(3).ControlOutput = true;
  });
  bank.InitPorts();
  EXPECT_EQ(bank.Port(3).PinUse[14], 2);
  EXPECT_EQ(regs.WritesTo(0x3BE), (std::vector<std::uint8_t>{0x04}));
}

}  // namespace
}  // namespace moltrane
