#include "gcode/parse_state.h"

#include <algorithm>
#include <cstdint>

#include "gcode/number_text.h"

namespace moltrane {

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

void SkipComment(ParseState& state) {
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

namespace {
bool IsLiteralChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Passes the digits at `i`, adding them to `whole`.
int ReadDigits(const char* text, int i, int length, std::uint64_t& whole) {
  for (; i < length; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit > 9) break;
    whole = whole * 10 + digit;
  }
  return i;
}
}  // namespace

std::string_view ReadNumberLiteral(ParseState& state, double& number) {
  // Literal characters are the same in either case, so the line is read as given.
  const char* const text = state.line.data();
  const int length = state.length;
  int i = state.cursor;
  if (i < length && text[i] == '+') ++i;
  const int start = i;
  const bool negative = i < length && text[i] == '-';
  if (negative) ++i;
  // Digits, a point, digits: the short form the number rule reads with one division.
  std::uint64_t whole = 0;
  const int integer_start = i;
  i = ReadDigits(text, i, length, whole);
  int digits = i - integer_start;
  int decimals = 0;
  if (i < length && text[i] == '.') {
    const int fraction_start = ++i;
    i = ReadDigits(text, i, length, whole);
    decimals = i - fraction_start;
    digits += decimals;
  }
  // Whatever literal characters follow (a second point) make no short form.
  const bool short_form = !(i < length && IsLiteralChar(text[i]));
  while (i < length && IsLiteralChar(text[i])) ++i;
  state.cursor = i;
  const std::string_view literal = state.line.substr(static_cast<std::size_t>(start),
                                                     static_cast<std::size_t>(i - start));
  number = 0;
  if (literal.empty() || (negative && literal.size() == 1)) {
    state.Fail("Unable to retrieve a value");
    return {};
  }
  if (short_form && digits >= 1 && digits <= kShortDecimalDigits)
    number = ShortDecimalValue(whole, decimals, negative);
  else
    number = NumberOrZero(literal);
  return literal;
}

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
