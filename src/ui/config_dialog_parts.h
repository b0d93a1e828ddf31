#pragma once
// What the configuration dialogs share: the machine they edit, the loop and palette their forms
// run on, their button labels, and the two plain boxes they show through the operator.
#include <string>

#include "report/report_problem.h"
#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

struct ConfigDialogParts {
  Machine& machine;
  EventLoop& loop;
  const Palette& palette;
};

inline constexpr const char* kDialogOk = "   ~O~K   ";
inline constexpr const char* kDialogCancel = " ~C~ancel ";
inline constexpr const char* kDialogYes = "   ~Y~es   ";
inline constexpr const char* kDialogNo = "   ~N~o   ";

// A box with the one button OK.
void TellOperator(Operator& op, const std::string& title, const std::string& text);
// A box with Yes and No; Esc counts as No.
bool AskOperator(Operator& op, const std::string& title, const std::string& text);
// The problem text set and shown in the box of its code.
void ShowProblem(Machine& machine, ResultCode code, const std::string& text);
// What ReportProblem needs to know of the machine's settings.
ProblemSettings ProblemSettingsOf(const Machine& machine);

}  // namespace moltrane
