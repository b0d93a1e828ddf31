/*
 * Puts the questions of a running program to the operator as plain boxes and maps the button index
 * that comes back to the choice the run expects. Titles, texts and button order are fixed here, so
 * each mapping depends on the order of its own button list. The tool change and the emergency stop
 * can also enter jog mode before they return.
 */
#include "report/box_run_control.h"

#include <cstdio>
#include <cstdlib>

namespace moltrane {

namespace {
constexpr std::size_t kHaltCommentLength = 60;
}  // namespace

int AskPanel(Operator& op, const RunPanel& panel) {
  QuestionBox box;
  box.title = panel.title;
  box.text = panel.message;
  box.buttons = panel.buttons;
  box.escape_allowed = panel.escape_allowed;
  box.go_on_button = panel.go_on;
  const int answer = op.Ask(box);
  // Button indexes move up by one to leave 0 for Esc: the second button, index 1, comes back as 2.
  return answer == Operator::kEscaped ? 0 : answer + 1;
}

bool EnterPartCount(Operator& op, const std::string& title, const std::string& prompt, long& count) {
  std::string text = std::to_string(count);
  const EntryBox box{title, prompt, EntryKind::Integer, 8, 1, 99999999};
  // Cancelling leaves count as it was; the number is stored only after an accepted entry.
  if (!op.Enter(box, text)) return false;
  count = std::atol(text.c_str());
  return count >= 1;
}

HaltChoice BoxRunControl::Halt(HaltKind kind, const std::string& comment) {
  QuestionBox box;
  box.title = kind == HaltKind::M00 ? "M00 - Program Halt" : "M01 - Optional Program Halt";
  box.text = comment.substr(0, kHaltCommentLength) + "||Select Action?";
  box.buttons = {" ~C~ontinue ", "  ~A~bort  "};
  // The keys pair with the buttons by index, so C answers 0 and A answers 1.
  box.extra_keys = {'C', 'A'};
  box.escape_allowed = false;
  box.go_on_button = 0;
  return op_.Ask(box) == 0 ? HaltChoice::Continue : HaltChoice::Abort;
}

ToolChangeChoice BoxRunControl::ToolChange(const ToolChangeQuestion& question) {
  char tool[8];
  std::snprintf(tool, sizeof tool, "%02d", question.tool);
  QuestionBox box;
  box.title = " M06 - Tool Change ";
  box.text = question.comment + "||Change to TOOL #" + tool + ", then select ~OK~";
  box.buttons = {"  ~O~K   ", "  ~J~og  ", " Abort "};
  box.go_on_button = 0;
  // Esc is allowed in this box, and kEscaped falls to the default branch, so it aborts like the
  // third button.
  switch (op_.Ask(box)) {
    case 0: return ToolChangeChoice::Continue;
    case 1:
      op_.Jog(question.jog_updates_position);  // leaving jog mode goes on with the change
      return ToolChangeChoice::Continue;
    default: return ToolChangeChoice::Abort;
  }
}

PauseChoice BoxRunControl::EmergencyStop() {
  QuestionBox box;
  box.title = " Confirm Motion Abort ";
  box.text = "Emergency Stop Detected!|     Abort motion?";
  box.buttons = {"  ~J~og  ", " ~A~bort ", "~C~ontinue"};
  box.escape_allowed = false;
  box.go_on_button = 2;
  for (;;) {
    const int choice = op_.Ask(box);
    // The shutdown request is tested before the answer counts, so it aborts even after Continue or
    // Jog and the loop cannot hold up a shutdown.
    if (shutdown_.Requested() || choice == 1) return PauseChoice::Abort;
    if (choice == 2) return PauseChoice::Continue;
    op_.Jog(false);  // jog moves made there leave MachinePosition alone; then asked again
  }
}

void BoxRunControl::ShowProblem(const std::string& title, ResultCode, const std::string& text) {
  QuestionBox box;
  box.title = title;
  box.text = text;
  box.buttons = {"   ~O~K   "};
  op_.Ask(box);
}

int BoxRunControl::Panel(const RunPanel& panel) { return AskPanel(op_, panel); }

bool BoxRunControl::EnterCount(const std::string& title, const std::string& prompt, long& count) {
  return EnterPartCount(op_, title, prompt, count);
}

}  // namespace moltrane
