#pragma once
// A fresh parser with its parts for one test, and the block rendered as text for the tables.
#include <string>
#include <string_view>

#include "config/user_variables.h"
#include "gcode/block.h"
#include "gcode/block_parser.h"
#include "platform/console.h"
#include "report/problem_text.h"
#include "report/reporter.h"
#include "support/scripted_operator.h"

namespace moltrane::testing {

struct ParserFixture {
  Block block;
  UserVariables variables;
  ScriptedOperator op;
  MemoryConsole console;
  Reporter reporter{console};
  ProblemText problem;
  bool execute_slash = false;
  ParserParts parts{block, variables, op, reporter, problem, execute_slash};

  ResultCode Parse(std::string_view line) { return ParseBlock(line, parts); }
  ResultCode ParseQuiet(std::string_view line) { return ParseBlockQuiet(line, parts); }
  void Set(int number, std::string_view text) {
    ProblemText ignored;
    variables.SetVariable(number, text, ignored);
  }
};

// "G 1|X 1.5": every word as letter, blank, value text, in block order.
inline std::string Words(const Block& block) {
  std::string out;
  for (int i = 0; i < block.word_count; ++i) {
    if (i > 0) out += '|';
    out += block.words[i].letter;
    out += ' ';
    out += block.words[i].Value();
  }
  return out;
}

}  // namespace moltrane::testing
