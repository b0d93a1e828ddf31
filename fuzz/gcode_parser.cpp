// Feeds arbitrary bytes to the block parser (acting and quiet) and to the expression evaluator.
// Beyond the sanitizers it checks what callers rely on: a result of 0 or 2, at most 25 words of
// at most 30 characters, and never a NaN or an infinity in a value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/user_variables.h"
#include "gcode/block_parser.h"
#include "gcode/expression.h"
#include "gcode/number_text.h"
#include "platform/console.h"
#include "support/scripted_operator.h"

namespace {

using namespace moltrane;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckBlock(const Block& block, ResultCode result) {
  Check(result == ResultCode::Ok || result == ResultCode::Problem);
  Check(block.word_count >= 0 && block.word_count <= Block::kMaxWords);
  for (int i = 0; i < block.word_count; ++i) {
    const std::string_view value = block.words[i].Value();
    Check(value.size() <= Word::kMaxValueLength);
    Check(value.find("inf") == std::string_view::npos && value.find("nan") == std::string_view::npos);
    Check(std::isfinite(WordReal(block, block.words[i].letter)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  int error_position = 0;
  const double value = EvaluateExpression(text, error_position);
  Check(std::isfinite(value));
  Check(error_position >= 0);

  Block block;
  UserVariables variables;
  ProblemText problem;
  variables.SetVariable(1, "2", problem);
  variables.SetVariable(2, "1.5E3", problem);
  variables.SetVariable(3, "(((", problem);
  ScriptedOperator op;
  op.AnswerEntry("12.5");
  MemoryConsole console;
  Reporter reporter(console);
  bool execute_slash = size % 2 == 0;
  ParserParts parts{block, variables, op, reporter, problem, execute_slash};

  CheckBlock(block, ParseBlock(text, parts));
  Check(problem.Text().size() <= ProblemText::kMaxLength);
  CheckBlock(block, ParseBlockQuiet(text, parts));
  for (const auto& [number, stored] : variables.All()) {
    Check(number >= UserVariables::kFirst && number <= UserVariables::kLast);
    Check(stored.size() <= UserVariables::kMaxLength);
  }
  return 0;
}
