/*
 * Puts the dialogs' notices, yes-no questions and problem reports before the machine's operator,
 * so a dialog supplies only its texts.
 */
#include "ui/config_dialog_parts.h"

namespace moltrane {

void TellOperator(Operator& op, const std::string& title, const std::string& text) {
  QuestionBox box;
  box.title = title;
  box.text = text;
  box.buttons = {kDialogOk};
  op.Ask(box);
}

bool AskOperator(Operator& op, const std::string& title, const std::string& text) {
  QuestionBox box;
  box.title = title;
  box.text = text;
  box.buttons = {kDialogYes, kDialogNo};
  // Ask gives the index of the chosen button, so only Yes, index 0, comes out true.
  return op.Ask(box) == 0;
}

ProblemSettings ProblemSettingsOf(const Machine& machine) {
  return ProblemSettings{machine.config.General.Verbose, machine.config.General.StopOnIllegalCodes,
                         machine.run.DryVerify()};
}

void ShowProblem(Machine& machine, ResultCode code, const std::string& text) {
  // Set comes first because ReportProblem is handed the machine's problem and not the text.
  machine.problem.Set(text);
  ReportProblem(code, machine.problem, machine.oper, ProblemSettingsOf(machine));
}

}  // namespace moltrane
