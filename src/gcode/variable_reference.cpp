#include "gcode/number_text.h"
#include "gcode/parse_state.h"

namespace moltrane {

std::optional<double> ReadVariableAddress(ParseState& state) {
  // Each further "#", and each "[" inside an address, reads an address within this one: a line
  // of thousands of them ends in an error, not in a stack overflow.
  if (state.indirection >= kMaxIndirection) {
    state.Fail("Error parsing variable's address.");
    state.SkipRestOfLine();
    return std::nullopt;
  }
  struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(d) { ++depth; }
    ~Nested() { --depth; }
  } nested{state.indirection};
  ++state.cursor;  // the "#"
  Skip(state);
  std::string storage;
  const std::string_view text = ReadValue(state, storage);
  const std::optional<double> number = state.error ? std::nullopt : ReadNumberText(text);
  if (!number) {
    state.Fail("Error parsing variable's address.");
    return std::nullopt;
  }
  return RoundHalfEven(*number);
}

bool IsVariableNumber(double number) {
  return number >= UserVariables::kFirst && number <= UserVariables::kLast;
}

void FailVariableRange(ParseState& state) {
  state.Fail("Error - variable out of range (1 - 9999).");
}

std::string ReadVariableReference(ParseState& state) {
  const std::optional<double> number = ReadVariableAddress(state);
  if (!number) return {};
  if (!IsVariableNumber(*number)) {
    FailVariableRange(state);
    return {};
  }
  std::string text = state.parts.variables.GetVariable(static_cast<int>(*number));
  // A variable that was never set reads as 0.
  return text.empty() ? std::string(1, '0') : text;
}

}  // namespace moltrane
