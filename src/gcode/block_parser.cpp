#include "gcode/block_parser.h"

#include <array>
#include <string>

#include "gcode/opcodes.h"

namespace moltrane {

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The characters a number literal starts with: a digit, ".", "+" or "-".
constexpr std::array<bool, 256> kLiteralStarts = [] {
  std::array<bool, 256> starts{};
  for (int c = '0'; c <= '9'; ++c) starts[static_cast<std::size_t>(c)] = true;
  starts['.'] = true;
  starts['+'] = true;
  starts['-'] = true;
  return starts;
}();

constexpr std::string_view kTooManyWords = "Line has too many words or a word that is too long.";

// Adds the word just read, unless a block delete drops it.
void KeepWord(ParseState& state, char letter, std::string_view value, double number) {
  if (state.drop_next_word) {
    state.drop_next_word = false;
    return;
  }
  // A word is added even when its value failed; the parse then ends with that error.
  const bool added = AddWord(state.parts.block, letter, value, number);
  if (!added && !state.error) state.Fail(kTooManyWords);
}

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
  KeepWord(state, letter, value, number);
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

// One step of the line with all its turns: comments, a block delete, a word of any form or an
// opcode.
void ReadStep(ParseState& state) {
  Skip(state);
  if (state.At() == '/' && !state.AtEnd()) {
    if (state.parts.execute_slash) {
      if (state.parts.block.word_count == 0) state.SkipRestOfLine();
      state.drop_next_word = true;
    }
    ++state.cursor;
  }
  Skip(state);
  if (state.AtEnd()) return;
  if (IsLetter(state.At()) && !IsLetter(state.At(1))) {
    ReadWord(state);
  } else {
    ReadOpcode(state);
  }
}

ResultCode Parse(std::string_view line, ParserParts& parts, bool acting) {
  Block& block = parts.block;
  // The places the last line left in use are cleared once this line's words are in, as
  // ClearBlock would leave them: most are taken again by this line's words, which are written
  // whole.
  const int used = block.word_count;
  block.word_count = 0;
  block.first_words.fill(0);
  block.SetLine(line);
  // The block's copy of the line, which a NUL follows.
  ParseState state(parts, block.Line(), acting);
  // Refused whole: a cut line would run without its last words, or with half of one.
  if (line.size() > Block::kMaxLineLength) {
    state.Fail("Line is longer than " + std::to_string(Block::kMaxLineLength) + " characters.");
  }
  // The common word, a letter with a number literal right after it ("X12.5", "g1"), is read here
  // with the place in the line kept in a local: nothing between them for Skip to pass and no
  // expression to tell, so the literal is read at once. Any other step goes through ReadStep at
  // the cursor.
  const char* const text = state.line.data();
  const char* const end = text + state.length;
  const char* p = text;
  while (!state.error) {
    // Blanks and control characters are what Skip passes first, and all it passes before a
    // word: passed here, they leave the usual word to be read at once. The character after the
    // letter is at worst the NUL after the line.
    while (p < end && static_cast<unsigned char>(*p) < 33) ++p;
    if (p >= end) break;
    // A letter in either case, and nothing else, sets these bits to a..z; the slot names its
    // upper-case form. A word that a block delete drops, and a literal that fails, take the
    // long way.
    const unsigned slot = (static_cast<unsigned char>(*p) | 0x20u) - unsigned{'a'};
    if (slot < 26 && kLiteralStarts[static_cast<unsigned char>(p[1])] && !state.drop_next_word) {
      const NumberLiteral literal = ScanNumberLiteral(p + 1);
      if (!literal.none) {
        p = literal.end;
        if (!AddLineWord(block, slot, literal.Text(), literal.number)) {
          state.Fail(kTooManyWords);
        }
        continue;
      }
    }
    state.cursor = static_cast<int>(p - text);
    ReadStep(state);
    p = text + state.cursor;
  }
  for (int n = block.word_count; n < used; ++n) {
    block.words[static_cast<std::size_t>(n)].letter = 0;
    block.words[static_cast<std::size_t>(n)].length = 0;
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
