// The message panel of the run from disk and the operator panels of its program stops.
#include <sstream>

#include "run/disk_run.h"

namespace moltrane {

namespace {

// Every "|" a blank, runs of blanks one, no blanks at either end: how the panel shows a text.
std::string PanelText(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == '|') c = ' ';
    if (c == ' ') {
      // A blank is only remembered here and written when another character follows, which drops it
      // at the end; the empty test drops it at the start. "|a  b| " becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace

// Asks the operator and shifts the answer by one so that 0 is free for Esc. go_on counts buttons
// from 0 while the result counts from 1: in the tool change panel go_on 2 is Continue, which comes
// back as 3.
int DiskRun::Panel(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                   bool escape_allowed, int go_on) {
  QuestionBox box;
  // Cut after the blanks are collapsed, so that dropped blanks do not use up the width.
  box.title = PanelText(title).substr(0, LineSlot::kDisplayWidth);
  box.text = PanelText(message);
  box.buttons = std::move(buttons);
  box.escape_allowed = escape_allowed;
  box.go_on_button = go_on;
  const int answer = m_.oper.Ask(box);
  return answer == Operator::kEscaped ? 0 : answer + 1;
}

// With an empty title the problem text supplies one: "M98: Error Jump target not found." is split
// after its first colon into "M98:" and the rest. A text without a colon, such as "End-of-file
// encountered.", goes under "General Error:". The problem text is empty afterwards, so whoever
// needs it must read it before this call.
void DiskRun::ShowProblem(const std::string& title, ResultCode kind) {
  (void)kind;  // the kind colours the panel's label; the boxes of the operator carry no colour
  std::string head = title, message = m_.problem.Text();
  if (head.empty()) {
    const std::size_t colon = message.find(':');
    if (colon == std::string::npos) {
      head = "General Error:";
    } else {
      head = message.substr(0, colon + 1);
      message = message.substr(colon + 1);
    }
  }
  Panel(head, message, {"   ~O~K   "}, false, 0);
  m_.problem.Clear();
  ShowWindow();
}

// Shows whatever the problem text holds as the message. Esc is not allowed, so an answer other
// than the two buttons is reported as critical.
ResultCode DiskRun::M00Halt() {
  const int answer = Panel("M00: Halt", m_.problem.Text() + " Select action.", {" ~A~bort  ", "~C~ontinue"}, false, 1);
  if (answer == 1) return ResultCode::M00Abort;
  if (answer == 2) return ResultCode::Ok;
  m_.problem.Set("M00 - Unhandled User Response");
  return ResultCode::Critical;
}

// Works as M00Halt does, but with an abort code of its own, from which ActOn sets "M01 Abort".
ResultCode DiskRun::M01Halt() {
  const int answer =
      Panel("M01: Optional Halt", m_.problem.Text() + " Select action.", {" ~A~bort  ", "~C~ontinue"}, false, 1);
  if (answer == 1) return ResultCode::M01Abort;
  if (answer == 2) return ResultCode::Ok;
  m_.problem.Set("M01 - Unhandled User Response");
  return ResultCode::Critical;
}

// Switches the output on, waits for the configured time and switches it off. The wait is given the
// shutdown request, and the switching off follows without testing it.
ResultCode DiskRun::PulseTurret() {
  HandlerMotion& motion = core_.Motion();
  motion.SetLine(io::kTurretIndex, true);
  motion.DelayMs(m_.config.General.TurretIndexTime_ms, m_.shutdown);
  motion.SetLine(io::kTurretIndex, false);
  return ResultCode::Ok;
}

// The order of the tests matters: a dry verification must neither pulse the turret nor ask, and a
// text that begins with "Error: " must fail before the turret moves. The operator is asked only
// when the turret line is not enabled.
ResultCode DiskRun::M06ToolChange() {
  if (m_.run.DryVerify()) return ResultCode::Ok;
  if (m_.problem.Text().rfind("Error: ", 0) == 0) return ResultCode::Problem;
  if (m_.config.Line(io::kTurretIndex).Enabled) return PulseTurret();
  for (;;) {
    const int answer = Panel("M06: Tool Change", m_.problem.Text() + " Select action.",
                             {"  ~J~og   ", " ~A~bort  ", "~C~ontinue"}, false, 2);
    if (answer == 1) {
      // Jogging does not settle the tool change, so the same question is asked again afterwards.
      m_.oper.Jog();
      continue;
    }
    if (answer == 2) return ResultCode::M06Abort;
    if (answer == 3) return ResultCode::Ok;
    m_.problem.Set("M00 - Unhandled User Response");
    return ResultCode::Critical;
  }
}

ResultCode DiskRun::M30Stop() {
  // Automated production goes on to its next part without waiting for an OK.
  if (source.automated_flag) return ResultCode::M30End;
  std::string title = "M30: Program Stop";
  if (m_.config.Dialect.RewindOnM30) title += " / Rewind";
  const int answer = Panel(title, m_.problem.Text(), {"   ~O~K   "}, true, 0);
  if (answer == 1) return ResultCode::M30End;
  m_.problem.Set("M30 - Unhandled User Response");
  return ResultCode::Critical;
}

// Abort gives Problem and Continue gives Warning; ActOn stops a run on the first and lets it go on
// after the second. Jog returns to the question.
ResultCode DiskRun::UserAbort() {
  for (;;) {
    const int answer = Panel("User Abort: Select action.", "", {"  ~J~og   ", " ~A~bort  ", "~C~ontinue"}, false, 2);
    if (answer == 1) {
      m_.oper.Jog();
      continue;
    }
    if (answer == 2) return ResultCode::Problem;
    if (answer == 3) return ResultCode::Warning;
    m_.problem.Set("Unhandled User Response");
    return ResultCode::Ok;
  }
}

}  // namespace moltrane
