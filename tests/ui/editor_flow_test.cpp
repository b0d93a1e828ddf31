// Program flow over the edit window: jumps to the first line with the target number, calls that
// push their own N number, returns that search for it, the notice windows of the searches, and
// the program counter left on the line of a failed jump, call or return.
#include <gtest/gtest.h>

#include <memory>

#include "edit_window_rig.h"
#include "gcode/block_parser.h"
#include "platform/console.h"
#include "run/disk_source.h"
#include "run/source_flow.h"
#include "support/scripted_operator.h"
#include "support/temp_dir.h"
#include "ui/editor_source.h"

namespace moltrane {
namespace {

using testing::EditWindowRig;
using testing::TempDir;
using Kind = ScriptedOperator::Kind;

constexpr const char* kUniqueN = "A unique N word is required on this line.";
constexpr const char* kNoStart = "Could not find \"{program start}\" phrase.";

// One program in the edit window with the flow over it, run line by line as the executor would.
struct WindowFlowRig : EditWindowRig {
  // Members are initialised in the order they are declared, so whatever parser, flow and source
  // are built from has to stay above them.
  TempDir dir;
  RunState run;
  Block block;
  UserVariables vars;
  ScriptedOperator op;
  MemoryConsole console;
  Reporter reporter{console};
  bool execute_slash = false;
  ParserParts parser{block, vars, op, reporter, problem, execute_slash};
  SourceFlow flow{config, run, parser, problem};
  EditorSource source{window, problem};

  explicit WindowFlowRig(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    dir.Write("P.CNC", text);
    // A text without its program start shows the load's box.
    Keys({keys::kEnter});
    EXPECT_EQ(window.Load(dir.File("P.CNC")), ResultCode::Ok);
    flow.UseSource(&source);
  }

  ResultCode Step() { return StepOn(source, flow); }
  // Puts the counter on a line and runs that one line. The jump flag and the operator's records
  // are cleared first, so what a test reads afterwards comes from this step and not from the load
  // or an earlier step.
  ResultCode StepAt(int line) {
    EXPECT_EQ(window.SetProgramCounter(line), ResultCode::Ok);
    source.jumped_flag = false;
    op.ClearRecords();
    return Step();
  }
  // Parses the current line into the shared block and hands it to the flow by its M number. M98
  // and M60 share one call and M99 and M62 one return, told apart by the bool. Other lines count
  // as done without moving anything. Source and flow are parameters so that a disk pair can run
  // through the same code.
  ResultCode StepOn(ProgramSource& from, SourceFlow& with) {
    const ResultCode parsed = ParseBlock(from.CurrentText(), parser);
    if (parsed != ResultCode::Ok) return parsed;
    switch (WordInt(block, 'M')) {
      case 97: return with.Jump(block);
      case 98: return with.Call(block, false);
      case 60: return with.Call(block, true);
      case 99: return with.Return(false);
      case 62: return with.Return(true);
      default: return ResultCode::Ok;
    }
  }
  // Runs from the program start until M30 or a failure; the lines run, in order.
  std::vector<int> RunProgram(ProgramSource& from, SourceFlow& with) {
    std::vector<int> ran;
    from.Reset();
    // The limit of 100 lines ends a program that keeps jumping in a circle, so a broken return
    // shows up as a wrong list and not as a test that hangs.
    while (!from.AtEnd() && ran.size() < 100) {
      // Recorded before the step, so a line that fails is still the last entry of the list.
      ran.push_back(from.CurrentLine());
      const bool end = from.CurrentText().find("M30") != std::string::npos;
      from.jumped_flag = false;
      if (StepOn(from, with) != ResultCode::Ok || end) break;
      // After a jump or call the counter is already on the line to run next, and advancing would
      // skip it. A return leaves the flag clear, because it lands on the calling line, which must
      // be passed.
      if (!from.jumped_flag) from.Advance();
    }
    return ran;
  }
  // The search's notice window: shown with `text` and closed, and nothing else shown.
  void ExpectNotice(const std::string& title, const std::string& text) const {
    const std::vector<ScriptedOperator::Record>& records = op.Records();
    // Exactly two records: a search that left its window open, or showed a second box, fails here
    // before the elements are read.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, Kind::Notice);
    EXPECT_EQ(records[0].title, title);
    EXPECT_EQ(records[0].text, text);
    EXPECT_EQ(records[1].kind, Kind::CloseNotice);
  }
};

// Numbers the X values and gives no line an N word, so the filler can never be a jump target.
std::vector<std::string> Filled(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("G01 X" + std::to_string(i));
  return lines;
}

TEST(EditorFlow, JumpsToTheFirstLineFromTheStartWithTheTargetNumber) {
  std::vector<std::string> twelve = Filled(15);
  twelve[11] = "N20 G00 X0";
  twelve[13] = "M97 O20";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int at;
    ResultCode result;
    int line;  // the program counter afterwards
    const char* problem;
    const char* searched;
  };
  const Case cases[] = {
      {"to line 12", twelve, 14, ResultCode::Ok, 12, "", "Searching for target line N20..."},
      {"the first of two, the jump after both", {"G0 X0", "N20 X1", "N20 X2", "M97 O20"}, 4, ResultCode::Ok, 2, "",
       "Searching for target line N20..."},
      {"the value as written, rounded", {"N20 X1", "M97 O19.6"}, 2, ResultCode::Ok, 1, "",
       "Searching for target line N19.6..."},
      {"a line that does not parse is passed over", {"N20 X[1+", "N20 X2", "M97 O20"}, 3, ResultCode::Ok, 2, "",
       "Searching for target line N20..."},
      {"the header is not searched", {" {QORVEX3.0} ", "N20 (head)", "{program start}", "N20 X5", "M97 O20"}, 5,
       ResultCode::Ok, 4, "", "Searching for target line N20..."},
      {"not found", {"N10 G0 X0", "G1 X1", "M97 O30", "N40 X2"}, 3, ResultCode::Problem, 3,
       "Jump target not found.", "Searching for target line N30..."},
      {"the legacy marker without its program start", {"{qorvex3.0}", "N20 X1", "M97 O20", "M30"}, 3,
       ResultCode::Problem, 3, kNoStart, "Searching for target line N20..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFlowRig rig(c.lines);
    EXPECT_EQ(rig.StepAt(c.at), c.result);
    EXPECT_EQ(rig.source.CurrentLine(), c.line);
    // The flag tells the run loop not to advance, so a failed jump must leave it clear as well as
    // leave the counter where it was.
    EXPECT_EQ(rig.source.jumped_flag, c.result == ResultCode::Ok);
    if (c.result != ResultCode::Ok) {
      EXPECT_EQ(rig.problem.Text(), c.problem);
    }
    // The target word is taken out of the block whether or not the search succeeds.
    EXPECT_FALSE(HasWord(rig.block, 'O'));
    rig.ExpectNotice(" Jump or Subroutine call ", c.searched);
  }
}

TEST(EditorFlow, RefusalsBeforeAnySearch) {
  struct Case {
    const char* name;
    const char* line;
    RunMode mode;
    const char* problem;
  };
  const Case cases[] = {
      {"no target word", "M97 N20", RunMode::Running, "A target line (O word) is required."},
      {"jump in MDI", "N1 M97 O1", RunMode::Mdi, "M97 (Jump) is not available in MDI."},
      {"call in MDI", "N1 M60 O1", RunMode::Mdi, "M60 (call sub) is not available in MDI."},
      {"return in MDI", "N1 M99", RunMode::Mdi, "M99 (sub return) is not available in MDI."},
      {"return with an empty stack", "N1 M62", RunMode::Running, "Return encountered without prior sub call."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFlowRig rig({"N20 G0 X0", c.line});
    rig.run.mode = c.mode;
    EXPECT_EQ(rig.StepAt(2), ResultCode::Problem);
    EXPECT_EQ(rig.problem.Text(), c.problem);
    EXPECT_EQ(rig.source.CurrentLine(), 2);
    // These refusals come before the search, so not even its notice window may have been shown.
    EXPECT_TRUE(rig.op.Records().empty());
    EXPECT_TRUE(rig.flow.stack.Empty());
  }
}

TEST(EditorFlow, ACallPushesItsOwnNNumberAndJumps) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int at;
    ResultCode result;
    int line;
    const char* problem;
    bool searched;  // the jump's notice was shown
  };
  const Case cases[] = {
      {"a call", {"N5 M98 O7", "G0", "N7 X1"}, 1, ResultCode::Ok, 3, "", true},
      {"M60 is the same call", {"N5 M60 O7", "N7 X1"}, 1, ResultCode::Ok, 2, "", true},
      {"a later line with the same number is no matter", {"N5 M98 O7", "N5 G0", "N7 X1"}, 1, ResultCode::Ok, 3,
       "", true},
      {"without an N word", {"M98 O7", "N7 X1"}, 1, ResultCode::Problem, 1, kUniqueN, false},
      {"an earlier line with the same number", {"N5 G0 X0", "N5 M98 O7", "N7 X1"}, 2, ResultCode::Problem, 2,
       kUniqueN, false},
      {"a call in the header", {"{qorvex3.0}", "N5 M98 O7", "{Program Start}", "N7 X1"}, 2, ResultCode::Problem, 2,
       kUniqueN, false},
      {"the legacy marker without its program start", {"{qorvex3.0}", "N5 M98 O7", "N7 X1"}, 2,
       ResultCode::Problem, 2, kNoStart, false},
      {"without a target word", {"N5 M98"}, 1, ResultCode::Problem, 1, "A target line (O word) is required.", false},
      {"the target is missing", {"N5 M98 O7", "N8 X1"}, 1, ResultCode::Problem, 1, "Jump target not found.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFlowRig rig(c.lines);
    EXPECT_EQ(rig.StepAt(c.at), c.result);
    EXPECT_EQ(rig.source.CurrentLine(), c.line);
    if (c.result == ResultCode::Ok) {
      EXPECT_TRUE(rig.source.jumped_flag);
      // Top is one more than the number of entries: 2 after one call and 21 after twenty.
      ASSERT_EQ(rig.flow.stack.Top(), 2);
      // The number kept is the call's N word, 5, and not its line, which is 1 in these rows.
      EXPECT_EQ(rig.flow.stack.Pop(), 5);
    } else {
      EXPECT_EQ(rig.problem.Text(), c.problem);
      EXPECT_FALSE(rig.source.jumped_flag);
      // This includes the missing target, where the call's own number was acceptable: a call that
      // does not reach its subroutine leaves no entry behind.
      EXPECT_TRUE(rig.flow.stack.Empty());
    }
    // Checking that the call's number is unique shows no window; the notice belongs to the search
    // for the target.
    if (c.searched) {
      rig.ExpectNotice(" Jump or Subroutine call ", "Searching for target line N7...");
    } else {
      EXPECT_TRUE(rig.op.Records().empty());
    }
  }
}

TEST(EditorFlow, TheTwentyFirstNestedCallIsRefusedWithTheStackUnchanged) {
  WindowFlowRig rig({"N1 M98 O1"});  // calls itself
  for (int depth = 1; depth <= 20; ++depth) ASSERT_EQ(rig.StepAt(1), ResultCode::Ok) << depth;
  ASSERT_TRUE(rig.flow.stack.Full());
  EXPECT_EQ(rig.StepAt(1), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Too many subroutines, return stack is full");
  // A refused call must neither add an entry nor overwrite the last one: Top stays at 21 and the
  // newest entry is still 1.
  EXPECT_EQ(rig.flow.stack.Top(), 21);
  EXPECT_EQ(rig.flow.stack.Pop(), 1);
  EXPECT_EQ(rig.source.CurrentLine(), 1);
  EXPECT_FALSE(rig.source.jumped_flag);
}

TEST(EditorFlow, AReturnSearchesForTheCallersNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int at;
    ResultCode result;
    int line;
    const char* problem;
  };
  const Case cases[] = {
      {"found", {"G0", "N10 M98 O100", "M30", "N100 X1", "M99"}, 5, ResultCode::Ok, 2, ""},
      {"M62 is the same return", {"N10 M98 O100", "N100 X1", "M62"}, 3, ResultCode::Ok, 1, ""},
      {"the caller is gone", {"N11 M98 O100", "N100 X1", "M99"}, 3, ResultCode::Problem, 3,
       "Return target not found."},
      {"the legacy marker without its program start", {"{qorvex3.0}", "N10 X1", "M99"}, 3, ResultCode::Problem, 3,
       kNoStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFlowRig rig(c.lines);
    // Stands in for the call, so each row can start directly at its return line.
    rig.flow.stack.Push(10);
    EXPECT_EQ(rig.StepAt(c.at), c.result);
    EXPECT_EQ(rig.source.CurrentLine(), c.line);
    // The run advances past the call.
    EXPECT_FALSE(rig.source.jumped_flag);
    if (c.result == ResultCode::Ok) {
      EXPECT_TRUE(rig.flow.stack.Empty());
    } else {
      EXPECT_EQ(rig.problem.Text(), c.problem);
      // Unlike a failed call, which leaves nothing, a failed return keeps the caller's number on
      // the stack.
      ASSERT_EQ(rig.flow.stack.Top(), 2);
      EXPECT_EQ(rig.flow.stack.Pop(), 10);
    }
    rig.ExpectNotice(" M99 subroutine return ", "Searching for return line N10...");
  }
}

TEST(EditorFlow, SubroutinesReturnToTheLineAfterTheirCall) {
  WindowFlowRig rig({"N10 G0 X0", "N20 M98 O100", "N30 M60 O100", "M30", "N100 G1 X1", "N110 M98 O200", "M99",
                     "N200 G1 X2", "M62"});
  EXPECT_EQ(rig.RunProgram(rig.source, rig.flow), (std::vector<int>{1, 2, 5, 6, 8, 9, 7, 3, 5, 6, 8, 9, 7, 4}));
  EXPECT_TRUE(rig.flow.stack.Empty());
  // Four calls and four returns were made, each with one search window that was closed again.
  EXPECT_EQ(rig.op.RecordsOf(Kind::Notice).size(), 8u);
  EXPECT_EQ(rig.op.RecordsOf(Kind::CloseNotice).size(), 8u);
}

TEST(EditorFlow, ACallWithoutAnNWordRunsFromDiskButNotFromTheWindow) {
  const std::vector<std::string> lines = {"G0 X0", "M98 O100", "M30", "N100 G1 X1", "M99"};
  WindowFlowRig rig(lines);
  EXPECT_EQ(rig.RunProgram(rig.source, rig.flow), (std::vector<int>{1, 2}));
  EXPECT_EQ(rig.problem.Text(), kUniqueN);

  DiskSource disk(rig.problem);
  ASSERT_TRUE(disk.Open(rig.dir.File("P.CNC")));
  // The disk run gets a flow with a stack of its own but uses the rig's parser, so both sources
  // read the same text by the same rules.
  SourceFlow disk_flow{rig.config, rig.run, rig.parser, rig.problem};
  disk_flow.UseSource(&disk);
  EXPECT_EQ(rig.RunProgram(disk, disk_flow), (std::vector<int>{1, 2, 4, 5, 3}));
}

}  // namespace
}  // namespace moltrane
