/*
 * Moves axis and I/O line settings between the configuration file and their records. Loading turns
 * pin numbers into bit masks and port texts into port indexes, and stops at the first value it
 * refuses, with the reason in ProblemText. Saving goes the other way and finds the pin number from
 * the mask, so the mask and not the stored pin decides what is written. Keys that do not apply to
 * the kind of axis, or to a disabled line, are left out.
 */
#include "config/config_axes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "config/ini_value.h"

namespace moltrane {

namespace {

// Compared with the absolute value, so a negative backlash is written as well.
constexpr double kBacklashWritten = 0.000001;
constexpr std::uint16_t kDefaultPort = 1;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A value the axis cannot run with ends the load: a step of zero length makes every move
// endless, a top speed or an acceleration of zero makes it take forever. A missing key takes
// the default; a key whose value is not a number above zero ("0", "-1", "abc", "nan", "") is
// refused instead of silently taking the default.
bool ReadPositiveReal(const IniFile& ini, const std::string& section, const char* key, double fallback,
                      double& value, ProblemText& problem) {
  if (!ini.HasKey(key, section)) {
    value = fallback;
    return true;
  }
  const std::optional<double> read = ParseIniReal(ini.ReadString(key, section, ""));
  // Written as a negated "greater than" because every comparison with NaN is false: a test for "<=
  // 0" would let NaN through.
  if (!read || !(*read > 0)) {
    problem.Set(section + " " + key + " set to invalid value");
    return false;
  }
  value = *read;
  return true;
}

}  // namespace

std::string AxisSectionName(int number) { return "AXIS" + std::to_string(number); }

// Tries the pins in turn and returns the first whose mask matches. The test against 0 is needed
// because OutputPinMask gives 0 for a pin it does not accept, so a zero mask would otherwise match
// such a pin.
int OutputPinOfMask(std::uint16_t mask) {
  for (int pin = 1; pin <= 17; ++pin) {
    if (mask != 0 && OutputPinMask(pin) == mask) return pin;
  }
  return 0;
}

// The same search over the input masks. A mask has to go to the function of its own direction, as
// SaveIoLine does.
int InputPinOfMask(std::uint16_t mask) {
  for (int pin = 1; pin <= 17; ++pin) {
    if (mask != 0 && InputPinMask(pin) == mask) return pin;
  }
  return 0;
}

// Fields are stored as they are read, so a false return leaves the axis partly loaded: those
// before the refused key are new, those after it are old.
bool LoadAxis(const IniFile& ini, int number, AxisConfig& axis, ProblemText& problem) {
  const std::string section = AxisSectionName(number);
  // An empty designator would leave the axis without a name on screen and in programs: it keeps
  // the "?" that marks an axis still to be named.
  const std::string designator = ini.ReadString("Designator", section, axis.Designator);
  // Only the first character is kept: "Xaxis" becomes "X".
  axis.Designator = designator.empty() ? "?" : designator.substr(0, 1);
  if (!ReadPositiveReal(ini, section, "StepIncrement", 0.001, axis.StepIncrement, problem)) return false;
  axis.IsLinear = ini.ReadBool("IsLinear", section, true);
  axis.IsStepDir = ini.ReadBool("IsStep/Dir", section, true);
  if (!axis.IsStepDir) {
    // The phase cycle has 1..16 patterns; a count outside is held to the nearest end.
    const std::int32_t phases = ini.ReadInteger("Phases", section, 1);
    axis.Phases = static_cast<std::uint8_t>(std::clamp(phases, 1, kPhaseCount));
    for (int phase = 1; phase <= kPhaseCount; ++phase) {
      // A phase without a key takes the pattern of twelve x. All kPhaseCount patterns are read,
      // even those above Phases.
      SetPhasePattern(axis, phase,
                      ini.ReadString("Phase" + std::to_string(phase), section, "xxxxxxxxxxxx"));
    }
    // The current phase is not read from the file. It survives a reload while it still fits: phase
    // 7 goes back to 1 when Phases is now 4, but phase 3 stays.
    if (axis.CurrentPhase < 1 || axis.CurrentPhase > axis.Phases) axis.CurrentPhase = 1;
  }
  const std::string port = ini.ReadString("PortAddress", section, "$378");
  const int port_index = PortIndexFromText(port);
  // Index 0 means the text names no known port; the check applies to both kinds of axis.
  if (port_index == 0) {
    problem.Set(std::string(section) + " set to unrecognized Port address: " + port);
    return false;
  }
  axis.PortIndex = port_index;
  const std::int32_t step_pin = ini.ReadInteger("StepPin", section, 2);
  axis.StepPin = static_cast<std::uint8_t>(step_pin);
  // Taken from the number as read and not from the 8-bit copy above, in which 258 would have
  // become 2.
  axis.StepMask = OutputPinMask(step_pin);
  // Only a step/direction axis is refused for its pin. A phase axis loads with a zero mask here,
  // and SaveAxis writes no pins for it.
  if (axis.IsStepDir && axis.StepMask == 0) {
    problem.Set(section + " step pin set to invalid value ");
    return false;
  }
  axis.IsActiveLow = ini.ReadBool("IsActiveLow", section, false);
  axis.Pulsewidth = static_cast<std::int16_t>(ini.ReadInteger("Pulsewidth", section, 5));
  const std::int32_t dir_pin = ini.ReadInteger("DirPin", section, 2);
  axis.DirPin = static_cast<std::uint8_t>(dir_pin);
  axis.DirMask = OutputPinMask(dir_pin);
  if (axis.IsStepDir && axis.DirMask == 0) {
    problem.Set(section + " direction pin set to invalid value ");
    return false;
  }
  axis.LowIsPositive = ini.ReadBool("LowIsPositive", section, false);
  if (!ReadPositiveReal(ini, section, "Acceleration", 2500, axis.Acceleration, problem)) return false;
  axis.StartSpeed = ini.ReadReal("StartSpeed", section, 500);
  if (!ReadPositiveReal(ini, section, "MaxSpeed", 5500, axis.MaxSpeed, problem)) return false;
  axis.Backlash = ini.ReadReal("Backlash", section, 0);
  axis.Fast_Jog = ini.ReadReal("Fast_Jog", section, 500);
  axis.Slow_Jog = ini.ReadReal("Slow_Jog", section, 50);
  axis.HomePosition = ini.ReadReal("HomePosition", section, 0);
  // Kept as a sign, 1 or -1; saving turns it back into a truth value by testing for above zero.
  axis.HomeDirection = ini.ReadBool("HomeInPositiveDir", section, true) ? 1 : -1;
  axis.InvertJogKeys = ini.ReadBool("InvertJogKeys", section, false);
  return true;
}

// Writes the phase keys or the step and direction keys, never both, according to IsStepDir.
void SaveAxis(IniFile& ini, int number, const AxisConfig& axis, bool home_switch_enabled) {
  const std::string section = AxisSectionName(number);
  ini.WriteString("Designator", section, axis.Designator);
  ini.WriteReal("StepIncrement", section, axis.StepIncrement);
  ini.WriteString("IsLinear", section, TrueFalse(axis.IsLinear));
  ini.WriteString("IsStep/Dir", section, TrueFalse(axis.IsStepDir));
  if (!axis.IsStepDir) {
    ini.WriteInteger("Phases", section, axis.Phases);
    for (int phase = 1; phase <= kPhaseCount; ++phase) {
      ini.WriteString("Phase" + std::to_string(phase), section, PhasePatternText(axis, phase));
    }
  }
  // An index outside 1..3 has no address to write, so the key is left out.
  if (axis.PortIndex >= 1 && axis.PortIndex <= 3) {
    ini.WriteString("PortAddress", section, PortAddressText(axis.PortIndex));
  }
  if (axis.IsStepDir) {
    ini.WriteInteger("StepPin", section, OutputPinOfMask(axis.StepMask));
    ini.WriteString("IsActiveLow", section, TrueFalse(axis.IsActiveLow));
    ini.WriteInteger("Pulsewidth", section, axis.Pulsewidth);
    ini.WriteInteger("DirPin", section, OutputPinOfMask(axis.DirMask));
    ini.WriteString("LowIsPositive", section, TrueFalse(axis.LowIsPositive));
  }
  ini.WriteReal("Acceleration", section, axis.Acceleration);
  ini.WriteReal("StartSpeed", section, axis.StartSpeed);
  ini.WriteReal("MaxSpeed", section, axis.MaxSpeed);
  ini.WriteReal("Fast_Jog", section, axis.Fast_Jog);
  ini.WriteReal("Slow_Jog", section, axis.Slow_Jog);
  // Without a home switch, neither home key is written by this save.
  if (home_switch_enabled) {
    ini.WriteReal("HomePosition", section, axis.HomePosition);
    ini.WriteString("HomeInPositiveDir", section, axis.HomeDirection > 0 ? "True" : "false");
  }
  // A backlash of one millionth or less is not written; LoadAxis reads a missing key as 0.
  if (std::fabs(axis.Backlash) > kBacklashWritten) {
    ini.WriteReal("Backlash", section, axis.Backlash);
  }
  ini.WriteBool("InvertJogKeys", section, axis.InvertJogKeys);
}

bool LoadIoLine(const IniFile& ini, int number, IoLine& line, ProblemText& problem) {
  const std::string_view section = line.SectionName;
  line.Enabled = ini.ReadBool("Enabled", section, false);
  // Returns before Pin and PortAddress are read, so a bad value in a disabled section cannot end
  // the load. The line gets fixed settings instead: pin 2 for an output, 10 for an input, and an
  // empty mask.
  if (!line.Enabled) {
    line.Pin = io::IsOutput(number) ? 2 : 10;
    line.PortIndex = kDefaultPort;
    line.ActiveHigh = true;
    line.PinMask = 0;
    return true;
  }
  const std::int32_t pin = ini.ReadInteger("Pin", section, 1);
  line.Pin = static_cast<std::uint8_t>(pin);
  // The direction chooses the table, so a pin is checked against the pins usable for that
  // direction.
  line.PinMask = io::IsOutput(number) ? OutputPinMask(pin) : InputPinMask(pin);
  if (line.PinMask == 0) {
    problem.Set(std::string(line.Label) + " pin set to invalid value.");
    return false;
  }
  const std::string port = ini.ReadString("PortAddress", section, "$378");
  const int port_index = PortIndexFromText(port);
  if (port_index == 0) {
    problem.Set(std::string(section) + " set to unrecognized Port address: " + port);
    return false;
  }
  line.PortIndex = port_index;
  // Without this key an enabled line is active low, whereas a disabled one is set to active high
  // above.
  line.ActiveHigh = ini.ReadBool("ActiveHigh", section, false);
  return true;
}

void SaveIoLine(IniFile& ini, int number, const IoLine& line) {
  // LoadIoLine takes a missing Enabled key as false, so a line without a section reads back as
  // disabled.
  if (!line.Enabled) return;
  const std::string_view section = line.SectionName;
  ini.WriteString("Enabled", section, "True");
  ini.WriteInteger("Pin", section,
                   io::IsOutput(number) ? OutputPinOfMask(line.PinMask)
                                        : InputPinOfMask(line.PinMask));
  ini.WriteString("PortAddress", section, PortAddressText(line.PortIndex));
  ini.WriteBool("ActiveHigh", section, line.ActiveHigh);
}

}  // namespace moltrane
