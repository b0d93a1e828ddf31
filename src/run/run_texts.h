#pragma once
// The texts and rules in which the run commands of one program source differ from another's:
// a file from disk shows them in its run window's message panel. Data, so the commands
// themselves are written once.
#include <string>

namespace moltrane {

struct RunTexts {
  // Running into the end of the text: the warning; the run ends stopped.
  std::string end_of_text;
  std::string end_flag_set;  // a step after the program end
  // The program counter question when a run starts away from line 1.
  std::string counter_title, counter_text, counter_reset, counter_continue;
  std::string ok_button;
  std::string cycle_complete_title, cycle_complete_text, no_problems;
  std::string problem_title, problem_text, problems_text;
  std::string repeat_text, repeat_button, exit_button;
  std::string automated_title, automated_prompt, automated_status, automated_average;
  std::string verified_title, verified_text, verify_failed_title, verify_failed_text;
  std::string file_error_title, close_failed;
  // Commands' texts after "Command:".
  std::string single_step, run_cycle, cycle_complete, problem_encountered, piecework, automated,
      dry_verify, verified, program_errors;
};

// The run window of a file run from disk.
const RunTexts& DiskRunTexts();

}  // namespace moltrane
