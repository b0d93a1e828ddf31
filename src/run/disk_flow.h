#pragma once
// Program flow over the disk source: the jump (M97), the subroutine call (M98, also M60) and
// return (M99, also M62). A jump names its target with the dialect's `Jump_Target` word; the
// target is the first line from the program start whose own N word has that number, found by
// parsing the lines quietly. A call pushes the calling line's number and jumps; a return pops
// it and goes back to that line, so the run continues after the call.
#include "config/machine_config.h"
#include "config/run_state.h"
#include "gcode/block.h"
#include "gcode/parse_state.h"
#include "report/problem_text.h"
#include "report/result_code.h"
#include "run/flow_source.h"
#include "run/return_stack.h"

namespace moltrane {

struct FlowParts {
  const MachineConfig& config;
  const RunState& run;
  Block& block;  // the block being executed
  // The parser's parts; searches parse into a block of their own with their own problem text,
  // so neither the current block nor the problem text is overwritten by a search.
  ParserParts& parser;
  ProblemText& problem;
  ReturnStack& stack;
  FlowSource& source;
};

ResultCode DiskJump(FlowParts& parts);                          // M97
ResultCode DiskCall(FlowParts& parts, bool called_as_m60);      // M98, M60
ResultCode DiskReturn(FlowParts& parts, bool called_as_m62);    // M99, M62

inline constexpr const char* kNeedsProgramFile =
    "Jumps and subroutines need a program file, not standard input.";

}  // namespace moltrane
