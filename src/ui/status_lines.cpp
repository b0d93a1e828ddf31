/*
 * Turns the machine's present state into the text rows of the status window, changing nothing in
 * it. StatusWindowLines sets the order, and StatusDisplay puts the first text on row 3 and the
 * rest below it. StatusDisplay also rewrites single rows by computed number: feed at the axis
 * count plus 9, override two rows lower, both one further down with a gear text. Adding, removing
 * or moving a line here therefore needs the same change in that row arithmetic.
 */
#include "ui/status_lines.h"

#include <cctype>
#include <cstdio>

namespace moltrane {

namespace {

// One-byte codes of the PC character set (code page 437), so each fills a single column. The two
// above 127 are cast because char may be signed.
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kInfinity = static_cast<char>(236);
constexpr char kDegreeSign = static_cast<char>(248);

// The width is a minimum: a longer number pushes the rest of its line to the right.
std::string Fixed(double value, int width, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}

std::string Padded(long value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", digits, value);
  return text;
}

std::string TrimmedLeft(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string OnOff(const char* label, bool on) { return std::string(label) + (on ? "   ON" : " - off -"); }

// The direction of the axis's last move, when the operator asked to see it.
char Marker(const AxisConfig& axis, bool show_backlash) {
  if (!show_backlash) return ' ';
  // Zero, neither direction, falls through to the infinity sign.
  if (axis.LastBacklashDir > 0) return kUpArrow;
  if (axis.LastBacklashDir < 0) return kDownArrow;
  return kInfinity;
}

// The cast matters: toupper is undefined for a negative char other than EOF.
bool IsXLetter(const AxisConfig& axis) { return std::toupper(static_cast<unsigned char>(axis.Letter())) == 'X'; }

}  // namespace

std::string AxisStatusLine(const Machine& machine, int axis) {
  const AxisConfig& a = machine.config.Axis(axis);
  // Axes count from 1, the position array from 0.
  double position = machine.state.ProgramPosition[static_cast<std::size_t>(axis - 1)];
  std::string line{Marker(a, machine.state.Show_Backlash), a.Letter()};
  line += ": ";
  // A rotary axis leaves here, before the unit conversion and the diameter doubling, which apply
  // to lengths only.
  if (!a.IsLinear) return line + Fixed(position, 9, 6) + kDegreeSign;
  position = ToProgramUnits(position, machine.modal, machine.config);
  // A diameter lathe shows X as the diameter it cuts.
  if (machine.config.General.machine_type == MachineType::LatheD && IsXLetter(a)) position *= 2;
  if (machine.modal.WorkInImperialSystem) return line + Fixed(position, 9, 6) + "in";
  return line + Fixed(position, 9, 3) + "mm";
}

std::string AxisMovingLine(const MachineConfig& config, int axis) {
  return std::string(" ") + config.Axis(axis).Letter() + ": In Motion...";
}

std::string SpindleStatusLine(const ModalState& modal) {
  if (!modal.spindle_on) return "Spindle:   - off - ";
  // A spindle that is on with speed zero shows no rpm figure.
  if (modal.spindle_speed == 0) return "Spindle:     ON";
  return "Spindle: " + Fixed(modal.spindle_speed, 7, 2) + " rpm";
}

bool GearTextShown(const Machine& machine) {
  return machine.spindle_speed.controller.Configured() && !machine.spindle_speed.map.GearText().empty();
}

std::string FeedStatusLine(const ModalState& modal, const MachineConfig& config) {
  // An inverse-time feed is a number of moves a minute: no units to convert.
  const bool inverse_time = modal.feed_mode == FeedMode::InverseTime;
  double feed = inverse_time ? modal.feed : ToProgramUnits(modal.feed, modal, config);
  std::string line = "Feed: ";
  // The same exact comparison with 1.0 stands in OverrideStatusLine, so the star and the
  // percentage appear together. A feed of 200 mm/min at 0.5 reads "Feed: *100.000 mm/min", which
  // fills all 21 columns; hence the trimmed blanks.
  if (modal.feed_override != 1.0) {
    line += "*";
    feed *= modal.feed_override;
  }
  line += TrimmedLeft(Fixed(feed, 7, 3)) + " ";
  const bool per_rev = modal.feed_mode == FeedMode::PerRevolution;
  if (inverse_time) return line + "INV";
  if (modal.WorkInImperialSystem) return line + (per_rev ? "IPR" : "IPM");
  return line + (per_rev ? "mm/R" : "mm/min");
}

std::string OverrideStatusLine(const ModalState& modal) {
  if (modal.feed_override == 1.0) return "No feed override";
  // Rounded to a whole percent: 0.5 gives " 50%", and 1.001 gives "100%" though an override is
  // active.
  return Fixed(modal.feed_override * 100, 3, 0) + "%  feed override";
}

std::string ModalCodeStatusLine(const ModalState& modal) {
  const int fixture = modal.fixture_in_use;
  std::string line = "G" + Padded(modal.RememberedGCode, 2) + "  ";
  line += fixture > 0 ? "Fixture " + std::to_string(fixture) : std::string("No fixture");
  // The code is 53 plus the fixture number: fixture 1 shows (G54), and 0 shows "No fixture (G53)".
  return line + " (G" + std::to_string(53 + fixture) + ")";
}

std::string CycleCountStatusLine(const RunState& run) { return "Cycle count: " + Padded(run.CycleCounter, 5); }

std::vector<std::string> StatusWindowLines(const Machine& machine) {
  // Returns before any axis is read, so an invalid configuration yields this single text.
  if (!machine.config.Valid()) return {" Please configure "};
  const ModalState& modal = machine.modal;
  std::vector<std::string> lines;
  for (int axis = 1; axis <= machine.config.AxisCount(); ++axis) lines.push_back(AxisStatusLine(machine, axis));
  lines.push_back(SpindleStatusLine(modal));
  // StatusDisplay uses the same test to shift its rows, so the line must depend on nothing else.
  if (GearTextShown(machine)) lines.push_back(machine.spindle_speed.map.GearText());
  lines.push_back(OnOff("Coolant A:", modal.coolant_a));
  lines.push_back(OnOff("Coolant B:", modal.coolant_b));
  lines.push_back(OnOff("M01 break:", machine.state.Halt_On_M01));
  lines.push_back(OnOff("Block del:", machine.state.Execute_Slash));
  lines.push_back("Tool: " + Padded(modal.tool_in_use, 2) + "  " + (modal.incremental ? "INC " : "ABS ") + "  " +
                  (modal.plane == Plane::XY ? "XY" : modal.plane == Plane::XZ ? "XZ" : "YZ"));
  lines.push_back(FeedStatusLine(modal, machine.config));
  lines.push_back(ModalCodeStatusLine(modal));
  lines.push_back(OverrideStatusLine(modal));
  lines.push_back(CycleCountStatusLine(machine.run));
  return lines;
}

}  // namespace moltrane
