// The opcodes that run in both parse modes: the variable assignment and IF.
#include <string>

#include "gcode/number_text.h"
#include "gcode/opcodes.h"

namespace moltrane {

void ReadAssignment(ParseState& state) {
  const std::optional<double> number = ReadVariableAddress(state);
  if (!number) return;
  Skip(state);
  if (state.At() != '=') {
    state.Fail("Opcode of '#' is missing the assignment operator '='.");
    return;
  }
  ++state.cursor;
  Skip(state);
  std::string storage;
  const std::string_view value = ReadValue(state, storage);
  if (state.error) {
    state.Fail("Error parsing variable's value.");
    return;
  }
  if (!IsVariableNumber(*number)) {
    FailVariableRange(state);
    return;
  }
  if (!state.acting) return;
  ProblemText store_problem;
  // A truncated value is stored all the same; the line still fails.
  if (state.parts.variables.SetVariable(static_cast<int>(*number), value, store_problem) !=
      ResultCode::Ok) {
    state.Fail("Error setting variable's value. " + store_problem.Text());
  }
}

namespace {

// "[" expression, "#" variable reference, else a literal; read as a number (0 if it is none).
std::optional<double> ReadIfOperand(ParseState& state) {
  std::string storage;
  const std::string_view text = ReadValue(state, storage);
  if (state.error) return std::nullopt;
  return NumberOrZero(text);
}

struct Comparator {
  std::string_view name;
  bool (*holds)(double, double);
};

// The two doubles are compared exactly.
constexpr Comparator kComparators[] = {
    {"EQ", [](double a, double b) { return a == b; }},
    {"GE", [](double a, double b) { return a >= b; }},
    {"GT", [](double a, double b) { return a > b; }},
    {"LE", [](double a, double b) { return a <= b; }},
    {"LT", [](double a, double b) { return a < b; }},
    {"NE", [](double a, double b) { return a != b; }},
};

}  // namespace

void ReadIf(ParseState& state) {
  state.cursor += 2;  // "IF"
  Skip(state);
  const std::optional<double> left = ReadIfOperand(state);
  if (!left) return;
  Skip(state);
  const Comparator* found = nullptr;
  for (const Comparator& c : kComparators) {
    if (state.StartsWith(c.name)) found = &c;
  }
  if (found == nullptr) {
    state.Fail("If statement condition: Invalid comparator.");
    return;
  }
  state.cursor += 2;
  Skip(state);
  const std::optional<double> right = ReadIfOperand(state);
  if (!right) return;
  // Words read before the IF stay in the block either way.
  if (!found->holds(*left, *right)) state.SkipRestOfLine();
}

}  // namespace moltrane
