#include <string>

#include "gcode/expression.h"
#include "gcode/parse_state.h"

namespace moltrane {

std::string ReadBracketExpression(ParseState& state) {
  ++state.cursor;  // the "["
  // Brackets do not nest: the first "]" ends the expression. Blanks and control characters are
  // dropped, so "[SIN 30]" names SIN30.
  std::string gathered;
  while (!state.AtEnd() && state.At() != ']') {
    const char c = state.At();
    if (c == '#') {
      gathered += ReadVariableReference(state);
      if (state.error) return {};
    } else {
      if (static_cast<unsigned char>(c) >= 33) gathered.push_back(c);
      ++state.cursor;
    }
  }
  if (state.AtEnd()) {
    state.Fail("Expression is missing a closing bracket");
    return {};
  }
  int error_position = 0;
  const double value = EvaluateExpression(gathered, error_position);
  std::string text = FormatExpressionValue(value);
  if (error_position != 0) {
    state.Fail("Error in expression: [" + gathered + "] at character " +
               std::to_string(error_position) + ".");
  }
  ++state.cursor;  // the "]"
  return text;
}

}  // namespace moltrane
