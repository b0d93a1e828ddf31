// The demo part programs of examples/: every line reads without error, every jump and call has
// its target, and each program ends with the spindle and coolant off and M30.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gcode/block_parser.h"
#include "platform/console.h"
#include "support/scripted_operator.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

// Binary mode keeps the CR of a CR LF ending on every platform, so it is removed here by hand. A
// file that cannot be opened gives an empty list, which the caller's ASSERT_FALSE turns into a
// failure.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class DemoProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoProgram, ReadsCleanlyAndEndsSafely) {
  const std::vector<std::string> lines = ReadLines(testing::SourcePath(
      std::string("examples/") + GetParam()));
  ASSERT_FALSE(lines.empty());
  Block block;
  UserVariables vars;
  ScriptedOperator op;
  MemoryConsole console;
  Reporter reporter(console);
  ProblemText problem;
  bool execute_slash = false;
  ParserParts parts{block, vars, op, reporter, problem, execute_slash};
  std::set<int> numbers;
  std::set<int> targets;
  for (const std::string& line : lines) {
    ASSERT_EQ(ParseBlock(line, parts), ResultCode::Ok) << line << ": " << problem.Text();
    if (HasWord(block, 'N')) {
      // The second member is false when the number is already in the set, so a repeated N number
      // fails here.
      EXPECT_TRUE(numbers.insert(WordInt(block, 'N')).second) << line;
    }
    const int m = WordInt(block, 'M');
    // Targets are only collected here and checked after the loop, because a jump or call may name
    // a line further down.
    if (HasWord(block, 'M') && (m == 97 || m == 98)) targets.insert(WordInt(block, 'O'));
  }
  for (int target : targets) EXPECT_TRUE(numbers.count(target)) << "no line N" << target;
  // Compared as a whole line, so the order and spacing of the words count too.
  EXPECT_EQ(lines.back(), "M05 M09 M30");
  EXPECT_TRUE(op.Records().empty());
}

INSTANTIATE_TEST_SUITE_P(Examples, DemoProgram,
                         ::testing::Values("DRILLS.CNC", "POCKET.CNC", "THREAD.CNC", "SUBS.CNC"),
                         [](const auto& info) {
                           // Test names may not contain a dot, so DRILLS.CNC becomes DRILLS.
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace moltrane
