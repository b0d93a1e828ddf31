#pragma once
// The block parser: turns one line of part-program text into the block, running the operator
// opcodes of the line (assignment, ASK, SAY, IF) and resolving variable references and bracketed
// expressions as it reads, left to right.
#include <string_view>

#include "gcode/parse_state.h"
#include "report/result_code.h"

namespace moltrane {

// Ok when the line was read without error, Problem on any parse error. The problem text holds
// the error text afterwards (empty on success) and the trace gets "Problem parsing line: " and
// the text. A line is read whole; one longer than Block::kMaxLineLength is refused.
ResultCode ParseBlock(std::string_view line, ParserParts& parts);

// The same with the opcodes' side effects off (assignments evaluated but not stored, ASK and SAY
// skip the rest of the line) and the trace switched off for the call. Used to read lines while
// searching a program.
ResultCode ParseBlockQuiet(std::string_view line, ParserParts& parts);

}  // namespace moltrane
