#pragma once
// The operator opcodes the block parser hands over with its cursor at the opcode.
#include <cstdint>

#include "gcode/parse_state.h"

namespace moltrane {

// "#" number "=" value. Stores only when the parser acts; the range is checked either way.
void ReadAssignment(ParseState& state);
// "ASK #n": asks the operator for variable n through an entry box. Ignores the rest of the line.
void ReadAsk(ParseState& state);
// "SAY #n": shows variable n on the message line; "SAY #0" clears the line and parsing goes on.
void ReadSay(ParseState& state);
// "IF a cmp b": the rest of the line is read only when the comparison holds.
void ReadIf(ParseState& state);

// Message line colours: light grey on blue (the cleared line), yellow on red (a message).
inline constexpr std::uint8_t kMessageLineClear = 0x17;
inline constexpr std::uint8_t kMessageLineSay = 0x4E;

}  // namespace moltrane
