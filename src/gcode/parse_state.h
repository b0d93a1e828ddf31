#pragma once
// The parts the block parser works on, and its state for one line. The readers declared here are
// shared by the parser, the expression gathering and the variable opcodes; each works at the
// cursor and leaves it after what it read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/user_variables.h"
#include "gcode/block.h"
#include "gcode/number_text.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/reporter.h"

namespace moltrane {

// The machine's own parts, by reference: built once and kept by the caller, so each line sees the
// block delete switch as it stands then.
struct ParserParts {
  Block& block;
  UserVariables& variables;
  Operator& op;
  Reporter& reporter;
  ProblemText& problem;
  const bool& execute_slash;  // the block delete switch (MachineState::Execute_Slash)
};

struct ParseState {
  // `line_in` must be followed by a NUL character, as the text of a std::string is: the readers
  // of literals stop at the first character that is not theirs, and so need no look at the end.
  ParseState(ParserParts& parts_in, std::string_view line_in, bool acting_in)
      : parts(parts_in), acting(acting_in), line(line_in.substr(0, Block::kMaxLineLength)),
        length(static_cast<int>(line.size())), error_text(parts_in.block.parse_problem),
        word_value(parts_in.block.parse_word) {
    error_text.clear();
  }

  ParserParts& parts;
  const bool acting;  // opcodes act (assignments store, ASK asks, SAY shows)

  // Character at the cursor, upper-cased (only a..z change); 0 past the end of the line.
  char At() const { return cursor < length ? Upper(line[static_cast<std::size_t>(cursor)]) : '\0'; }
  char At(int offset) const {
    const int i = cursor + offset;
    return i >= 0 && i < length ? Upper(line[static_cast<std::size_t>(i)]) : '\0';
  }
  bool AtEnd() const { return cursor >= length; }
  bool StartsWith(std::string_view word) const;
  void SkipRestOfLine() { cursor = length; }

  // Sets the error flag and text; a later call in the same step overwrites the text.
  void Fail(std::string_view message);

  static char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

  // The line as given, with a NUL after it; read through At(), which upper-cases, so a line of
  // any length is read without a copy.
  std::string_view line;
  int length = 0;
  int cursor = 0;  // 0-based index into the line
  bool error = false;
  std::string& error_text;  // the block's, so a line builds no string of its own
  bool drop_next_word = false;  // set by a block delete inside a line
  int indirection = 0;          // variable addresses being read, one inside the other
  std::string& word_value;      // the text of a word's expression or variable, reused word to word
};

// At ";" or "(": passes the one comment there (";" ends the line, "(" a parenthesised comment
// with nesting).
void SkipComment(ParseState& state);
// The characters Skip passes or starts a comment at: blanks, control characters, ";" and "(".
inline constexpr std::array<bool, 256> kSkipStarts = [] {
  std::array<bool, 256> starts{};
  for (int c = 0; c < 33; ++c) starts[static_cast<std::size_t>(c)] = true;
  starts[';'] = true;
  starts['('] = true;
  return starts;
}();

// Passes blanks and control characters, then at most one comment. Blanks after that comment are
// left for the next call.
inline void Skip(ParseState& state) {
  // Called before and after every word: the usual case, a word right at the cursor, is told by
  // one look at that character and costs no call.
  const char* const text = state.line.data();
  int i = state.cursor;
  if (i >= state.length || !kSkipStarts[static_cast<unsigned char>(text[i])]) return;
  while (i < state.length && static_cast<unsigned char>(text[i]) < 33) ++i;
  state.cursor = i;
  if (i < state.length && (text[i] == ';' || text[i] == '(')) SkipComment(state);
}

// An optional "+" (dropped), an optional "-", then every digit and ".". Fails with "Unable to
// retrieve a value" when that leaves nothing but a lone "-". The view points into the line.
std::string_view ReadNumberLiteral(ParseState& state);

namespace detail {
// The rare ways out of ReadNumberLiteral, kept out of line.
double LongLiteralValue(std::string_view literal);
std::string_view FailNoValue(ParseState& state);
}  // namespace detail

// A number literal as the readers take it: its text (past a dropped "+"), where it ends and its
// value by the number rule (0 when it is none). `none`: nothing after the signs, no literal.
struct NumberLiteral {
  const char* start;
  const char* end;
  double number;
  bool none;

  std::string_view Text() const { return {start, static_cast<std::size_t>(end - start)}; }
};

// Reads the literal at `p`, which a NUL ends at the latest: the NUL after a line ends every
// literal, so the end is never asked for. Literal characters are the same in either case, so the
// line is read as given. Inline: every word of every line is read through it.
inline NumberLiteral ScanNumberLiteral(const char* p) {
  // The usual literal starts with its first digit: the signs are looked for only when it does
  // not.
  bool negative = false;
  if (static_cast<unsigned char>(*p) - unsigned{'0'} > 9) {
    p += *p == '+';
    negative = *p == '-';
  }
  const char* const start = p;
  p += negative;
  // The short form (digits, a point, digits) that the number rule reads with one division is
  // gathered as it is passed: the whole digits, then after one point the decimals, each run in a
  // loop of its own that asks one question per character.
  const char* const first_digit = p;
  std::uint64_t whole = 0;
  unsigned digit = 0;
  while ((digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
    whole = whole * 10 + digit;
    ++p;
  }
  int decimals = 0;
  const bool point = *p == '.';
  if (point) {
    const char* const first_decimal = ++p;
    while ((digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
      whole = whole * 10 + digit;
      ++p;
    }
    decimals = static_cast<int>(p - first_decimal);
    if (*p == '.') {
      // A second point makes a literal of any other form ("1.2.3"): it runs on over every digit
      // and point, and the number rule reads it whole.
      while ((static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9 || *p == '.') ++p;
      const std::string_view literal(start, static_cast<std::size_t>(p - start));
      return {start, p, detail::LongLiteralValue(literal), false};
    }
  }
  const int digits = static_cast<int>(p - first_digit) - (point ? 1 : 0);
  if (digits >= 1 && digits <= kShortDecimalDigits) {
    return {start, p, ShortDecimalValue(whole, decimals, negative), false};
  }
  // Nothing after the signs: no literal at all.
  if (p == first_digit) return {start, p, 0, true};
  const std::string_view literal(start, static_cast<std::size_t>(p - start));
  return {start, p, detail::LongLiteralValue(literal), false};
}

// The same at the cursor, which it leaves after the literal; fails with "Unable to retrieve a
// value" when there is none. The view points into the line.
inline std::string_view ReadNumberLiteral(ParseState& state, double& number) {
  const char* const text = state.line.data();
  const NumberLiteral literal = ScanNumberLiteral(text + state.cursor);
  state.cursor = static_cast<int>(literal.end - text);
  number = literal.number;
  if (literal.none) return detail::FailNoValue(state);
  return literal.Text();
}

// At "[": gathers to the first "]", replacing variable references by their texts, and evaluates.
// Returns the value with 15 decimals, empty when the closing bracket is missing.
std::string ReadBracketExpression(ParseState& state);

// At "#": the text of the referenced variable ("0" for a variable never set).
std::string ReadVariableReference(ParseState& state);

// At "#": passes it, Skips and reads the variable's number ("[" expression, "#" indirection, else
// a literal), rounded to the nearest integer. Fails with "Error parsing variable's address." when
// that is not a number, and also, ending the line there, when addresses nest more than
// kMaxIndirection deep; the range is left to the caller.
constexpr int kMaxIndirection = 1000;
std::optional<double> ReadVariableAddress(ParseState& state);
// 1..9999; else FailVariableRange gives the operator the valid range.
bool IsVariableNumber(double number);
void FailVariableRange(ParseState& state);

// An operand of an opcode or a word value: "[" expression, "#" variable reference, else a number
// literal. The result views `storage` or the line.
std::string_view ReadValue(ParseState& state, std::string& storage);
// The same, with the value's number by the number rule (0 when it is none).
std::string_view ReadValue(ParseState& state, std::string& storage, double& number);

}  // namespace moltrane
