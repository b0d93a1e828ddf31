/*
 * Puts the run's stops and problems to the operator as panels and turns the answers into choices.
 * An answer is a button's number, counted from 1 in the order the buttons are listed. Showing a
 * panel is left to Panel and ProblemPanel. Questions that offer jogging go through PanelWithJog,
 * which returns only once something other than the jog button is answered.
 */
#include "run/run_window_control.h"


namespace moltrane {

namespace {
constexpr const char* kJog = "  ~J~og   ";
constexpr const char* kAbort = " ~A~bort  ";
constexpr const char* kContinue = "~C~ontinue";
}  // namespace

std::string PanelText(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == '|') c = ' ';
    if (c == ' ') {
      // A blank is only noted here and written before the next other character, so " A||B " gives
      // "A B": the leading blank finds `out` empty and the trailing one is never written.
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

void SplitProblem(const std::string& title, const std::string& text, std::string& head, std::string& message) {
  head = title;
  message = text;
  if (!head.empty()) return;
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    head = "General Error:";
    return;
  }
  head = text.substr(0, colon + 1);
  // The colon stays with the head: "Tool 3: not found" gives "Tool 3:" and " not found", leading
  // blank included.
  message = text.substr(colon + 1);
}

int RunWindowQuestions::PanelWithJog(const RunPanel& panel, bool jog_updates_position) {
  for (;;) {
    const int answer = Panel(panel);
    // Holds only for panels that list the jog button first.
    if (answer != 1) return answer;
    op_.Jog(jog_updates_position);
    AfterJog();
  }
}

HaltChoice RunWindowQuestions::Halt(HaltKind kind, const std::string& comment) {
  const RunPanel panel{kind == HaltKind::M00 ? "M00: Halt" : "M01: Optional Halt", comment + " Select action.",
                       {kAbort, kContinue}, false, 1};
  // Any answer but Continue aborts.
  return Panel(panel) == 2 ? HaltChoice::Continue : HaltChoice::Abort;
}

ToolChangeChoice RunWindowQuestions::ToolChange(const ToolChangeQuestion& question) {
  const RunPanel panel{"M06: Tool Change", question.comment + " Select action.", {kJog, kAbort, kContinue}, false, 2};
  return PanelWithJog(panel, question.jog_updates_position) == 3 ? ToolChangeChoice::Continue
                                                                 : ToolChangeChoice::Abort;
}

ProgramStopChoice RunWindowQuestions::ProgramStop(const std::string& comment) {
  // An automated run gets its acknowledgement without a panel, so it never waits here.
  if (status_.automated_flag) return ProgramStopChoice::Acknowledged;
  std::string title = "M30: Program Stop";
  if (config_.Dialect.RewindOnM30) title += " / Rewind";
  const RunPanel panel{title, comment, {"   ~O~K   "}, true, 0};
  return Panel(panel) == 1 ? ProgramStopChoice::Acknowledged : ProgramStopChoice::Escaped;
}

PauseChoice RunWindowQuestions::EmergencyStop() {
  const RunPanel panel{"User Abort: Select action.", "", {kJog, kAbort, kContinue}, false, 2};
  return PanelWithJog(panel, false) == 3 ? PauseChoice::Continue : PauseChoice::Abort;
}

void RunWindowQuestions::ShowProblem(const std::string& title, ResultCode kind, const std::string& text) {
  std::string head, message;
  SplitProblem(title, text, head, message);
  ProblemPanel({head, message, {"   ~O~K   "}, false, 0}, kind);
}

}  // namespace moltrane
