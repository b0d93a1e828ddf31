#pragma once
// The block executor: carries out the block the parser has just filled, its words in the fixed
// order of the language (M words, T words, the N word, a lone F or S, then the G words), each
// code dispatched through its table to its handler.
#include <string>

#include "gcode/executor_parts.h"

namespace moltrane {

ResultCode ExecuteBlock(ExecutorParts& parts);

// The Esc key or the emergency stop input: spindle off, then the operator chooses. Ok to go on
// (the spindle restarted as it was), Aborted with "User abort".
ResultCode EmergencyStopConfirmation(ExecutorParts& parts);

// The unknown-code message: "G word \"5\" is not implemented or understood.".
std::string UnknownCodeText(char letter, std::int32_t code);

}  // namespace moltrane
