#include "gcode/parse_state.h"

#include <algorithm>

namespace moltrane {

namespace {
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) < 33; }
bool IsLiteralChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
}  // namespace

ParseState::ParseState(ParserParts& parts_in, std::string_view line_in, bool acting_in)
    : parts(parts_in), acting(acting_in), line(line_in.substr(0, Block::kMaxLineLength)) {
  length = static_cast<int>(line.size());
}

bool ParseState::StartsWith(std::string_view word) const {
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

void Skip(ParseState& state) {
  while (!state.AtEnd() && IsBlankOrControl(state.At())) ++state.cursor;
  if (state.AtEnd()) return;
  if (state.At() == ';') {
    state.SkipRestOfLine();
    return;
  }
  if (state.At() != '(') return;
  ++state.cursor;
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

std::string_view ReadNumberLiteral(ParseState& state) {
  if (state.At() == '+') ++state.cursor;
  const int start = state.cursor;
  if (state.At() == '-') ++state.cursor;
  while (IsLiteralChar(state.At())) ++state.cursor;
  const std::string_view literal = state.line.substr(static_cast<std::size_t>(start),
                                                     static_cast<std::size_t>(state.cursor - start));
  if (literal.empty() || literal == "-") {
    state.Fail("Unable to retrieve a value");
    return {};
  }
  return literal;
}

std::string_view ReadValue(ParseState& state, std::string& storage) {
  switch (state.At()) {
    case '[':
      storage = ReadBracketExpression(state);
      return storage;
    case '#':
      storage = ReadVariableReference(state);
      return storage;
    default:
      return ReadNumberLiteral(state);
  }
}

}  // namespace moltrane
