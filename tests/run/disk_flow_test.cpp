/*
 * Drives the jump, call and return functions of a disk program against a line source held in
 * memory. The fixture parses the current line into a shared block, picks the flow function by its
 * M word, and then looks at the source's position, its reset count and jumped flag, the return
 * stack and the problem text. Single steps test one line alone, while whole runs record the order
 * in which lines execute.
 */
#include "run/disk_flow.h"

#include <gtest/gtest.h>

#include <memory>

#include "gcode/block_parser.h"
#include "line_source.h"
#include "platform/console.h"
#include "report/scripted_operator.h"

namespace moltrane {
namespace {

using testing::LineSource;

struct DiskFlowTest : ::testing::Test {
  MachineConfig config;
  RunState run;
  Block block;
  UserVariables vars;
  ScriptedOperator op;
  MemoryConsole console;
  Reporter reporter{console};
  ProblemText problem;
  bool execute_slash = false;
  ParserParts parser{block, vars, op, reporter, problem, execute_slash};
  ReturnStack stack;
  std::unique_ptr<LineSource> source;

  // Must run before Parts() or a step, since both dereference source. Passing false for rereadable
  // stands for a program read from standard input.
  void Load(std::vector<std::string> lines, bool rereadable = true) {
    source = std::make_unique<LineSource>(std::move(lines), rereadable);
  }
  FlowParts Parts() { return {config, run, block, parser, problem, stack, *source}; }
  // Parses the current line and runs its flow word, as the executor would.
  ResultCode Step() {
    const ResultCode parsed = ParseBlock(source->CurrentText(), parser);
    if (parsed != ResultCode::Ok) return parsed;
    FlowParts parts = Parts();
    // The flag separates M60 from M98 and M62 from M99, which otherwise share a function; the
    // failure texts below name the code accordingly.
    switch (WordInt(block, 'M')) {
      case 97: return DiskJump(parts);
      case 98: return DiskCall(parts, false);
      case 60: return DiskCall(parts, true);
      case 99: return DiskReturn(parts, false);
      case 62: return DiskReturn(parts, true);
      default: return ResultCode::Ok;
    }
  }
  // Runs line `at` alone.
  ResultCode StepAt(int at) {
    source->GoToLine(at);
    // Cleared after GoToLine, so that the count and the flag show only what this step did.
    source->resets = 0;
    source->jumped = false;
    return Step();
  }
  // Runs from the program start until M30 or a failure; the lines run, in order.
  std::vector<int> RunProgram() {
    std::vector<int> ran;
    source->Reset();
    // The limit of 100 lines ends a program that loops for ever.
    while (!source->AtEnd() && ran.size() < 100) {
      ran.push_back(source->CurrentLine());
      // Read before the step, because a jump or call changes the current line.
      const bool end = source->CurrentText().find("M30") != std::string::npos;
      source->jumped = false;
      if (Step() != ResultCode::Ok || end) break;
      // A jump, call or return has already placed the source on the next line to run; advancing
      // again would skip it.
      if (!source->jumped) source->Advance();
    }
    return ran;
  }
};

std::vector<std::string> Filled(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("G01 X" + std::to_string(i));
  return lines;
}

TEST_F(DiskFlowTest, JumpGoesToTheLineWithTheTargetNumber) {
  std::vector<std::string> lines = Filled(15);
  lines[11] = "N20 G00 X0";  // line 12
  lines[13] = "M97 O20 M08";
  Load(lines);
  ASSERT_EQ(StepAt(14), ResultCode::Ok);
  EXPECT_EQ(source->CurrentLine(), 12);
  EXPECT_TRUE(source->jumped);
  EXPECT_EQ(block.word_count, 0);  // nothing more of the jump's line runs
  EXPECT_EQ(source->resets, 1);
}

TEST_F(DiskFlowTest, JumpNeedsTheDialectsTargetWord) {
  Load({"N20 G0 X0", "M97 N20", "M97 P20"});
  EXPECT_EQ(StepAt(2), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "A target line (O word) is required.");
  EXPECT_EQ(source->CurrentLine(), 2);
  config.Dialect.Jump_Target = "p";
  EXPECT_EQ(StepAt(3), ResultCode::Ok);
  EXPECT_EQ(source->CurrentLine(), 1);
}

TEST_F(DiskFlowTest, TheFirstOfTwoTargetsFromTheStartWins) {
  Load({"G0 X0", "N20 X1", "N20 X2", "M97 O20.4"});
  ASSERT_EQ(StepAt(4), ResultCode::Ok);
  EXPECT_EQ(source->CurrentLine(), 2);
}

TEST_F(DiskFlowTest, AMissingTargetLeavesTheRunOnTheJump) {
  Load({"N10 G0 X0", "G1 X1", "M97 O30", "N40 X2"});
  EXPECT_EQ(StepAt(3), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Jump target not found.");
  EXPECT_EQ(source->CurrentLine(), 3);
  EXPECT_FALSE(source->jumped);
  EXPECT_TRUE(HasWord(block, 'M'));  // the block is not overwritten by the search
}

TEST_F(DiskFlowTest, TheSearchStartsAfterTheLegacyHeader) {
  Load({"  {QORVEX3.0}  ", "N20 (in the header)", "{program start}", "N20 X5", "M97 O20"});
  ASSERT_EQ(StepAt(5), ResultCode::Ok);
  EXPECT_EQ(source->CurrentLine(), 4);
}

TEST_F(DiskFlowTest, SubroutinesReturnToTheLineAfterTheirCall) {
  Load({"N10 G0 X0", "M98 O100", "M60 O100", "M30", "N100 G1 X1", "M98 O200", "M99",
        "N200 G1 X2", "M62"});
  EXPECT_EQ(RunProgram(), (std::vector<int>{1, 2, 5, 6, 8, 9, 7, 3, 5, 6, 8, 9, 7, 4}));
  EXPECT_TRUE(stack.Empty());
}

TEST_F(DiskFlowTest, TheTwentyFirstNestedCallIsRefusedWithTheStackUnchanged) {
  Load({"N1 M98 O1"});  // calls itself
  for (int depth = 1; depth <= 20; ++depth) {
    ASSERT_EQ(StepAt(1), ResultCode::Ok) << depth;
  }
  EXPECT_TRUE(stack.Full());
  EXPECT_EQ(StepAt(1), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "M98: Return stack overflow (Too many subroutines).");
  // Top is the next free slot, 1 when empty, so 21 means twenty entries. No reset shows that the
  // refusal comes before the target search.
  EXPECT_EQ(stack.Top(), 21);
  EXPECT_EQ(source->resets, 0);
}

TEST_F(DiskFlowTest, CallFailuresNameTheirCode) {
  Load({"M98", "M60 Q3", "M98 O77", "M99", "M62"});
  EXPECT_EQ(StepAt(1), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "M98: 'O' Word required as jump target.");
  EXPECT_EQ(StepAt(2), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "M60: 'O' Word required as jump target.");
  EXPECT_EQ(StepAt(3), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "M98: Error Jump target not found.");
  EXPECT_TRUE(stack.Empty());  // a call that went nowhere leaves nothing to return to
  EXPECT_EQ(source->CurrentLine(), 3);
  EXPECT_EQ(StepAt(4), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "M99: Subroutine return without matching call (M98).");
  EXPECT_EQ(StepAt(5), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "M62: Subroutine return without matching call (M98).");
}

TEST_F(DiskFlowTest, NoFlowInMdi) {
  // O1 names a line that exists, so the jump and calls can fail only because of the mode.
  Load({"N1 M97 O1", "N2 M98 O1", "N3 M60 O1", "N4 M99", "N5 M62"});
  run.mode = RunMode::Mdi;
  const char* messages[] = {"M97 (Jump) is not available in MDI.",
                            "M98 (call sub) is not available in MDI.",
                            "M60 (call sub) is not available in MDI.",
                            "M99 (sub return) is not available in MDI.",
                            "M62 (sub return) is not available in MDI."};
  for (int line = 1; line <= 5; ++line) {
    EXPECT_EQ(StepAt(line), ResultCode::Problem);
    EXPECT_EQ(problem.Text(), messages[line - 1]);
  }
}

TEST_F(DiskFlowTest, AProgramFromStandardInputCannotJumpCallOrReturn) {
  Load({"N1 G0 X0", "M97 O1", "M98 O1", "M99", "M60 O1", "M62"}, false);
  // Gives M99 and M62 an entry to return to, so their refusal comes from the source and not from
  // an empty stack. Top must still be 2 at the end: nothing was pushed or popped.
  stack.Push(1);
  for (int line = 2; line <= 6; ++line) {
    EXPECT_EQ(StepAt(line), ResultCode::Problem) << line;
    EXPECT_EQ(problem.Text(), "Jumps and subroutines need a program file, not standard input.");
    EXPECT_EQ(source->resets, 0);
    EXPECT_EQ(source->CurrentLine(), line);
  }
  EXPECT_EQ(stack.Top(), 2);
}

TEST(ReturnStack, PushesAndPopsTwentyEntries) {
  ReturnStack stack;
  EXPECT_TRUE(stack.Empty());
  EXPECT_EQ(stack.Pop(), 0);
  EXPECT_EQ(stack.Top(), 1);
  // The 21st push, 210, is dropped on the full stack, so the first Pop gives the twentieth value,
  // 200.
  for (int i = 1; i <= 21; ++i) stack.Push(i * 10);
  EXPECT_TRUE(stack.Full());
  EXPECT_EQ(stack.Pop(), 200);
  stack.Clear();
  EXPECT_TRUE(stack.Empty());
}

}  // namespace
}  // namespace moltrane
