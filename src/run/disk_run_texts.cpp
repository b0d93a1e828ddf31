/*
 * Supplies the wording of the run from disk as one constant record: titles, messages, buttons and
 * command texts. DiskRunTexts fills it on the first call and hands out the same object each time.
 * DiskRun spells much of this wording out itself, so a text changed here must be changed there too
 * if the two are to stay alike.
 */
#include "run/run_texts.h"

namespace moltrane {

const RunTexts& DiskRunTexts() {
  // Being static, the record is built once and the returned reference stays good after the call.
  static const RunTexts texts = [] {
    RunTexts t;
    t.end_of_text = "End-of-file encountered.";
    t.end_flag_set = "Program stop encountered. Reset file to procede.";
    t.counter_title = "Warning: Program counter";
    t.counter_text = "Do you wish to 'reset' it or 'continue' from it's current position?";
    t.counter_reset = " ~R~eset  ";
    t.counter_continue = "~C~ontinue";
    t.ok_button = "   ~O~K   ";
    t.cycle_complete_title = "Cycle Complete:";
    // The closing blank matters, since a duration is meant to follow: "Total run time was: " with
    // "5.50 seconds." and the next text, which opens with its own blank.
    t.cycle_complete_text = "Total run time was: ";
    t.no_problems = " No problems found.";
    t.problem_title = "Problem Encountered:";
    t.problem_text = " Correct problem and retry.";
    t.problems_text = " Correct problem(s) and retry.";
    t.repeat_text = "Run time for this part was: ";
    t.repeat_button = " ~R~epeat ";
    t.exit_button = "  ~E~xit  ";
    t.automated_title = "Automated Production Setup:";
    t.automated_prompt = "How many parts do you want to make?";
    t.automated_status = "Automated... Making part ";
    t.automated_average = "Average time to make a part is ";
    t.verified_title = "Syntax Verified:";
    t.verified_text = "Estimated run time is: ";
    t.verify_failed_title = "Program Errors:";
    t.verify_failed_text = "Unable to estimate run time.  Correct problem and retry.";
    t.file_error_title = "File Error:";
    t.close_failed = "Unable to properly close the file.";
    t.single_step = "Single Step";
    t.run_cycle = "Run Cycle";
    t.cycle_complete = "Cycle Complete";
    t.problem_encountered = "Problem Encountered";
    t.piecework = "Piecework";
    t.automated = "Automated";
    t.dry_verify = "Dry Verify";
    t.verified = "Verified";
    t.program_errors = "Program Errors";
    return t;
  }();
  return texts;
}

}  // namespace moltrane
