#pragma once
// The G and M dispatch tables: code number to handler. Every handler takes the executor's parts,
// reads its words from the block and returns a ResultCode with its message in ProblemText.
#include <cstdint>

#include "gcode/executor_parts.h"

namespace moltrane {

using CodeHandler = ResultCode (*)(ExecutorParts& parts);

// The handler of a code, or null when the table has none.
CodeHandler GHandlerFor(std::int32_t code);
CodeHandler MHandlerFor(std::int32_t code);

}  // namespace moltrane
