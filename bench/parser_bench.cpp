// Lines per second of the block parser on typical CAM output and on expression-heavy lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/user_variables.h"
#include "gcode/block_parser.h"
#include "platform/console.h"
#include "support/scripted_operator.h"

namespace {

using namespace moltrane;

// `parts` is built from the members above it and so has to stay last.
struct Parser {
  Block block;
  UserVariables variables;
  ScriptedOperator op;
  MemoryConsole console;
  Reporter reporter{console};
  ProblemText problem;
  bool execute_slash = false;
  ParserParts parts{block, variables, op, reporter, problem, execute_slash};
};

// G1 X.. Y.. Z.. F.. with four decimals, as a CAM post-processor writes it.
std::vector<std::string> TypicalLines() {
  std::vector<std::string> lines;
  char line[96];
  for (int i = 0; i < 1024; ++i) {
    // For i = 1 this gives G1 X12.5137 Y-40.2189 Z-1.3750 F650.0000. Z repeats every 7 lines and F
    // every 5, while X and Y change on each line.
    std::snprintf(line, sizeof line, "G1 X%.4f Y%.4f Z%.4f F%.4f", 12.5 + i * 0.0137,
                  -40.25 + i * 0.0311, -1.5 + (i % 7) * 0.125, 600.0 + (i % 5) * 50);
    lines.emplace_back(line);
  }
  return lines;
}

std::vector<std::string> ExpressionLines() {
  std::vector<std::string> lines;
  char line[160];
  for (int i = 0; i < 1024; ++i) {
    // With the variables set in Run, line i = 2 has Z = -3.175/2 - 2*0.01 = -1.6075 and F =
    // 400*1.5 = 600.
    std::snprintf(line, sizeof line,
                  "G1 X[#1+%d*COS(%d)] Y[#1+%d*SIN(%d)] Z[-#2/2-%d*0.01] F[#3*1.5]", i % 13,
                  i % 360, i % 11, i % 360, i % 5);
    lines.emplace_back(line);
  }
  return lines;
}

// `lines` must not be empty, since the index is taken modulo its size. One parser serves every
// iteration, so its construction and the variable setting stay outside the timed loop.
void Run(benchmark::State& state, const std::vector<std::string>& lines) {
  Parser parser;
  ProblemText ignored;
  parser.variables.SetVariable(1, "25.4", ignored);
  parser.variables.SetVariable(2, "3.175", ignored);
  parser.variables.SetVariable(3, "400", ignored);
  std::size_t i = 0;
  for (auto _ : state) {
    const ResultCode result = ParseBlock(lines[i], parser.parts);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(parser.block.word_count);
    i = (i + 1) % lines.size();
  }
  // A rate counter is divided by the elapsed time, and each iteration parses one line, so the
  // iteration count yields lines per second.
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ParseTypicalLine(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles on an
  // iteration count; the text is generated only once.
  static const std::vector<std::string> lines = TypicalLines();
  Run(state, lines);
}
BENCHMARK(BM_ParseTypicalLine);

void BM_ParseExpressionLine(benchmark::State& state) {
  static const std::vector<std::string> lines = ExpressionLines();
  Run(state, lines);
}
BENCHMARK(BM_ParseExpressionLine);

}  // namespace

BENCHMARK_MAIN();
