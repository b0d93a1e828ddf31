// Program flow over both kinds of program: jumps, subroutine calls and returns, the return stack,
// the refusals in MDI and on standard input. Every case runs on lines in memory and on a file
// from disk.
#include "run/source_flow.h"

#include <gtest/gtest.h>

#include <memory>

#include "gcode/block_parser.h"
#include "gcode/block_words.h"
#include "platform/console.h"
#include "run/disk_source.h"
#include "run/memory_source.h"
#include "support/scripted_operator.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

// A program as flow sees it, counting the resets it is asked for; it may refuse to be read again
// as standard input does.
class CountingSource final : public ProgramSource {
 public:
  CountingSource(ProgramSource& inner, bool rereadable) : inner_(inner), rereadable_(rereadable) {}
  std::int32_t CurrentLine() const override { return inner_.CurrentLine(); }
  const std::string& CurrentText() const override { return inner_.CurrentText(); }
  bool AtEnd() const override { return inner_.AtEnd(); }
  bool ReadFailed() const override { return inner_.ReadFailed(); }
  void Advance() override { inner_.Advance(); }
  SourceReset Reset() override {
    ++resets;
    return inner_.Reset();
  }
  void GoToLine(std::int32_t line) override {
    if (line < CurrentLine()) Reset();
    while (CurrentLine() < line && !AtEnd()) Advance();
  }
  // This only reports the setting. Reset still works when it is false, so a flow that ignored the
  // answer would show up in the reset count.
  bool Rereadable() const override { return rereadable_; }
  const std::string& Name() const override { return inner_.Name(); }
  int resets = 0;

 private:
  ProgramSource& inner_;
  bool rereadable_;
};

enum class Holder { Memory, Disk };

// Members are built in the order declared, so the parts that parser and flow are made from must
// stay above them. stack refers to the flow's own return stack, which lets a test fill or inspect
// it directly.
struct FlowTest : ::testing::TestWithParam<Holder> {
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
  SourceFlow flow{config, run, parser, problem};
  ReturnStack& stack = flow.stack;
  testing::TempDir dir;
  // Declared before source, which keeps a reference to it, so that it is destroyed after source.
  std::unique_ptr<ProgramSource> held;
  std::unique_ptr<CountingSource> source;

  void Load(std::vector<std::string> lines, bool rereadable = true) {
    if (GetParam() == Holder::Memory) {
      held = std::make_unique<MemorySource>(problem, "part.cnc", std::move(lines));
    } else {
      std::string text;
      for (const std::string& line : lines) text += line + "\r\n";
      dir.Write("part.cnc", text);
      auto disk = std::make_unique<DiskSource>(problem);
      EXPECT_TRUE(disk->Open(dir.File("part.cnc")));
      held = std::move(disk);
    }
    // This reset goes to the inner program before it is wrapped, so the count starts at 0.
    held->Reset();
    source = std::make_unique<CountingSource>(*held, rereadable);
    flow.UseSource(source.get());
  }
  // Parses the current line and runs its flow word, as the executor would.
  ResultCode Step() {
    const ResultCode parsed = ParseBlock(source->CurrentText(), parser);
    if (parsed != ResultCode::Ok) return parsed;
    switch (WordInt(block, 'M')) {
      case 97: return flow.Jump(block);
      case 98: return flow.Call(block, false);
      case 60: return flow.Call(block, true);
      case 99: return flow.Return(false);
      case 62: return flow.Return(true);
      default: return ResultCode::Ok;
    }
  }
  // Runs line `at` alone.
  ResultCode StepAt(int at) {
    source->GoToLine(at);
    // GoToLine may itself have reset the source. Clearing the count here leaves only the resets
    // made by the flow code under test.
    source->resets = 0;
    source->jumped_flag = false;
    return Step();
  }
  // Runs from the program start until M30 or a failure; the lines run, in order.
  std::vector<int> RunProgram() {
    std::vector<int> ran;
    source->Reset();
    // The limit of 100 lines ends a program that loops because of a broken jump or return.
    while (!source->AtEnd() && ran.size() < 100) {
      ran.push_back(source->CurrentLine());
      // Taken before Step, which may move the source to another line.
      const bool end = source->CurrentText().find("M30") != std::string::npos;
      source->jumped_flag = false;
      if (Step() != ResultCode::Ok || end) break;
      // After a jump, call or return the source already stands on the next line to run, and
      // advancing would skip it.
      if (!source->jumped_flag) source->Advance();
    }
    return ran;
  }
};

std::vector<std::string> Filled(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("G01 X" + std::to_string(i));
  return lines;
}

TEST_P(FlowTest, JumpGoesToTheLineWithTheTargetNumber) {
  std::vector<std::string> lines = Filled(15);
  lines[11] = "N20 G00 X0";  // line 12
  lines[13] = "M97 O20 M08";
  Load(lines);
  ASSERT_EQ(StepAt(14), ResultCode::Ok);
  EXPECT_EQ(source->CurrentLine(), 12);
  EXPECT_TRUE(source->jumped_flag);
  EXPECT_EQ(block.word_count, 0);  // nothing more of the jump's line runs
  EXPECT_EQ(source->resets, 1);
}

TEST_P(FlowTest, JumpNeedsTheDialectsTargetWord) {
  Load({"N20 G0 X0", "M97 N20", "M97 P20"});
  EXPECT_EQ(StepAt(2), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "A target line (O word) is required.");
  EXPECT_EQ(source->CurrentLine(), 2);
  // The setting is changed after flow was built and must still take effect, in lower case as well.
  config.Dialect.Jump_Target = "p";
  EXPECT_EQ(StepAt(3), ResultCode::Ok);
  EXPECT_EQ(source->CurrentLine(), 1);
}

TEST_P(FlowTest, TheFirstOfTwoTargetsFromTheStartWins) {
  // O20.4 has to match N20. Rounding and cutting off both give 20, so this does not tell them
  // apart.
  Load({"G0 X0", "N20 X1", "N20 X2", "M97 O20.4"});
  ASSERT_EQ(StepAt(4), ResultCode::Ok);
  EXPECT_EQ(source->CurrentLine(), 2);
}

TEST_P(FlowTest, AMissingTargetLeavesTheRunOnTheJump) {
  Load({"N10 G0 X0", "G1 X1", "M97 O30", "N40 X2"});
  EXPECT_EQ(StepAt(3), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Jump target not found.");
  EXPECT_EQ(source->CurrentLine(), 3);
  EXPECT_FALSE(source->jumped_flag);
  EXPECT_TRUE(HasWord(block, 'M'));  // the block is not overwritten by the search
}

TEST_P(FlowTest, TheSearchStartsAfterTheLegacyHeader) {
  Load({"  {QORVEX3.0}  ", "N20 (in the header)", "{program start}", "N20 X5", "M97 O20"});
  ASSERT_EQ(StepAt(5), ResultCode::Ok);
  EXPECT_EQ(source->CurrentLine(), 4);
}

TEST_P(FlowTest, SubroutinesReturnToTheLineAfterTheirCall) {
  Load({"N10 G0 X0", "M98 O100", "M60 O100", "M30", "N100 G1 X1", "M98 O200", "M99",
        "N200 G1 X2", "M62"});
  EXPECT_EQ(RunProgram(), (std::vector<int>{1, 2, 5, 6, 8, 9, 7, 3, 5, 6, 8, 9, 7, 4}));
  EXPECT_TRUE(stack.Empty());
}

TEST_P(FlowTest, TheTwentyFirstNestedCallIsRefusedWithTheStackUnchanged) {
  Load({"N1 M98 O1"});  // calls itself
  for (int depth = 1; depth <= 20; ++depth) {
    ASSERT_EQ(StepAt(1), ResultCode::Ok) << depth;
  }
  EXPECT_TRUE(stack.Full());
  EXPECT_EQ(StepAt(1), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "M98: Return stack overflow (Too many subroutines).");
  // An empty stack has Top 1, so twenty entries give 21. No reset means the call was refused
  // before any search began.
  EXPECT_EQ(stack.Top(), 21);
  EXPECT_EQ(source->resets, 0);
}

TEST_P(FlowTest, CallFailuresNameTheirCode) {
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

TEST_P(FlowTest, NoFlowInMdi) {
  Load({"N1 M97 O1", "N2 M98 O1", "N3 M60 O1", "N4 M99", "N5 M62"});
  // Each target exists in the loaded program, so only the mode can cause the refusals.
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

TEST_P(FlowTest, AProgramFromStandardInputCannotJumpCallOrReturn) {
  Load({"N1 G0 X0", "M97 O1", "M98 O1", "M99", "M60 O1", "M62"}, false);
  // With an entry waiting, M99 and M62 cannot fail for want of a call. Top must still be 2 at the
  // end, which shows that nothing was pushed or popped.
  stack.Push(1);
  for (int line = 2; line <= 6; ++line) {
    EXPECT_EQ(StepAt(line), ResultCode::Problem) << line;
    EXPECT_EQ(problem.Text(), "Jumps and subroutines need a program file, not standard input.");
    EXPECT_EQ(source->resets, 0);
    EXPECT_EQ(source->CurrentLine(), line);
  }
  EXPECT_EQ(stack.Top(), 2);
}

TEST_P(FlowTest, BlocksFromNoProgramAreRefusedAsInMdi) {
  Load({"N1 G0 X0"});
  flow.UseSource(nullptr);
  // Step reads its text from source, so the block is parsed directly here. The mode is not set to
  // MDI: having no program is enough for the refusal.
  ASSERT_EQ(ParseBlock("M97 O1", parser), ResultCode::Ok);
  EXPECT_EQ(flow.Jump(block), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "M97 (Jump) is not available in MDI.");
}

INSTANTIATE_TEST_SUITE_P(BothSources, FlowTest, ::testing::Values(Holder::Memory, Holder::Disk),
                         [](const auto& info) { return info.param == Holder::Memory ? "Memory" : "Disk"; });

TEST(ReturnStack, PushesAndPopsTwentyEntries) {
  ReturnStack stack;
  EXPECT_TRUE(stack.Empty());
  EXPECT_EQ(stack.Pop(), 0);
  EXPECT_EQ(stack.Top(), 1);
  // The values run from 10 to 210, but the 21st push is dropped, so the first Pop gives 20 * 10 =
  // 200.
  for (int i = 1; i <= 21; ++i) stack.Push(i * 10);
  EXPECT_TRUE(stack.Full());
  EXPECT_EQ(stack.Pop(), 200);
  stack.Clear();
  EXPECT_TRUE(stack.Empty());
}

}  // namespace
}  // namespace moltrane
