#include "gcode/block_parser.h"

#include <string>

#include "gcode/opcodes.h"

namespace moltrane {

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

void ReadWord(ParseState& state) {
  const char letter = state.At();
  ++state.cursor;
  Skip(state);
  if (state.AtEnd()) {
    state.Fail("Line is missing a value, variable or expression.");
    return;
  }
  const char c = state.At();
  if ((c == '#' || c == '[') &&
      (letter == 'G' || letter == 'M' || letter == 'N' || letter == 'T')) {
    state.Fail(std::string("Variable or expression is not allowed for OpCode '") + letter + "'.");
    state.SkipRestOfLine();
    return;
  }
  double number = 0;
  // Most values are number literals: read them without the detour through ReadValue.
  const std::string_view value = c == '#' || c == '['
                                     ? ReadValue(state, state.word_value, number)
                                     : ReadNumberLiteral(state, number);
  if (state.drop_next_word) {
    state.drop_next_word = false;
    return;
  }
  // A word is added even when its value failed; the parse then ends with that error.
  if (!AddWord(state.parts.block, letter, value, number) && !state.error) {
    state.Fail("Line has too many words or a word that is too long.");
  }
}

void ReadOpcode(ParseState& state) {
  if (state.StartsWith("ASK")) {
    ReadAsk(state);
  } else if (state.StartsWith("SAY")) {
    ReadSay(state);
  } else if (state.StartsWith("IF")) {
    ReadIf(state);
  } else if (state.At() == '#') {
    ReadAssignment(state);
  } else {
    state.Fail(std::string("Line contains invalid OpCode of '") + state.At() + "'.");
  }
}

ResultCode Parse(std::string_view line, ParserParts& parts, bool acting) {
  Block& block = parts.block;
  ClearBlock(block);
  block.SetLine(line);
  ParseState state(parts, line, acting);
  // Refused whole: a cut line would run without its last words, or with half of one.
  if (line.size() > Block::kMaxLineLength) {
    state.Fail("Line is longer than " + std::to_string(Block::kMaxLineLength) + " characters.");
  }
  while (!state.AtEnd() && !state.error) {
    Skip(state);
    if (state.At() == '/' && !state.AtEnd()) {
      if (parts.execute_slash) {
        if (block.word_count == 0) state.SkipRestOfLine();
        state.drop_next_word = true;
      }
      ++state.cursor;
    }
    Skip(state);
    if (state.AtEnd()) break;
    if (IsLetter(state.At()) && !IsLetter(state.At(1))) {
      ReadWord(state);
    } else {
      ReadOpcode(state);
    }
  }
  // Every line leaves its own problem text: none at all, mostly, which needs no copy.
  if (state.error_text.empty()) parts.problem.Clear();
  else parts.problem.Set(state.error_text);
  if (!state.error) return ResultCode::Ok;
  parts.reporter.Trace("Problem parsing line: " + state.error_text);
  return ResultCode::Problem;
}

}  // namespace

ResultCode ParseBlock(std::string_view line, ParserParts& parts) {
  return Parse(line, parts, true);
}

ResultCode ParseBlockQuiet(std::string_view line, ParserParts& parts) {
  const bool tracing = parts.reporter.trace_enabled;
  parts.reporter.trace_enabled = false;
  const ResultCode result = Parse(line, parts, false);
  parts.reporter.trace_enabled = tracing;
  return result;
}

}  // namespace moltrane
