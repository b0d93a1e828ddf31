/*
 * Checks the machine configuration before and while it is filled in: its initial values, the names
 * of I/O lines and jog keys, and the helpers that turn settings into port numbers, bit masks and
 * axis numbers. Masks are derived data: a line's pin or enable flag can change without its mask
 * following until DeriveLineMask is called. Axes, lines and phases are numbered from 1, while the
 * arrays beneath them start at 0. The last test covers conversion between program units and the
 * machine's own.
 */
#include "config/machine_config.h"

#include <gtest/gtest.h>

#include "config/modal_state.h"

namespace moltrane {
namespace {

TEST(MachineConfig, StartsWithTheInitialValues) {
  MachineConfig config;
  EXPECT_EQ(config.General.NumberOfAxes, 0);
  EXPECT_FALSE(config.Valid());
  EXPECT_EQ(config.General.IniDescription, "Rel-4 INI file");
  EXPECT_EQ(config.General.machine_type, MachineType::LatheR);
  EXPECT_EQ(config.General.ListExt, ".cnc");
  EXPECT_EQ(config.General.PointFilename, "points.dat");
  EXPECT_EQ(config.General.Home_Feed, 10);
  EXPECT_EQ(config.Axis(1).Designator, "?");
  EXPECT_EQ(config.Axis(8).Phases, 16);
  EXPECT_EQ(config.Axis(3).HomeDirection, -1);
  EXPECT_EQ(config.Axis(3).Acceleration, 100);
  for (int n = 1; n <= kIoLineCount; ++n) {
    // The starting pins match the direction of the line: pin 2 has an output mask only and pin 10
    // an input mask only.
    const IoLine& line = config.Line(n);
    EXPECT_FALSE(line.Enabled);
    EXPECT_EQ(line.Pin, io::IsOutput(n) ? 2 : 10) << n;
    EXPECT_EQ(line.PortIndex, 1);
    EXPECT_TRUE(line.ActiveHigh);
    EXPECT_EQ(line.PinMask, 0);
  }
  // Each jog key starts mapped to its own code, so an untouched table changes nothing.
  for (int code = 0; code < kJogKeyCount; ++code) {
    EXPECT_EQ(config.JogKeys.Entry[static_cast<std::size_t>(code)].MappedCode, code);
  }
  EXPECT_EQ(config.Jog.Imperial.Element[0], 0);
  EXPECT_EQ(config.Jog.Metric.AxisIndex[7], 1);
}

TEST(MachineConfig, LineLabelsSectionsAndKeyNames) {
  struct Case { int line; const char* label; const char* section; };
  const Case cases[] = {
      {1, "Spindle Power (Out)", "SPINDLE_ON_(OUTPUT)"},
      {9, "Clamp selector, bit 0 (LSB Out)", "CLAMP_SELECT_BIT0_(OUTPUT)"},
      {17, "Collet close solenoid (Out)", "COLLET_CLOSE_(OUTPUT)"},
      {18, "Emergency Stop (In)", "PANIC_STOP_(INPUT)"},
      {32, "Clamp sense closed (In)", "CLAMP_SENSE_CLOSED_(INPUT)"},
      {33, "Home Switch 1 (In)", "HomeSwitch1"},
      {40, "Home Switch 8 (In)", "HomeSwitch8"},
  };
  MachineConfig config;
  for (const Case& c : cases) {
    EXPECT_EQ(config.Line(c.line).Label, c.label);
    EXPECT_EQ(config.Line(c.line).SectionName, c.section);
  }
  EXPECT_EQ(JogKeyName(0), "");
  EXPECT_EQ(JogKeyName(1), "kyEsc");
  EXPECT_EQ(JogKeyName(11), "ky0");
  EXPECT_EQ(JogKeyName(27), "kyRbracket");
  EXPECT_EQ(JogKeyName(57), "kySpaceBar");
  EXPECT_EQ(JogKeyName(68), "kyF10");
  EXPECT_EQ(JogKeyName(83), "kyDel");
  EXPECT_EQ(JogKeyName(84), "");
  EXPECT_EQ(JogKeyName(127), "");
}

// The address is searched for inside the text, so a prefix such as "$" or "0x" does no harm.
// "$3BC378" matches ports 1 and 3 and gives 3, and "278378" matches 1 and 2 and gives 2: the
// higher port wins, not the later text.
TEST(MachineConfig, PortAddressTextIsCaseSensitiveAndTheLastMatchWins) {
  struct Case { const char* text; int port; };
  const Case cases[] = {
      {"$378", 1}, {"888", 1}, {"0x378", 1}, {"$278", 2}, {"632", 2}, {"$3BC", 3},
      {"956", 3},  {"0x3bc", 0}, {"", 0}, {"$3BC378", 3}, {"889", 0}, {"278378", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(PortIndexFromText(c.text), c.port) << c.text;
  EXPECT_EQ(PortAddressText(1), "$378");
  EXPECT_EQ(PortAddressText(2), "$278");
  EXPECT_EQ(PortAddressText(3), "$3BC");
}

// The same pin has a different bit in each map: pin 1 is 256 as an output and 32 as an input. A
// zero mask means the pin cannot serve in that direction, or does not exist, as with 0 and 18.
TEST(MachineConfig, PinMasksOfBothBitMaps) {
  struct Case { int pin; std::uint16_t out; std::uint16_t in; };
  const Case cases[] = {
      {1, 256, 32}, {2, 1, 0},    {9, 128, 0}, {10, 0, 8},     {11, 0, 16},  {12, 0, 4},
      {13, 0, 2},   {14, 512, 64}, {15, 0, 1}, {16, 1024, 128}, {17, 2048, 256}, {18, 0, 0},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutputPinMask(c.pin), c.out) << c.pin;
    EXPECT_EQ(InputPinMask(c.pin), c.in) << c.pin;
  }
}

// The first character of a pattern is bit 0. For "1x0" the on mask is 0x001; the keep mask clears
// bits 0 and 2, which are driven, and leaves bit 1 and the nine missing places set, giving 0xFFA.
TEST(MachineConfig, ShortPhasePatternLeavesTheRestUndriven) {
  AxisConfig axis;
  SetPhasePattern(axis, 1, "1x0");
  EXPECT_EQ(axis.PhaseOnMask[0], 0x001);
  EXPECT_EQ(axis.PhaseKeepMask[0], 0xFFA);
  EXPECT_EQ(PhasePatternText(axis, 1), "1X0XXXXXXXXX");
  SetPhasePattern(axis, 2, "xxxxxxxxxxxx");
  EXPECT_EQ(PhasePatternText(axis, 2), "XXXXXXXXXXXX");
  // Phase 16 is stored at index 15. Its first and last characters set bits 0 and 11, which is
  // 0x801, and with no x in the pattern nothing is kept.
  SetPhasePattern(axis, 16, "100000000001");
  EXPECT_EQ(axis.PhaseOnMask[15], 0x801);
  EXPECT_EQ(axis.PhaseKeepMask[15], 0);
}

TEST(MachineConfig, DisabledLineHasNoMask) {
  MachineConfig config;
  IoLine& line = config.Line(io::kTouchProbe);
  line.Pin = 15;
  // The pin is valid for an input, but the line is still disabled, so the derived mask is 0 until
  // the flag is set and the mask derived again.
  DeriveLineMask(line, io::kTouchProbe);
  EXPECT_EQ(line.PinMask, 0);
  line.Enabled = true;
  DeriveLineMask(line, io::kTouchProbe);
  EXPECT_EQ(line.PinMask, 1);
  IoLine& out = config.Line(io::kSpindleOn);
  out.Enabled = true;
  out.Pin = 15;  // an input-only pin cannot drive an output
  DeriveLineMask(out, io::kSpindleOn);
  EXPECT_EQ(out.PinMask, 0);
}

TEST(MachineConfig, AxisLookupByLetterTakesTheFirstIgnoringCase) {
  MachineConfig config;
  SetAxisCount(config, 3);
  config.Axis(1).Designator = "X";
  config.Axis(2).Designator = "z";
  config.Axis(3).Designator = "Z";
  EXPECT_EQ(config.AxisByLetter('x'), 1);
  EXPECT_EQ(config.AxisByLetter('Z'), 2);
  EXPECT_EQ(config.AxisByLetter('Y'), 0);
  config.Axis(4).Designator = "Y";  // beyond the axis count
  EXPECT_EQ(config.AxisByLetter('Y'), 0);
}

// Only axes within the new count are filled in: axis 2 gets its question mark, while axis 5 lies
// beyond 3 and stays empty.
TEST(MachineConfig, AxisCountGivesEmptyDesignatorsAQuestionMark) {
  MachineConfig config;
  config.Axis(2).Designator = "";
  config.Axis(5).Designator = "";
  SetAxisCount(config, 3);
  EXPECT_EQ(config.Axis(2).Designator, "?");
  EXPECT_EQ(config.Axis(5).Designator, "");
}

// The second argument tells whether the program works in inches, the third whether the machine
// does. A program value of 25.4 mm is 1 on an inch machine, and equal units leave the number
// alone.
TEST(UnitConversion, ProgramAndNativeUnits) {
  EXPECT_DOUBLE_EQ(ToNativeUnits(25.4, false, true), 1.0);
  EXPECT_DOUBLE_EQ(ToNativeUnits(1.0, true, false), 25.4);
  EXPECT_DOUBLE_EQ(ToNativeUnits(3.0, true, true), 3.0);
  EXPECT_DOUBLE_EQ(ToProgramUnits(1.0, false, true), 25.4);
  EXPECT_DOUBLE_EQ(ToProgramUnits(25.4, true, false), 1.0);
  EXPECT_DOUBLE_EQ(FromUnits(2.54, false, true), 0.1);
  MachineConfig config;
  config.General.ConfiguredAsImperial = false;
  EXPECT_FALSE(ModalState::Initial(config).WorkInImperialSystem);
}

}  // namespace
}  // namespace moltrane
