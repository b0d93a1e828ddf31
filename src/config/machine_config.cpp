/*
 * Supplies the fixed names of the I/O lines and jog keys, puts a MachineConfig into its initial
 * state, and converts settings between their text or pin form and the indexes and bit masks
 * derived from them. The masks are not kept in step automatically: after a pin, or a line's
 * Enabled, changes, the matching derive function has to be called again. Axes, I/O lines and
 * phases are numbered from 1 while their tables start at 0; key codes start at 0 and index their
 * table directly.
 */
#include "config/machine_config.h"

#include <cctype>

namespace moltrane {

namespace {

// Entry n - 1 belongs to line n, so the order here must match the line numbers and kSectionNames
// below. The table is built at program start, so no static initialiser in another source file
// should ask for a name.
const std::array<std::string, kIoLineCount> kLabels = [] {
  std::array<std::string, kIoLineCount> labels = {
      "Spindle Power (Out)",
      "Spindle Direction (Out)",
      "Coolant A (Out)",
      "Coolant B (Out)",
      "PLC Handshake Signal (Out)",
      "Drive Enable 1 (Out)",
      "Drive Enable 2 (Out)",
      "Drive Enable 3 (Out)",
      "Clamp selector, bit 0 (LSB Out)",
      "Clamp selector, bit 1 (Out)",
      "Clamp selector, bit 2 (Out)",
      "Clamp selector, bit 3 (Out)",
      "Clamp motor on signal (Out)",
      "Clamp direction closed (Out)",
      "Tool turret index (Out)",
      "Collet open solenoid (Out)",
      "Collet close solenoid (Out)",
      "Emergency Stop (In)",
      "Limit Switch 1 (In)",
      "Limit Switch 2 (In)",
      "Limit Switch 3 (In)",
      "PLC Handshake Sense (In)",
      "Spindle Index (In)",
      "Spindle Encoder A (In)",
      "Spindle Encoder B (In)",
      "Touch Probe (In)",
      "Jog Encoder A (In)",
      "Jog Encoder B (In)",
      "Block hold (In)",
      "Start Inhibit (In)",
      "Clamp sense opened (In)",
      "Clamp sense closed (In)",
  };
  for (int n = 1; n <= 8; ++n) labels[31 + n] = "Home Switch " + std::to_string(n) + " (In)";
  return labels;
}();

const std::array<std::string, kIoLineCount> kSectionNames = [] {
  std::array<std::string, kIoLineCount> names = {
      "SPINDLE_ON_(OUTPUT)",
      "SPINDLE_FWD_(OUTPUT)",
      "COOLANT_A_ON_(OUTPUT)",
      "COOLANT_B_ON_(OUTPUT)",
      "PLC_HANDSHAKE_ACTIVE_(OUTPUT)",
      "DRIVE_ENABLE_1_(OUTPUT)",
      "DRIVE_ENABLE_2_(OUTPUT)",
      "DRIVE_ENABLE_3_(OUTPUT)",
      "CLAMP_SELECT_BIT0_(OUTPUT)",
      "CLAMP_SELECT_BIT1_(OUTPUT)",
      "CLAMP_SELECT_BIT2_(OUTPUT)",
      "CLAMP_SELECT_BIT3_(OUTPUT)",
      "CLAMP_MOTOR_ON_(OUTPUT)",
      "CLAMP_DIRECT_CLOSED_(OUTPUT)",
      "TOOL_TURRET_INDEX_(OUTPUT)",
      "COLLET_OPEN_(OUTPUT)",
      "COLLET_CLOSE_(OUTPUT)",
      "PANIC_STOP_(INPUT)",
      "LIMIT_SWITCH_1_(INPUT)",
      "LIMIT_SWITCH_2_(INPUT)",
      "LIMIT_SWITCH_3_(INPUT)",
      "PLC_HANDSHAKE_ACTIVE_(INPUT)",
      "SPINDLE_INDEX_(INPUT)",
      "SPINDLE_ENCODER_A_(INPUT)",
      "SPINDLE_ENCODER_B_(INPUT)",
      "TOUCH_PROBE_(INPUT)",
      "JOG_ENCODER_CH_A_(INPUT)",
      "JOG_ENCODER_CH_B_(INPUT)",
      "BLOCK_HOLD_(INPUT)",
      "START_INHIBIT_(INPUT)",
      "CLAMP_SENSE_OPENED_(INPUT)",
      "CLAMP_SENSE_CLOSED_(INPUT)",
  };
  // Same places as the home switch labels, but these names carry no "_(INPUT)" ending.
  for (int n = 1; n <= 8; ++n) names[31 + n] = "HomeSwitch" + std::to_string(n);
  return names;
}();

// The position in the list is the key code: kyEsc is 1, kyF1 is 59 and kyDel is 83. Inserting or
// removing a name shifts the code of every key after it.
const std::array<std::string, kJogKeyCount> kKeyNames = [] {
  std::array<std::string, kJogKeyCount> names{};
  const char* const named[] = {
      "",           "kyEsc",       "ky1",         "ky2",          "ky3",        "ky4",
      "ky5",        "ky6",         "ky7",         "ky8",          "ky9",        "ky0",
      "kyMinus",    "kyPlus",      "kyBackSpc",   "kyTab",        "kyQ",        "kyW",
      "kyE",        "kyR",         "kyT",         "kyY",          "kyU",        "kyI",
      "kyO",        "kyP",         "kyLBracket",  "kyRbracket",   "kyReturn",   "kyCtrl",
      "kyA",        "kyS",         "kyD",         "kyF",          "kyG",        "kyH",
      "kyJ",        "kyK",         "kyL",         "kyColon",      "kyQuote",    "kyTilde",
      "kyLShift",   "kyBkSlash",   "kyZ",         "kyX",          "kyC",        "kyV",
      "kyB",        "kyN",         "kyM",         "kyComma",      "kyPeriod",   "kyFwdSlash",
      "kyRshift",   "kyAsterisk",  "kyAlt",       "kySpaceBar",   "kyCapsLock", "kyF1",
      "kyF2",       "kyF3",        "kyF4",        "kyF5",         "kyF6",       "kyF7",
      "kyF8",       "kyF9",        "kyF10",       "kyNumLock",    "kyScrollLock", "kyHome",
      "kyUpArrow",  "kyPgUp",      "kyGrayMinus", "kyLeftArrow",  "kyCalc5",    "kyRightArrow",
      "kyGrayPlus", "kyEnd",       "kyDownArrow", "kyPgDn",       "kyIns",      "kyDel",
  };
  std::size_t i = 0;
  // Copies without a bound check, so kJogKeyCount must not be less than the number of names; codes
  // beyond the list would keep an empty name.
  for (const char* name : named) names[i++] = name;
  return names;
}();

}  // namespace

// The number must be from 1 to kIoLineCount. It is not checked, and 0 would wrap to a huge index.
const std::string& IoLineLabel(int number) { return kLabels[static_cast<std::size_t>(number - 1)]; }
const std::string& IoLineSectionName(int number) {
  return kSectionNames[static_cast<std::size_t>(number - 1)];
}
const std::string& JogKeyName(int code) { return kKeyNames[static_cast<std::size_t>(code)]; }

void MachineConfig::ResetToInitial() {
  General = GeneralConfig{};
  Editor = EditorConfig{};
  Dialect = DialectConfig{};
  for (AxisConfig& axis : Axes) axis = AxisConfig{};
  for (int n = 1; n <= kIoLineCount; ++n) {
    IoLine& line = Line(n);
    line = IoLine{};
    // The defaults assigned just above would overwrite the pin and names, so these are set
    // afterwards. PinMask is left at its default here; DeriveLineMask works it out from Pin and
    // Enabled.
    line.Pin = io::IsOutput(n) ? 2 : 10;
    line.Label = IoLineLabel(n);
    line.SectionName = IoLineSectionName(n);
  }
  Jog = JogIncrements{};
  for (int code = 0; code < kJogKeyCount; ++code) {
    // Each key starts out mapped to its own code.
    JogKeys.Entry[static_cast<std::size_t>(code)] =
        JogKeyEntry{JogKeyName(code), static_cast<std::uint8_t>(code)};
  }
  ToolFilePath.clear();
  // Has to come last, as it takes its values from the General section and the tool file path reset
  // above.
  Working = WorkingPaths{General.ListDir, General.ListExt, General.ToolDir,
                         General.ToolExt, ToolFilePath,    General.PointFilename};
}

// Returns the number of the first axis in use with this letter in either case, or 0 when there is
// none.
int MachineConfig::AxisByLetter(char letter) const {
  const int wanted = std::toupper(static_cast<unsigned char>(letter));
  // Both limits are needed, since SetAxisCount stores the count as given, even above kMaxAxes.
  for (int n = 1; n <= General.NumberOfAxes && n <= kMaxAxes; ++n) {
    if (std::toupper(static_cast<unsigned char>(Axis(n).Letter())) == wanted) return n;
  }
  return 0;
}

// Accepts the three parallel port addresses as decimal or hexadecimal: 888 is $378, 632 is $278
// and 956 is $3BC. The decimal form must be the whole text, while the hexadecimal digits may stand
// anywhere in it, so "$378" and "0x378" both give 1. Other text gives 0.
int PortIndexFromText(const std::string& text) {
  int port = 0;
  if (text == "888" || text.find("378") != std::string::npos) port = 1;
  if (text == "632" || text.find("278") != std::string::npos) port = 2;
  if (text == "956" || text.find("3BC") != std::string::npos) port = 3;
  return port;
}

// Any index other than 2 or 3 gives "$378", so text that PortIndexFromText did not recognise
// (index 0) is written back as port 1.
std::string PortAddressText(int port_index) {
  return port_index == 2 ? "$278" : port_index == 3 ? "$3BC" : "$378";
}

// Packs the nine readable pins of a parallel port into one word: bits 0 to 4 are the status lines
// in register order, bits 5 to 8 the control lines. Any other pin gives 0, a mask that selects
// nothing.
std::uint16_t InputPinMask(int pin) {
  switch (pin) {
    case 15: return 1;
    case 13: return 2;
    case 12: return 4;
    case 10: return 8;
    case 11: return 16;
    case 1: return 32;
    case 14: return 64;
    case 16: return 128;
    case 17: return 256;
    default: return 0;
  }
}

// Character k of the pattern sets bit k, so the leftmost character is the lowest bit. "10x" sets
// bit 0 in the on mask, leaves bit 1 clear in both, and sets bit 2 and all later pattern bits in
// the keep mask, because a short pattern is padded with "x". A bit is never in both masks. The
// phase counts from 1 and is not checked.
void SetPhasePattern(AxisConfig& axis, int phase, const std::string& pattern) {
  std::uint16_t on = 0;
  std::uint16_t keep = 0;
  for (int bit = 0; bit < kPhasePatternLength; ++bit) {
    const char c = bit < static_cast<int>(pattern.size()) ? pattern[static_cast<std::size_t>(bit)]
                                                         : 'x';
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    if (c == '1') on |= mask;
    else if (c != '0') keep |= mask;
  }
  axis.PhaseOnMask[static_cast<std::size_t>(phase - 1)] = on;
  axis.PhaseKeepMask[static_cast<std::size_t>(phase - 1)] = keep;
}

// Rebuilds the pattern at full length, so "10x" comes back with its padding, and whatever was
// neither "0" nor "1" comes back as "X".
std::string PhasePatternText(const AxisConfig& axis, int phase) {
  std::string text;
  const std::uint16_t on = axis.PhaseOnMask[static_cast<std::size_t>(phase - 1)];
  const std::uint16_t keep = axis.PhaseKeepMask[static_cast<std::size_t>(phase - 1)];
  for (int bit = 0; bit < kPhasePatternLength; ++bit) {
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    text += (keep & mask) ? 'X' : (on & mask) ? '1' : '0';
  }
  return text;
}

void DeriveAxisMasks(AxisConfig& axis) {
  axis.StepMask = OutputPinMask(axis.StepPin);
  axis.DirMask = OutputPinMask(axis.DirPin);
}

void DeriveLineMask(IoLine& line, int number) {
  // A disabled line gets no mask but keeps its Pin, so enabling it and deriving again restores the
  // mask. An enabled input on pin 10 gets 8.
  if (!line.Enabled) {
    line.PinMask = 0;
    return;
  }
  line.PinMask = io::IsOutput(number) ? OutputPinMask(line.Pin) : InputPinMask(line.Pin);
}

// Axes that already have a designator keep it, and lowering the count clears nothing in the axes
// left out.
void SetAxisCount(MachineConfig& config, int count) {
  config.General.NumberOfAxes = static_cast<std::int16_t>(count);
  for (int n = 1; n <= count && n <= kMaxAxes; ++n) {
    if (config.Axis(n).Designator.empty()) config.Axis(n).Designator = "?";
  }
}

}  // namespace moltrane
