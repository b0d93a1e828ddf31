// The opcodes that talk to the operator. Both act only when the parser acts, and both end the
// line: what follows them is never read (except after "SAY #0").
#include <cmath>
#include <string>

#include "gcode/number_text.h"
#include "gcode/opcodes.h"

namespace moltrane {

namespace {

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The variable number behind "#", truncated toward zero; nothing when reading it failed.
std::optional<double> ReadTruncatedNumber(ParseState& state, std::string& number_text) {
  // The text read may refer to this local storage, which ends with the function, so the caller
  // gets a copy.
  std::string storage;
  const std::string_view text = ReadValue(state, storage);
  if (state.error) return std::nullopt;
  number_text.assign(text);
  // Text that is no number counts as 0 here. 12.7 gives 12, while number_text keeps 12.7 for the
  // box title.
  return std::trunc(NumberOrZero(text));
}

}  // namespace

void ReadAsk(ParseState& state) {
  if (!state.acting) {
    state.SkipRestOfLine();
    return;
  }
  state.cursor += 3;  // "ASK"
  Skip(state);
  // Without a "#" the line ends quietly, where SAY fails it.
  if (state.At() != '#') {
    state.SkipRestOfLine();
    return;
  }
  ++state.cursor;
  std::string number_text;
  const std::optional<double> number = ReadTruncatedNumber(state, number_text);
  if (!number) return;
  // Skipping the rest does not lose the prompt: CommentText reads the block's stored line, not the
  // cursor.
  state.SkipRestOfLine();
  if (!IsVariableNumber(*number)) {
    state.Fail("Variable number out of Range");
    return;
  }
  const int variable = static_cast<int>(*number);
  const std::string comment = CommentText(state.parts.block);
  EntryBox box;
  box.title = " Variable " + number_text + " ";
  box.prompt = comment.empty() ? "Value : " : comment + ": ";
  box.kind = EntryKind::Text;
  box.max_length = UserVariables::kMaxLength;
  // The box is handed the current text, and the same string is what gets checked and stored
  // afterwards.
  std::string value = state.parts.variables.GetVariable(variable);
  if (!state.parts.op.Enter(box, value)) {
    state.Fail("Entry of variable cancelled.");
    return;
  }
  // The store would trim a blank entry to nothing and accept it, so it is refused here and the old
  // value stays.
  if (IsBlankText(value)) {
    state.Fail("Attempt to enter empty variable");
    return;
  }
  ProblemText store_problem;
  // A Warning fails the line as well, although the shortened text is stored by then.
  if (state.parts.variables.SetVariable(variable, value, store_problem) != ResultCode::Ok) {
    state.Fail(store_problem.Text());
  }
}

void ReadSay(ParseState& state) {
  if (!state.acting) {
    state.SkipRestOfLine();
    return;
  }
  // Called before the checks, so it also happens for a SAY that fails below.
  state.parts.op.SayStarting();
  state.cursor += 3;  // "SAY"
  Skip(state);
  if (state.At() != '#') {
    state.Fail("Say requires a variable to store data.");
    return;
  }
  ++state.cursor;
  Operator& op = state.parts.op;
  if (state.At() == '0') {
    op.MessageLine(std::string(80, ' '), kMessageLineClear);
    ++state.cursor;  // parsing goes on after the "0"
    return;
  }
  std::string storage;
  const std::string_view text = ReadValue(state, storage);
  if (state.error) return;
  const std::string number_text(text);
  state.SkipRestOfLine();
  // Unlike in ASK, text that is no number gets its own failure instead of counting as 0.
  const std::optional<double> number = ReadNumberText(number_text);
  if (!number) {
    state.Fail("Error converting value");
    return;
  }
  // Truncated before the range test: 5.9 names variable 5, though the default label shows it as
  // written.
  const double truncated = std::trunc(*number);
  if (!IsVariableNumber(truncated)) {
    state.Fail("Variable number out of range.");
    return;
  }
  const std::string comment = CommentText(state.parts.block);
  const std::string label = comment.empty() ? "Variable " + number_text + ":" : comment;
  op.MessageLine(std::string(80, ' '), kMessageLineClear);
  op.MessageLine(label + " " + state.parts.variables.GetVariable(static_cast<int>(truncated)),
                 kMessageLineSay);
}

}  // namespace moltrane
