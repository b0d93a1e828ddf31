/*
 * Shows one I/O line at a time beside a list of them all. Choosing a list entry calls show, which
 * copies the stored line into the fields; Set copies the fields back into the configuration and
 * derives the line's mask again. Both work on shown_line, so Set stores the line that show
 * displayed last. Set writes directly to the configuration, so closing the window undoes nothing.
 */
#include "ui/io_line_dialog.h"

#include <functional>
#include <string>
#include <vector>

#include "tui/choice_fields.h"
#include "tui/form.h"
#include "tui/form_fields.h"
#include "tui/list_field.h"
#include "ui/concealable_field.h"

namespace moltrane {

namespace {

// Inside a frame of 80 x 20: the list on the left, the selected line's fields on the right. The
// longest heading, "(40 of 40)  " and a label of 31 characters, ends in the last column.
constexpr int kWidth = 80, kHeight = 20;
constexpr int kListColumn = 2, kListRow = 3, kListWidth = 32, kListHeight = 16;
constexpr int kColumn = 35, kValueColumn = 51;
constexpr int kHeadingRow = 2, kStateRow = 4, kPortRow = 5, kPinRow = 6, kLevelRow = 7;
constexpr int kHomeDirectionRow = 9, kHomePositionRow = 10, kHomeSwitchRow = 11;
constexpr int kHomePositionColumn = 58;
constexpr int kButtonRow = 13, kNoteRow = 15;
constexpr int kHomePositionLimit = 1000;
constexpr int kHomePositionDecimals = 4;
constexpr int kListId = 1, kSetId = 2, kDoneId = 3;
// The degree sign in code page 437.
constexpr char kDegreeSign = static_cast<char>(248);

// The home switch lines are consecutive, one for each possible axis, whether or not the machine
// has that axis configured.
int LastHomeLine() { return io::kHomeSwitch1 + kMaxAxes - 1; }
bool IsHomeSwitchLine(int line) { return line >= io::kHomeSwitch1 && line <= LastHomeLine(); }
// Axes count from 1: the first home switch line belongs to axis 1, the third to axis 3.
int AxisOfHomeLine(int line) { return line - io::kHomeSwitch1 + 1; }

// Rotary axes are in degrees whatever the configured units are.
std::string AxisUnits(const MachineConfig& config, int axis) {
  if (!config.Axis(axis).IsLinear) return std::string(1, kDegreeSign);
  return config.General.ConfiguredAsImperial ? "in" : "mm";
}

// The values of the line shown, as its fields edit them.
struct LineFields {
  int state = 0;  // 0 "Enabled", 1 "Disabled"
  // The stored port index counts from 1 and the choice list from 0, so index 1 is the first
  // choice.
  int port = 0;   // port index - 1
  int pin = 1;
  int level = 0;  // 0 "Active Lo", 1 "Active Hi"
  int home_direction = 0;  // 0 "Negative", 1 "Positive"
  double home_position = 0;
};

}  // namespace

std::string IoLineHeading(int line) {
  return "(" + std::to_string(line) + " of " + std::to_string(kIoLineCount) + ")  " + IoLineLabel(line);
}

std::string IoLinePinProblem(int line, int pin) {
  // A mask of zero means that the pin cannot serve this direction. Pin 5, for example, suits an
  // output but not an input.
  if (io::IsOutput(line)) return OutputPinMask(pin) != 0 ? "" : "Pin number should be|1-9, 14, 16 or 17 for output.";
  return InputPinMask(pin) != 0 ? "" : "Pin number should be|1, or 10-17 for input.";
}

void IoLineDialog::Run() {
  MachineConfig& config = p_.machine.config;
  // Declared before the form because the fields keep pointers to its members.
  LineFields fields;
  Form form(" IO line configuration ", kWidth, kHeight);
  form.AddText(kListColumn, kListRow - 1, " I/O Points ");
  std::vector<std::string> labels;
  for (int line = 1; line <= kIoLineCount; ++line) labels.push_back(IoLineLabel(line));

  int shown_line = 1;
  // Declared empty because the list's callback needs it before the fields it fills exist; it is
  // assigned below, once they are all in the form.
  std::function<void(int line)> show;
  auto& list = form.Add<ListField>(
      kListColumn, kListRow, kListWidth, kListHeight, kListId, [](Form&, int) { return ButtonOutcome::Stay; },
      [&show](int index) { show(index + 1); });
  list.View().SetItems(labels);
  const int heading = form.AddText(kColumn, kHeadingRow, "");
  auto& state = form.Add<CycleField>(FieldPlace(kColumn, kStateRow, kValueColumn), "State", &fields.state,
                                     ChoiceList("Enabled|Disabled"));
  auto& port = form.Add<CycleField>(FieldPlace(kColumn, kPortRow, kValueColumn), "I/O Port", &fields.port,
                                    ChoiceList("0x378|0x278|0x3BC"));
  // The range 1 to 17 covers inputs and outputs together; which pins suit the line's direction is
  // checked on Set.
  auto& pin = form.Add<WholeField>(FieldPlace(kColumn, kPinRow, kValueColumn), "Pin:", &fields.pin, 2, 1, 17);
  auto& level = form.Add<CycleField>(FieldPlace(kColumn, kLevelRow, kValueColumn), "Active Level", &fields.level,
                                     ChoiceList("Active Lo|Active Hi"));
  auto [direction_place, direction] = AddConcealable<CycleField>(
      form, FieldPlace(kColumn, kHomeDirectionRow, kValueColumn), "Home direction", &fields.home_direction,
      ChoiceList("Negative|Positive"));
  // The label is a separate text because its units change with the axis.
  const int position_label = form.AddText(kColumn, kHomePositionRow, "");
  auto [position_place, position] = AddConcealable<RealField>(
      form, FieldPlace(kColumn, kHomePositionRow, kHomePositionColumn), "", &fields.home_position, 10,
      kHomePositionDecimals, -kHomePositionLimit, kHomePositionLimit);
  const int home_switch = form.AddText(kColumn, kHomeSwitchRow, "");
  form.AddText(kColumn, kNoteRow, "Changes are not ");
  form.AddText(kColumn, kNoteRow + 1, "effective until the");
  form.AddText(kColumn, kNoteRow + 2, "ports are reset.");

  // The fields show the stored line; edits not Set are dropped when another line is chosen.
  show = [&, direction = direction, position = position, direction_place = direction_place,
          position_place = position_place](int line) {
    shown_line = line;
    const IoLine& stored = config.Line(line);
    form.SetText(heading, IoLineHeading(line));
    state.SetIndex(stored.Enabled ? 0 : 1);
    port.SetIndex(stored.PortIndex - 1);
    pin.SetValue(stored.Pin);
    level.SetIndex(stored.ActiveHigh ? 1 : 0);
    const bool home = IsHomeSwitchLine(line);
    direction_place->SetShown(home);
    position_place->SetShown(home);
    // Cleared first, so that nothing from a home switch line stays behind when an ordinary line is
    // chosen.
    form.SetText(position_label, "");
    form.SetText(home_switch, "");
    if (!home) return;
    const int axis = AxisOfHomeLine(line);
    const AxisConfig& a = config.Axis(axis);
    // A stored direction of 0 is shown as "Negative", and Set then stores it as -1.
    direction->SetIndex(a.HomeDirection > 0 ? 1 : 0);
    position->SetValue(a.HomePosition);
    form.SetText(position_label, "Home position (" + AxisUnits(config, axis) + "):");
    // Beyond the configured axes the direction and position can still be edited, but no axis is
    // named.
    if (axis <= config.AxisCount()) form.SetText(home_switch, a.Designator + " axis Home Switch");
  };
  // Fills the fields for the first line before the form runs.
  show(1);

  // The captures with initialisers are there because direction and position are structured
  // bindings, which a lambda cannot capture directly before C++20.
  form.AddButton(kColumn, kButtonRow, " ~S~et  ", kSetId, ButtonKind::Command,
                 [&, direction = direction, position = position](Form&) {
                   IoLine& stored = config.Line(shown_line);
                   stored.Enabled = state.Index() == 0;
                   stored.PortIndex = port.Index() + 1;
                   stored.ActiveHigh = level.Index() == 1;
                   const int typed = static_cast<int>(pin.Value());
                   const std::string problem = IoLinePinProblem(shown_line, typed);
                   // A refused pin leaves the old one stored, while state, port and level are
                   // still taken over.
                   if (problem.empty()) stored.Pin = static_cast<std::uint8_t>(typed);
                   // Has to follow the assignments above, so that the mask is derived from the new
                   // values.
                   DeriveLineMask(stored, shown_line);
                   if (IsHomeSwitchLine(shown_line)) {
                     AxisConfig& axis = config.Axis(AxisOfHomeLine(shown_line));
                     axis.HomeDirection = direction->Index() == 1 ? 1 : -1;
                     axis.HomePosition = position->Value();
                   }
                   // The message comes last, when everything acceptable is already stored.
                   if (!problem.empty()) ShowProblem(p_.machine, ResultCode::Problem, problem);
                   return ButtonOutcome::Stay;
                 });
  form.AddButton(kColumn + 12, kButtonRow, " ~D~one  ", kDoneId, ButtonKind::Cancel);
  form.StartAt(list);
  form.Run(p_.loop, p_.palette);
}

}  // namespace moltrane
