/*
 * Runs ReportProblem over a table of result codes and settings, with a scripted operator that
 * answers and records the boxes shown. Each row gets a fresh problem text and operator, so a
 * record can only come from that row. The return value is checked first, then either that no box
 * appeared or that exactly one did, with the wanted title, text and buttons.
 */
#include "report/report_problem.h"

#include <gtest/gtest.h>

#include "support/scripted_operator.h"

namespace moltrane {
namespace {

struct Case {
  ResultCode code;
  ProblemSettings settings;
  int answer;  // button the operator presses
  const char* title;  // nullptr: no box
  const char* text;
  std::vector<std::string> buttons;
  // 0 when no question is asked, 1 for Yes, 2 for No or an escaped box.
  std::uint8_t returns;
};

TEST(ReportProblem, ShowsTheBoxItsCodeCallsFor) {
  const std::vector<std::string> ok = {"   ~O~K   "};
  const std::vector<std::string> yes_no = {"   ~Y~es   ", "   ~N~o   "};
  const ProblemSettings plain{true, true, false};
  // With the first flag off the Aborted box goes away, while Problem, Warning and Critical still
  // show.
  const ProblemSettings quiet{false, true, false};
  const ProblemSettings lenient{true, false, false};
  // With the second flag off an unimplemented code passes without a question, unless the third
  // flag is on, which brings the question back.
  const ProblemSettings lenient_dry{true, false, true};
  const Case cases[] = {
      {ResultCode::Ok, plain, 0, nullptr, "", {}, 0},
      {ResultCode::Aborted, plain, 0, " Aborted action ", "Disk full", ok, 0},
      {ResultCode::Aborted, quiet, 0, nullptr, "", {}, 0},
      {ResultCode::Problem, quiet, 0, " Problem ", "Disk full", ok, 0},
      {ResultCode::Warning, quiet, 0, " Warning ", "Disk full", ok, 0},
      {ResultCode::Critical, quiet, 0, " Critical error! ", "Disk full", ok, 0},
      {ResultCode::Stopped, plain, 0, " Stopped ", "Disk full encountered", ok, 0},
      {ResultCode::M00Abort, plain, 0, nullptr, "", {}, 0},
      {ResultCode::M30End, plain, 0, nullptr, "", {}, 0},
      {ResultCode::Unimplemented, plain, 0, " Unimplemented Code ",
       "Disk full|Continue Execution?", yes_no, 1},
      {ResultCode::Unimplemented, plain, 1, " Unimplemented Code ",
       "Disk full|Continue Execution?", yes_no, 2},
      {ResultCode::Unimplemented, plain, Operator::kEscaped, " Unimplemented Code ",
       "Disk full|Continue Execution?", yes_no, 2},
      {ResultCode::Unimplemented, lenient, 0, nullptr, "", {}, 0},
      {ResultCode::Unimplemented, lenient_dry, 1, " Unimplemented Code ",
       "Disk full|Continue Execution?", yes_no, 2},
      {static_cast<ResultCode>(42), plain, 0, nullptr, "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToInt(c.code));
    ProblemText problem;
    problem.Set("Disk full");
    ScriptedOperator op;
    op.AnswerButton(c.answer);
    EXPECT_EQ(ReportProblem(c.code, problem, op, c.settings), c.returns);
    if (c.title == nullptr) {
      EXPECT_TRUE(op.Records().empty());
      // Without a box there is no first record to look at below.
      continue;
    }
    ASSERT_EQ(op.Records().size(), 1u);
    EXPECT_EQ(op.Records()[0].title, c.title);
    EXPECT_EQ(op.Records()[0].text, c.text);
    EXPECT_EQ(op.Records()[0].buttons, c.buttons);
  }
}

}  // namespace
}  // namespace moltrane
