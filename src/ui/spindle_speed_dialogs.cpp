/*
 * Runs the forms and boxes for the spindle speed controller: its port and pins, its reset, and the
 * entry of a speed. The pins typed are checked against the axes and the enabled I/O lines of the
 * machine configuration before the controller takes them. A speed goes into the modal state first
 * and is then applied from there. Ask and ShowOk carry the messages, and RunSpindleCode runs a
 * program line and reports its failure.
 */
#include "ui/spindle_speed_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "motion/port_pins.h"
#include "report/report_problem.h"
#include "tui/choice_fields.h"
#include "tui/form.h"
#include "tui/form_fields.h"
#include "ui/spindle_speed_frame.h"

namespace moltrane {

namespace {

constexpr const char* kOkButton = "   ~O~K   ";
constexpr const char* kPinMessage = "Step, Direction, and Enable pins |must be 1-9, 14, 16, or 17.";
enum ButtonId { kOk = 1, kCancel };

// The output bits the phase patterns of a phase-driven axis switch.
std::uint16_t PhasePins(const AxisConfig& axis) {
  // A bit that is clear in a phase's keep mask is one the phase drives, so the mask is inverted
  // and cut to twelve bits. A mask of 0x0FF0 gives 0x000F. The result joins the bits of all
  // phases, and the kPhaseCount limit keeps the index inside the mask array.
  std::uint16_t driven = 0;
  for (int phase = 0; phase < axis.Phases && phase < kPhaseCount; ++phase)
    driven |= static_cast<std::uint16_t>(~axis.PhaseKeepMask[static_cast<std::size_t>(phase)] & 0x0FFF);
  return driven;
}

// The same pin number on another port is no conflict. A step and direction axis stores pin
// numbers, which compare directly; a phase-driven one has only bit masks, so the pin is turned
// into its output bit first.
bool AxisUsesPin(const AxisConfig& axis, int port, int pin) {
  if (axis.PortIndex != port) return false;
  if (axis.IsStepDir) return axis.StepPin == pin || axis.DirPin == pin;
  return (PhasePins(axis) & OutputPinMask(pin)) != 0;
}

}  // namespace

// Axes and lines are numbered from 1. A disabled line does not reserve its pin, so enabling one
// later is not covered by this check.
bool PinFreeForRotavel(const MachineConfig& config, int port, int pin) {
  for (int n = 1; n <= config.AxisCount() && n <= kMaxAxes; ++n)
    if (AxisUsesPin(config.Axis(n), port, pin)) return false;
  for (int line = 1; line <= kIoLineCount; ++line) {
    const IoLine& io_line = config.Line(line);
    if (io_line.Enabled && io_line.PortIndex == port && io_line.Pin == pin) return false;
  }
  return true;
}

int SpindleSpeedDialogs::Ask(const char* title, const char* text, std::vector<std::string> buttons,
                             bool escape_allowed) {
  QuestionBox box;
  box.title = title;
  box.text = text;
  box.buttons = std::move(buttons);
  box.escape_allowed = escape_allowed;
  return p_.machine.oper.Ask(box);
}

void SpindleSpeedDialogs::ShowOk(const char* title, const std::string& text) {
  Ask(title, text.c_str(), {kOkButton});
}

void SpindleSpeedDialogs::RunSpindleCode(const char* line) {
  Machine& m = p_.machine;
  const ResultCode result = m.RunLine(line);
  if (result == ResultCode::Ok) return;
  ReportProblem(result, m.problem, m.oper,
                ProblemSettings{m.config.General.Verbose, m.config.General.StopOnIllegalCodes, m.run.DryVerify()});
}

void SpindleSpeedDialogs::ConfigureController() {
  RotavelController& controller = p_.machine.spindle_speed.controller;
  // The form works on a copy, so leaving it without OK changes nothing in the controller. Ports
  // count from 1 and radio choices from 0: port 2 is choice 1.
  RotavelSettings edited = controller.settings;
  int port_choice = edited.port - 1;

  Form form("Rotavel Control Configuration", 44, 12);
  form.Add<GroupFrame>(2, 1, 40, 8, "Connections");
  auto& port = form.Add<RadioField>(FieldPlace(4, 2, 10), "Port:", &port_choice, ChoiceList("0x378|0x278|0x3BC"));
  form.AddText(20, 2, "Printer Port 1");
  form.AddText(20, 3, "Printer Port 2");
  form.AddText(20, 4, "Printer Port 3");
  form.AddText(4, 6, "Pins:");
  auto& step = form.Add<WholeField>(FieldPlace(10, 6), "Step", &edited.step_pin, 2);
  auto& direction = form.Add<WholeField>(FieldPlace(19, 6), "Dir", &edited.direction_pin, 2);
  auto& enable = form.Add<WholeField>(FieldPlace(27, 6), "Enable", &edited.enable_pin, 2);
  form.AddButton(12, 10, "~O~K", kOk, ButtonKind::Accept, [&](Form&) {
    // The fields hand their values back only after this check: it reads them as edited.
    const int port_number = port.Index() + 1;
    // The first pin that fails shows the message and keeps the form open, with the typed numbers
    // still in place for correction.
    for (const WholeField* pin : {&step, &direction, &enable}) {
      const auto value = static_cast<int>(pin->Value());
      if (!ValidRotavelPin(value) || !PinFreeForRotavel(p_.machine.config, port_number, value)) {
        ShowOk(" Problem ", kPinMessage);
        return ButtonOutcome::Stay;
      }
    }
    return ButtonOutcome::Close;
  });
  form.AddButton(26, 10, "~C~ancel", kCancel, ButtonKind::Cancel);
  if (!form.Run(p_.loop, p_.palette).accepted) return;

  edited.port = port_choice + 1;
  controller.ResetRotavel(false);
  controller.settings = edited;
  // Set after the assignment, because the copy carries the flag as it was when the dialog opened
  // and would overwrite it.
  controller.settings.configured = true;
  controller.ResetRotavel(false);
}

void SpindleSpeedDialogs::ResetController() {
  p_.machine.spindle_speed.controller.ResetRotavel(false);
  ShowOk(" Spindle Reset ", "Spindle was successfully reset");
}

void SpindleSpeedDialogs::SetSpindleSpeed() {
  Machine& m = p_.machine;
  const EntryBox box{" Set Spindle Speed ", "Spindle Speed? ", EntryKind::Real, 10, 0, kMaxSetSpindleSpeed};
  char offered[32];
  // %g offers the present speed without trailing zeros and with six significant digits: 1200
  // appears as 1200, and 12345.67 as 12345.7.
  std::snprintf(offered, sizeof offered, "%g", m.modal.spindle_speed);
  std::string text = offered;
  if (!m.oper.Enter(box, text)) return;
  char* end = nullptr;
  const double speed = std::strtod(text.c_str(), &end);
  // Refuses text with no number in it, text with something after the number such as 12x, and
  // speeds out of range. The range test is written as a negated condition so that NaN, which fails
  // every comparison, is refused too.
  if (end == text.c_str() || *end != 0 || !(speed >= 0 && speed <= kMaxSetSpindleSpeed)) return;
  // ApplySpindleSpeed is not passed the speed, so the modal value has to be in place before the
  // call. The status is refreshed whether or not it succeeds.
  m.modal.spindle_speed = speed;
  const ResultCode result = m.spindle_speed.ApplySpindleSpeed(m.problem);
  if (result != ResultCode::Ok) ShowOk(" Set Spindle Speed ", m.problem.Text());
  m.oper.RefreshStatus();
}

}  // namespace moltrane
