/*
 * Reads the pieces of one line at the cursor of a ParseState and moves the cursor past what was
 * read. ReadValue chooses the reader by the character it stands at and gives back both the text
 * and its number. Trouble is left in the state through Fail, so a caller has to look at the error
 * flag as well as at the result.
 */
#include "gcode/parse_state.h"

#include <algorithm>
#include <cstdint>

#include "gcode/number_text.h"

namespace moltrane {

bool ParseState::StartsWith(std::string_view word) const {
  // Clamping the cursor keeps the remainder at 0 or more, so the conversion to an unsigned size
  // cannot wrap.
  if (static_cast<std::size_t>(length - std::min(cursor, length)) < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (At(static_cast<int>(i)) != word[i]) return false;
  }
  return true;
}

void ParseState::Fail(std::string_view message) {
  error = true;
  error_text.assign(message);
}

void SkipComment(ParseState& state) {
  if (state.AtEnd()) return;
  if (state.At() == ';') {
    state.SkipRestOfLine();
    return;
  }
  if (state.At() != '(') return;
  ++state.cursor;
  // "(a(b)c)" closes at its last ")"; a comment left open takes the rest of the line without an
  // error.
  int depth = 1;
  while (!state.AtEnd()) {
    const char c = state.At();
    ++state.cursor;
    if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return;
    }
  }
}

namespace detail {
double LongLiteralValue(std::string_view literal) { return NumberOrZero(literal); }

std::string_view FailNoValue(ParseState& state) {
  state.Fail("Unable to retrieve a value");
  // Empty, and in the line at the cursor as every literal's view is.
  return {state.line.data() + state.cursor, 0};
}
}  // namespace detail

std::string_view ReadNumberLiteral(ParseState& state) {
  double ignored = 0;
  return ReadNumberLiteral(state, ignored);
}

std::string_view ReadValue(ParseState& state, std::string& storage, double& number) {
  switch (state.At()) {
    case '[':
      storage = ReadBracketExpression(state);
      number = NumberOrZero(storage);
      return storage;
    case '#':
      storage = ReadVariableReference(state);
      number = NumberOrZero(storage);
      return storage;
    default:
      return ReadNumberLiteral(state, number);
  }
}

std::string_view ReadValue(ParseState& state, std::string& storage) {
  double ignored = 0;
  return ReadValue(state, storage, ignored);
}

}  // namespace moltrane
