#pragma once
// The dry pass behind the toolpath preview: the program run from its program start as Dry
// Verify runs it, moving nothing, with every move handed to a toolpath sink. Nobody is asked
// anything: every question gets the answer that lets the run go on (as the headless runs
// answer), and nothing is drawn but the picture. Everything the pass changes is put back on
// every way out: the positions, the modal state, the tables, the user variables, the return
// stack, the run state, the gear, the machine's motion and the operator. A program read from
// disk is read forward through a source of its own, so it takes constant memory and the run's
// place in the file stays where it was.
//
// Esc stops a pass: every so many blocks the pass looks at the keys of the operator it stood in
// for (other keys waiting then are dropped), so that a long program does not hold the screen.
#include <cstdint>
#include <string>

#include "report/operator_switch.h"
#include "run/machine.h"
#include "run/program_source.h"
#include "run/toolpath_move.h"

namespace moltrane {

struct PreviewOutcome {
  bool reached_end = false;
  // Where and why the pass stopped short of the program end (line 0: before any block).
  std::int32_t stopped_line = 0;
  std::string stopped_text;
  bool escaped = false;  // the operator stopped it with Esc
};

PreviewOutcome RunPreviewPass(Machine& machine, OperatorSwitch& oper, ProgramSource& source, ToolpathSink& sink);

}  // namespace moltrane
