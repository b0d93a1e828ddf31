#pragma once
// What a run of a program leaves for its window to draw and for the next command to read: the
// end and stop flags, the automated flag, the command text, and whether the last run reached its
// program end. The cycle counter is the machine's (RunState).
#include <string>

namespace moltrane {

struct RunStatus {
  bool end_flag = false;        // a program end (M02, M30, the end of the text) was reached
  bool stop_flag = false;       // the run must stop
  bool automated_flag = false;  // automated production: an M30 ends the cycle without a question
  bool completed = false;       // the last run ended at M02 or M30
  bool reached_end = false;     // the last run reached its program end (kept across a reset)
  bool no_program_start = false;  // the last reset found no program start: nothing can run
  std::string CommandText;      // shown after "Command:" in the run window
};

}  // namespace moltrane
