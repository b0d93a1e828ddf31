// The commands on a program: single step, single cycle, piecework, automated production and dry
// verification.
#include "report/time_text.h"
#include "run/dry_verify_state.h"
#include "run/run_commands.h"

namespace moltrane {

void RunCommands::SingleStep() {
  // A step is a run of its own: the program end a finished cycle reached is not this step's,
  // and would keep it from moving on to the next line.
  status.completed = false;
  status.CommandText = texts_.single_step;
  m_.run.mode = RunMode::SingleStep;
  StepProgram();
  if (!status.end_flag && !status.stop_flag) status.CommandText.clear();
  m_.run.mode = RunMode::Idle;
}

void RunCommands::SingleCycle() {
  status.CommandText = texts_.run_cycle;
  status.automated_flag = false;
  m_.run.mode = RunMode::Running;
  const double start = TimeSeconds();
  RunProgram();
  const double took = TimeSeconds() - start;
  if (RunCompleted()) {
    status.CommandText = texts_.cycle_complete;
    Panel(texts_.cycle_complete_title, texts_.cycle_complete_text + DurationText(took) + texts_.no_problems,
          {texts_.ok_button}, false, 0);
  } else {
    status.CommandText = texts_.problem_encountered;
    Panel(texts_.problem_title, texts_.problem_text, {texts_.ok_button}, false, 0);
  }
  control_.Refresh();
}

void RunCommands::Piecework() {
  status.CommandText = texts_.piecework;
  status.automated_flag = false;
  for (;;) {
    m_.run.mode = RunMode::Running;
    ResetFile();
    const double start = TimeSeconds();
    RunProgram();
    const double took = TimeSeconds() - start;
    if (!RunCompleted()) {
      Panel(texts_.problem_title, texts_.problems_text, {texts_.ok_button}, false, 0);
      break;
    }
    const int answer = Panel(texts_.cycle_complete_title,
                             texts_.repeat_text + DurationText(took) + " Do you want to repeat the cycle or exit?.",
                             {texts_.repeat_button, texts_.exit_button}, true, 1);
    if (answer != 1 || m_.shutdown.Requested()) break;
  }
  control_.Refresh();
}

void RunCommands::Automated() {
  long count = 1;
  if (!control_.EnterCount(texts_.automated_title, texts_.automated_prompt, count)) return;
  status.automated_flag = true;
  const double first_start = TimeSeconds();
  for (long part = 1; part <= count; ++part) {
    status.CommandText = texts_.automated_status + std::to_string(part) + " of " + std::to_string(count);
    if (part > 1) {
      const double average = (TimeSeconds() - first_start) / static_cast<double>(part - 1);
      control_.ShowAverage(texts_.automated_average + DurationText(average));
    }
    m_.run.mode = RunMode::Running;
    ResetFile();
    RunProgram();
    if (!RunCompleted() || m_.shutdown.Requested()) {
      Panel(texts_.problem_title, texts_.problems_text, {texts_.ok_button}, false, 0);
      break;
    }
  }
  status.CommandText = texts_.automated;
  status.automated_flag = false;
  control_.Refresh();
}

void RunCommands::DryVerify() {
  status.CommandText = texts_.dry_verify;
  status.automated_flag = false;
  m_.run.estimated_run_time_s = 0;
  {
    // It moves nothing, so it leaves nothing changed either: put back on every way out.
    const DryVerifyState saved(m_.config, m_.state, m_.modal, m_.tools, m_.fixtures, m_.motion_state,
                               m_.flow.stack, source_);
    m_.run.mode = RunMode::DryVerify;
    const double start = TimeSeconds();
    RunProgram();
    m_.run.estimated_run_time_s += TimeSeconds() - start;
    if (RunCompleted()) {
      status.CommandText = texts_.verified;
      Panel(texts_.verified_title,
            texts_.verified_text + DurationText(m_.run.estimated_run_time_s) + texts_.no_problems,
            {texts_.ok_button}, false, 0);
    } else {
      status.CommandText = texts_.program_errors;
      Panel(texts_.verify_failed_title, texts_.verify_failed_text, {texts_.ok_button}, false, 0);
    }
    m_.run.mode = RunMode::Idle;
  }
  // The program is back where it was, as a reset leaves it.
  status.end_flag = status.stop_flag = status.no_program_start;
  control_.Refresh();
}

}  // namespace moltrane
