#pragma once
// The parts the block parser works on, and its state for one line. The readers declared here are
// shared by the parser, the expression gathering and the variable opcodes; each works at the
// cursor and leaves it after what it read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/user_variables.h"
#include "gcode/block.h"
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
  ParseState(ParserParts& parts, std::string_view line, bool acting);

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

  // The line as given; read through At(), which upper-cases, so a line of any length is read
  // without a copy.
  std::string_view line;
  int length = 0;
  int cursor = 0;  // 0-based index into the line
  bool error = false;
  std::string error_text;
  bool drop_next_word = false;  // set by a block delete inside a line
  int indirection = 0;          // variable addresses being read, one inside the other
  std::string word_value;       // the text of a word's expression or variable, reused word to word
};

// At ";" or "(": passes the one comment there (";" ends the line, "(" a parenthesised comment
// with nesting).
void SkipComment(ParseState& state);
// Passes blanks and control characters, then at most one comment. Blanks after that comment are
// left for the next call.
inline void Skip(ParseState& state) {
  // Called before and after every word: the usual case, a word right at the cursor, costs no call.
  const char* const text = state.line.data();
  int i = state.cursor;
  while (i < state.length && static_cast<unsigned char>(text[i]) < 33) ++i;
  state.cursor = i;
  if (i < state.length && (text[i] == ';' || text[i] == '(')) SkipComment(state);
}

// An optional "+" (dropped), an optional "-", then every digit and ".". Fails with "Unable to
// retrieve a value" when that leaves nothing but a lone "-". The view points into the line.
std::string_view ReadNumberLiteral(ParseState& state);
// The same, with the literal's value by the number rule (0 when it is none) read in the same pass.
std::string_view ReadNumberLiteral(ParseState& state, double& number);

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
