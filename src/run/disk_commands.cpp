// The commands of the run from disk: single step, single cycle, piecework, automated
// production and dry verification.
#include "config/offset_tables.h"
#include "report/time_text.h"
#include "run/disk_run.h"

namespace moltrane {

namespace {
constexpr const char* kOk = "   ~O~K   ";
}

void DiskRun::ResetFile() { ResetAndClearStack(); }

// Runs one block under the SingleStep mode and goes back to Idle whatever the block did, since
// StepDiskProgram leaves the mode alone.
void DiskRun::SingleStep() {
  source.CommandText = "Single Step";
  m_.run.mode = RunMode::SingleStep;
  StepDiskProgram();
  // After a stop or an end the text stays, because ActOn may have put the reason there, such as
  // "M00 Abort".
  if (!source.end_flag && !source.stop_flag) source.CommandText.clear();
  m_.run.mode = RunMode::Idle;
}

// Runs from the current line, so RunDiskProgram may first ask whether to reset. That question
// falls between the two clock readings. RunDiskProgram sets the mode back to Idle itself.
void DiskRun::SingleCycle() {
  source.CommandText = "Run Cycle";
  source.automated_flag = false;
  m_.run.mode = RunMode::Running;
  const double start = TimeSeconds();
  RunDiskProgram();
  const double took = TimeSeconds() - start;
  // Needs a program end without a stop. Running off the end of the file sets both flags, so it
  // lands in the problem branch.
  if (RunCompleted()) {
    source.CommandText = "Cycle Complete";
    Panel("Cycle Complete:", "Total run time was: " + DurationText(took) + " No problems found.", {kOk}, false, 0);
  } else {
    source.CommandText = "Problem Encountered";
    Panel("Problem Encountered:", " Correct problem and retry.", {kOk}, false, 0);
  }
  ShowWindow();
}

void DiskRun::Piecework() {
  source.CommandText = "Piecework";
  source.automated_flag = false;
  for (;;) {
    m_.run.mode = RunMode::Running;
    // Each part starts at the program start with an empty return stack. The reset also clears the
    // end flag of the part before, which would otherwise keep the next run from executing a block.
    ResetAndClearStack();
    const double start = TimeSeconds();
    RunDiskProgram();
    const double took = TimeSeconds() - start;
    if (!RunCompleted()) {
      Panel("Problem Encountered:", " Correct problem(s) and retry.", {kOk}, false, 0);
      break;
    }
    const int answer = Panel("Cycle Complete:",
                             "Run time for this part was: " + DurationText(took) +
                                 " Do you want to repeat the cycle or exit?.",
                             {" ~R~epeat ", "  ~E~xit  "}, true, 1);
    // Repeat is answer 1; Exit gives 2 and Esc gives 0, and both leave the loop.
    if (answer != 1 || m_.shutdown.Requested()) break;
  }
  ShowWindow();
}

// Makes the requested number of parts without a question between them. While automated_flag is
// set, M30Stop reports the program end without showing its panel, so the flag must be cleared
// again on the way out.
void DiskRun::Automated() {
  std::string count_text = "1";
  EntryBox box{"Automated Production Setup:", "How many parts do you want to make?", EntryKind::Integer, 8, 1,
               99999999};
  // Leaving here changes neither the command text nor the flag.
  if (!m_.oper.Enter(box, count_text)) return;
  const long count = std::atol(count_text.c_str());
  if (count < 1) return;
  source.automated_flag = true;
  const double first_start = TimeSeconds();
  for (long part = 1; part <= count; ++part) {
    source.CommandText = "Automated... Making part " + std::to_string(part) + " of " + std::to_string(count);
    if (part > 1) {
      // Only finished parts count. At the start of part 3, 120 elapsed seconds are divided by 2,
      // and the line reads "1 minute and 0.00 seconds."
      const double average = (TimeSeconds() - first_start) / static_cast<double>(part - 1);
      m_.oper.MessageLine("Average time to make a part is " + DurationText(average), 0x70);
    }
    m_.run.mode = RunMode::Running;
    ResetAndClearStack();
    RunDiskProgram();
    if (!RunCompleted() || m_.shutdown.Requested()) {
      Panel("Problem Encountered:", " Correct problem(s) and retry.", {kOk}, false, 0);
      break;
    }
  }
  source.CommandText = "Automated";
  source.automated_flag = false;
  ShowWindow();
}

void DiskRun::DryVerify() {
  source.CommandText = "Dry Verify";
  source.automated_flag = false;
  // Zeroed first because the time of the run is added to it below, on top of whatever the blocks
  // have put there.
  m_.run.estimated_run_time_s = 0;
  // What a verification may change, kept to be put back: it moves nothing, so it must leave
  // nothing changed either (a G92 under an offset rewrites the offset table).
  const ModalState modal = m_.modal;
  const MachineState state = m_.state;
  const ToolTable tools = m_.tools;
  const FixtureTable fixtures = m_.fixtures;
  const std::int32_t line = source.CurrentLine;
  m_.run.mode = RunMode::DryVerify;
  const double start = TimeSeconds();
  RunDiskProgram();
  m_.run.estimated_run_time_s += TimeSeconds() - start;
  if (RunCompleted()) {
    source.CommandText = "Verified";
    Panel("Syntax Verified:",
          "Estimated run time is: " + DurationText(m_.run.estimated_run_time_s) + " No problems found.", {kOk},
          false, 0);
  } else {
    source.CommandText = "Program Errors";
    Panel("Program Errors:", "Unable to estimate run time.  Correct problem and retry.", {kOk}, false, 0);
  }
  // Put back after success and failure alike, once the panel has been answered.
  m_.modal = modal;
  m_.state = state;
  m_.tools = tools;
  m_.fixtures = fixtures;
  // The run has moved the line and set flags, so the reset comes first and the line where the
  // verification began is sought from there. It must follow the RunCompleted test, which reads
  // those flags. Standard input cannot be rewound and stays where the run left it.
  if (source.Rewindable()) {
    source.Reset();
    source.GoToLine(line);
  }
  ShowWindow();
}

}  // namespace moltrane
