/*
 * Picks the box for a result code and shows the problem text in it. Five codes get a plain OK box
 * whose answer is dropped. Unimplemented alone asks a question, and only its answer gives a result
 * other than 0.
 */
#include "report/report_problem.h"

namespace moltrane {

namespace {
const char* const kOkButton = "   ~O~K   ";

void ShowOk(Operator& op, const char* title, const std::string& text) {
  QuestionBox box;
  box.title = title;
  box.text = text;
  box.buttons = {kOkButton};
  op.Ask(box);
}
}  // namespace

std::uint8_t ReportProblem(ResultCode code, const ProblemText& problem, Operator& op,
                           const ProblemSettings& settings) {
  switch (code) {
    case ResultCode::Aborted:
      // Only this box depends on verbose; the problem, warning, critical and stopped boxes appear
      // regardless.
      if (settings.verbose) ShowOk(op, " Aborted action ", problem.Text());
      return 0;
    case ResultCode::Problem:
      ShowOk(op, " Problem ", problem.Text());
      return 0;
    case ResultCode::Warning:
      ShowOk(op, " Warning ", problem.Text());
      return 0;
    case ResultCode::Critical:
      ShowOk(op, " Critical error! ", problem.Text());
      return 0;
    case ResultCode::Stopped:
      ShowOk(op, " Stopped ", problem.Text() + " encountered");
      return 0;
    case ResultCode::Unimplemented: {
      // Either setting is enough to ask; with both off the code passes silently as 0.
      if (!settings.stop_on_illegal_codes && !settings.dry_verify) return 0;
      QuestionBox box;
      box.title = " Unimplemented Code ";
      box.text = problem.Text() + "|Continue Execution?";
      box.buttons = {"   ~Y~es   ", "   ~N~o   "};
      box.go_on_button = 0;
      // Esc is no answer to go on with: it counts as No.
      return op.Ask(box) == 0 ? 1 : 2;
    }
    default:
      return 0;
  }
}

}  // namespace moltrane
