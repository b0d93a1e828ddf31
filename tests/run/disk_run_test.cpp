// The run from disk on the simulated machine: what each block result does to the run, the end
// rules, the start-inhibit and block-hold inputs, the job log and the dry verification.
#include "run/run_commands.h"

#include <gtest/gtest.h>

#include "gcode/motion_in_front.h"
#include "platform/keys.h"
#include "report/job_log.h"
#include "report/time_text.h"
#include "run_rig.h"

namespace moltrane {
namespace {

using testing::RunRig;

// One row of the table: a program, the buttons pressed while it runs, and the state the run must
// leave. Rows that show a box but list no answers leave the choice to the scripted operator's
// default.
struct CodeCase {
  const char* name;
  const char* program;
  std::vector<int> answers;  // button indices, in order
  const char* command_text;
  // The two flags are independent: running off the end of the file sets both, M02 and M30 set the
  // end flag alone, and a problem or an abort sets the stop flag alone.
  bool end, stop;
  long cycles;
  std::vector<const char*> panels;  // the titles of the boxes shown, in order
};

// Every row runs on the program as a file from disk and as lines in memory.
class ResultTable : public ::testing::TestWithParam<std::tuple<CodeCase, testing::Holder>> {
 protected:
  const CodeCase& Row() const { return std::get<0>(GetParam()); }
};

TEST_P(ResultTable, EachResultEndsOrContinuesTheRunAsItsRowSays) {
  RunRig rig("MILL3IN.INI", std::get<1>(GetParam()));
  ASSERT_EQ(rig.loaded, ResultCode::Ok) << rig.machine.problem.Text();
  // The answers are queued up front because RunProgram shows its boxes and takes the replies
  // before it returns.
  for (int a : Row().answers) rig.op.AnswerButton(a);
  ASSERT_TRUE(rig.Program(Row().program));
  // Set by hand so that the check for Idle below shows the run clearing the mode, whether it ended
  // normally or failed.
  rig.machine.run.mode = RunMode::Running;
  rig.run->RunProgram();
  EXPECT_EQ(rig.status.CommandText, Row().command_text);
  EXPECT_EQ(rig.status.end_flag, Row().end);
  EXPECT_EQ(rig.status.stop_flag, Row().stop);
  EXPECT_EQ(rig.machine.run.CycleCounter, Row().cycles);
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  // Converted to strings so that the comparison goes by the titles' characters and not by pointer.
  std::vector<std::string> want(Row().panels.begin(), Row().panels.end());
  EXPECT_EQ(rig.QuestionTitles(), want);
}

// Ten rows on two holders give 20 tests. A cycle is counted in the rows that finish with M02 or
// M30; escaping the M30 box turns that end into a critical error and counts none.
INSTANTIATE_TEST_SUITE_P(
    BothSources, ResultTable,
    ::testing::Combine(::testing::Values(
        CodeCase{"M02", "G90\nM2\nG0 X1\n", {}, "M02 Stop", true, false, 1, {}},
        CodeCase{"M30", "G90\nM30\n", {0}, "M30 Stop", true, false, 1, {"M30: Program Stop"}},
        CodeCase{"NoProgramEnd", "G90\nG91\n", {}, "", true, true, 0, {"General Error:"}},
        CodeCase{"Problem", "G1 X1 F0\nM2\n", {}, "Abnormal Operation", false, true, 0, {"Problem:"}},
        CodeCase{"WarningGoesOn", "G95\nM2\n", {}, "M02 Stop", true, false, 1, {"Warning:"}},
        CodeCase{"Unimplemented", "M55\nM2\n", {}, "Critical error", false, true, 0, {"Critical error:"}},
        CodeCase{"M00Abort", "M0 (look)\nM2\n", {0}, "M00 Abort", false, true, 0, {"M00: Halt"}},
        CodeCase{"M00Continue", "M0\nM2\n", {1}, "M02 Stop", true, false, 1, {"M00: Halt"}},
        CodeCase{"M30Escaped", "M30\nG0 X1\n", {Operator::kEscaped}, "Critical error", false, true, 0,
                 {"M30: Program Stop", "Critical error:"}},
        CodeCase{"ParseError", "G1 X[1+\nM2\n", {}, "Abnormal Operation", false, true, 0, {"Problem:"}}),
                       ::testing::Values(testing::Holder::Disk, testing::Holder::Memory)),
    [](const auto& info) {
      // The holder is part of the name because googletest needs unique names, made of letters,
      // digits and underscores, within a suite.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == testing::Holder::Disk ? "FromDisk" : "InMemory");
    });

TEST(DiskRun, TheEndOfFileIsAWarningOnThePseudoLine) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G90\nM7\n"));
  rig.machine.config.General.StopOnIllegalCodes = false;
  rig.run->RunProgram();
  EXPECT_EQ(rig.Results(), (std::vector<std::string>{"3: 3 End-of-file encountered."}));
  const auto boxes = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "End-of-file encountered.");
  // A further step refuses until the file is reset.
  rig.run->StepProgram();
  EXPECT_EQ(rig.status.CommandText, "Program Stop");
}

TEST(DiskRun, EscapeBetweenBlocksAsksTheRunWindowsQuestion) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G0 X1\nG0 X2\nM2\n"));
  // The key is waiting before the run starts, so it is met ahead of the first block and X is still
  // 0 after the abort.
  rig.op.Keys().Push(keys::kEsc);
  rig.op.AnswerButton(1);  // Abort
  rig.run->RunProgram();
  // An abort shows two boxes: the question itself, then the problem panel that reports the user's
  // abort.
  EXPECT_EQ(rig.QuestionTitles(), (std::vector<std::string>{"User Abort: Select action.", "Problem:"}));
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Question).at(1).text, "User abort");
  EXPECT_EQ(rig.status.CommandText, "Abnormal Operation");
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);

  // Continue runs the block after all.
  ASSERT_TRUE(rig.Program("G0 X1\nM2\n"));
  rig.op.Keys().Push(keys::kEsc);
  rig.op.AnswerButton(2);
  rig.run->RunProgram();
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 1, 1e-9);
}

TEST(DiskRun, UnknownCodeStopsWithItsOwnMessage) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G90\nM55\n"));
  rig.run->RunProgram();
  // The recorded result names the word that was not understood, while the box shows a general
  // text, so the two are checked separately.
  EXPECT_EQ(rig.Results(), (std::vector<std::string>{"2: 11 M word \"55\" is not implemented or understood."}));
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Question).at(0).text, "Unknown Return code.");
}

TEST(DiskRun, StartInhibitRefusesTheRunWithoutALogLine) {
  RunRig rig;
  rig.EnableInput(io::kStartInhibit);
  rig.sim->ForceInput(io::kStartInhibit, true);
  // With this setting off there is no prompt: an active line refuses the run at once, before any
  // motion and before the job log is written.
  rig.machine.config.General.StartInhibit = false;
  ASSERT_TRUE(rig.Program("G0 X1\nM2\n"));
  rig.machine.run.mode = RunMode::Running;
  rig.run->RunProgram();
  EXPECT_TRUE(rig.status.stop_flag);
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
  EXPECT_FALSE(std::filesystem::exists(rig.dir.File("joblog.txt")));

  // With the prompt: Esc aborts, the line turning inactive starts the run.
  rig.machine.config.General.StartInhibit = true;
  rig.op.Keys().Push(keys::kEsc);
  rig.run->RunProgram();
  EXPECT_EQ(rig.machine.problem.Text(), "User abort - Start Inhibit.");
  const auto notice = rig.op.RecordsOf(ScriptedOperator::Kind::Notice).at(0);
  EXPECT_EQ(notice.title, " Active I/O Line ");
  // The first 34 characters end just after the line break mark, which is enough to tell the notice
  // without fixing its whole wording.
  EXPECT_EQ(notice.text.substr(0, 34), "Start Inhibit Line is ~ACTIVE~,|Se");
  rig.sim->ReleaseInput(io::kStartInhibit);
  // The program is not loaded again. The two refusals above ran no block, so this run still makes
  // the move to X1.
  rig.run->RunProgram();
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 1, 1e-9);
}

// Passes every call on and releases the block-hold input after a number of input reads.
struct ReleasingMotion final : MotionInFront {
  ReleasingMotion(HandlerMotion& m, SimulatedMachine& s, int after) : MotionInFront(m), sim(s), left(after) {}
  void ReadInputs() override {
    ++reads;
    // The input is released before the read is passed on, so with a count of 50 the 50th read
    // already sees it inactive. The counter then goes below zero, and the release is not repeated.
    if (--left == 0) sim.ReleaseInput(io::kBlockHold);
    inner_.ReadInputs();
  }
  SimulatedMachine& sim;
  int left;
  int reads = 0;
};

TEST(DiskRun, BlockHoldWithoutItsPromptWaitsUntilTheInputDrops) {
  RunRig rig;
  rig.EnableInput(io::kBlockHold);
  rig.machine.config.General.BlockInhibit = false;
  rig.sim->ForceInput(io::kBlockHold, true);
  // The hold can end only through the 50th read of the inputs, so a run that reaches its end with
  // at least 50 reads has kept polling while the line was active.
  ReleasingMotion releasing(rig.machine.PortMotion(), *rig.sim, 50);
  // The wrapper goes in front of the port motion before the run starts, so that the run's input
  // reads pass through its counter.
  rig.machine.UseMotion(releasing);
  ASSERT_TRUE(rig.Program("G0 X1\nM2\n"));
  rig.run->RunProgram();
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_GE(releasing.reads, 50);
  EXPECT_TRUE(rig.op.RecordsOf(ScriptedOperator::Kind::Question).empty());
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 1, 1e-9);
}

TEST(DiskRun, EveryStartedRunAppendsItsJobLogLine) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G90\nM2\n"));
  rig.run->RunProgram();
  // This program fails on its zero feed, yet it must leave a log line too, because the run had
  // started.
  ASSERT_TRUE(rig.Program("G1 X1 F0\n"));
  rig.run->RunProgram();
  const std::string log = rig.dir.Read("joblog.txt");
  const std::string name = rig.dir.File("part.cnc");
  // Both expected lines use the clock as it stands after the second run. The second line must
  // follow the first, not replace it.
  EXPECT_EQ(log, JobLogLine(name, true, 0, rig.clock.Now()) + "\r\n" + JobLogLine(name, true, 0, rig.clock.Now()) + "\r\n");
}

TEST(DiskRun, AResumedRunAsksWhetherToResetTheProgramCounter) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G90\nG0 X1\nM2\n"));
  rig.run->SingleStep();
  EXPECT_EQ(rig.CurrentLine(), 2);
  rig.op.AnswerButton(Operator::kEscaped);
  rig.run->RunProgram();
  EXPECT_EQ(rig.status.CommandText, "User Abort");
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
  rig.op.AnswerButton(0);  // Reset
  rig.run->RunProgram();
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_EQ(rig.QuestionTitles(), (std::vector<std::string>{"Warning: Program counter", "Warning: Program counter"}));
}

TEST(DiskRun, SingleCycleMovesTheSimulatedTableWhereThePositionSays) {
  RunRig rig;
  // The arc starts at X1 Y-0.5 with its centre 0.5 above, at X1 Y0. Its radius is 0.5, so the end
  // at X1.5 Y0 lies on the circle.
  ASSERT_TRUE(rig.Program("G0 X1 Y-0.5\nG1 Z-0.25 F20\nG2 X1.5 Y0 I0 J0.5\nM2\n"));
  rig.run->SingleCycle();
  EXPECT_EQ(rig.status.CommandText, "Cycle Complete");
  // The simulated table numbers its axes from 1, the position array from 0.
  for (int axis = 1; axis <= 3; ++axis)
    EXPECT_NEAR(rig.sim->TablePosition(axis), rig.machine.state.MachinePosition[axis - 1], 1e-9) << axis;
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 1.5, 1e-3);
  EXPECT_EQ(rig.sim->ViolationCount(), 0u);
  const auto boxes = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Cycle Complete:");
  // The compared part is the 20-character label; the time after it is left out.
  EXPECT_EQ(boxes[0].text.substr(0, 20), "Total run time was: ");
}

TEST(DiskRun, DryVerifyLeavesEverythingAsItWasAndEstimatesTheTime) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G90\nG1 X1 F60\nG4 P2\nT1 G92 X5\nM30\n"));
  rig.run->SingleStep();
  // Both are copies, so changes made during the verification cannot reach the values compared
  // below.
  const MachineState before = rig.machine.state;
  const ModalState modal = rig.machine.modal;
  rig.op.AnswerButton(1);  // Continue from line 2
  rig.run->DryVerify();
  EXPECT_EQ(rig.status.CommandText, "Verified");
  EXPECT_EQ(rig.machine.state.MachinePosition, before.MachinePosition);
  EXPECT_EQ(rig.machine.state.ProgramPosition, before.ProgramPosition);
  EXPECT_EQ(rig.machine.modal.feed, modal.feed);
  EXPECT_EQ(rig.machine.modal.tool_in_use, 0);
  EXPECT_EQ(rig.machine.tools.Entry(1).Offset[0], 0);
  EXPECT_EQ(rig.CurrentLine(), 2);
  EXPECT_EQ(rig.machine.run.CycleCounter, 0);
  EXPECT_EQ(rig.sim->TablePosition(1), 0);
  // One inch at 60 per minute is at least a second, plus the two-second dwell.
  EXPECT_GT(rig.machine.run.estimated_run_time_s, 3.0);
  // The move and the dwell come to 3 seconds, and the limit leaves half a second over. Counting
  // the move twice would already give 4.
  EXPECT_LT(rig.machine.run.estimated_run_time_s, 3.5);
  const auto boxes = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  EXPECT_EQ(boxes.back().title, "Syntax Verified:");
  EXPECT_EQ(boxes.back().text,
            "Estimated run time is: " + DurationText(rig.machine.run.estimated_run_time_s) + " No problems found.");
}

TEST(DiskRun, DefaultPlaneAndFeedAtStartUp) {
  // The load selects the machine type's plane by running its block through the machine.
  RunRig lathe("LATHE2MM.INI");
  ASSERT_EQ(lathe.loaded, ResultCode::Ok);
  EXPECT_EQ(lathe.machine.modal.plane, Plane::XZ);
  RunRig mill;
  EXPECT_EQ(mill.machine.modal.plane, Plane::XY);
  // The feed is cleared first, so the 10 must come from the call and not from loading the machine.
  mill.machine.modal.feed = 0;
  ApplyDefaultFeed(mill.machine);
  EXPECT_EQ(mill.machine.modal.feed, 10);
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

using testing::RunRig;

TEST(DiskRunCommands, AutomatedMakesEveryPartWithoutAskingAtM30) {
  RunRig rig;
  // The entry is the number of parts. Each part moves X by 0.1 incrementally, so the position
  // counts the parts as well: three of them end at 0.3.
  rig.op.AnswerEntry("3");
  ASSERT_TRUE(rig.Program("G91 G0 X0.1\nM30\n"));
  rig.run->Automated();
  EXPECT_EQ(rig.machine.run.CycleCounter, 3);
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 0.3, 1e-9);
  EXPECT_TRUE(rig.op.RecordsOf(ScriptedOperator::Kind::Question).empty());
  EXPECT_EQ(rig.status.CommandText, "Automated");
  // The flag must be down again once the last part is done.
  EXPECT_FALSE(rig.status.automated_flag);
}

TEST(DiskRunCommands, PieceworkRepeatsUntilExit) {
  RunRig rig;
  // Every cycle takes two answers, one at M30 and one at the completion box. Repeat after the
  // first cycle and Exit after the second make two cycles and four boxes.
  rig.op.AnswerButton(0);  // OK at M30
  rig.op.AnswerButton(0);  // Repeat
  rig.op.AnswerButton(0);  // OK at M30
  rig.op.AnswerButton(1);  // Exit
  ASSERT_TRUE(rig.Program("G91 G0 X0.1\nM30\n"));
  rig.run->Piecework();
  EXPECT_EQ(rig.machine.run.CycleCounter, 2);
  EXPECT_EQ(rig.QuestionTitles(), (std::vector<std::string>{"M30: Program Stop", "Cycle Complete:",
                                                            "M30: Program Stop", "Cycle Complete:"}));
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

TEST(DiskRunClock, ADwellTakesItsTimeOnTheVirtualClock) {
  testing::RunRig rig;
  // The first dwell takes 1.5 seconds; the second has no P word and takes 1 second, which makes
  // the 2.5 expected below.
  ASSERT_TRUE(rig.Program("G4 P1.5\nG4\nM2\n"));
  const double start = rig.machine.Motion().ReadSeconds();
  rig.run->SingleCycle();
  const double took = rig.machine.Motion().ReadSeconds() - start;
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_NEAR(took, 2.5, 0.001);
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

TEST(DiskRunRewind, M30WithRewindLeavesTheFileAtItsStartAndEndsTheCycle) {
  testing::RunRig rig;
  rig.machine.config.Dialect.RewindOnM30 = true;
  rig.op.AnswerButton(0);
  // The move after M30 would take X to 5.1 if the run went on past the rewind.
  ASSERT_TRUE(rig.Program("G91 G0 X0.1\nM30\nG0 X5\n"));
  rig.run->SingleCycle();
  EXPECT_EQ(rig.QuestionTitles(), (std::vector<std::string>{"M30: Program Stop / Rewind", "Cycle Complete:"}));
  EXPECT_EQ(rig.CurrentLine(), 1);
  // The rewind leaves the end flag down, yet the cycle is counted and its completion box is shown.
  EXPECT_FALSE(rig.status.end_flag);
  EXPECT_EQ(rig.machine.run.CycleCounter, 1);
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 0.1, 1e-9);
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

TEST(DiskRunCommands, AutomatedStopsAtAFailingPartWithTheProblemPanel) {
  testing::RunRig rig;
  rig.op.AnswerEntry("5");
  // The second part's feed comes out 0.
  ASSERT_TRUE(rig.Program("#1=[#1+1]\nG91 G1 X0.1 F[2-#1]\nM30\n"));
  rig.run->Automated();
  EXPECT_EQ(rig.machine.run.CycleCounter, 1);
  EXPECT_EQ(rig.QuestionTitles(), (std::vector<std::string>{"Problem:", "Problem Encountered:"}));
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 0.1, 1e-9);
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

// A verification records every move's direction as a real run would; it must put the last
// backlash direction back, or the next real move takes up lash that is not there.
TEST(DiskRunDryVerify, TheLastBacklashDirectionIsPutBack) {
  for (const testing::Holder holder : {testing::Holder::Disk, testing::Holder::Memory}) {
    testing::RunRig rig("MILL3IN.INI", holder);
    rig.machine.config.Axis(1).Backlash = 0.0025;
    rig.machine.ports.InitPorts();
    rig.sim->Wire(rig.machine.state.MachinePosition);
    ASSERT_TRUE(rig.Program("G90 G1 X-1 F30\nM2\n"));
    // Verification goes to X-1 without moving the machine, so the real move that follows also
    // starts from X0 in the negative direction.
    rig.run->DryVerify();
    EXPECT_EQ(rig.machine.config.Axis(1).LastBacklashDir, 0);
    ASSERT_TRUE(rig.Program("G90 G1 X-0.5 F30\nM2\n"));
    rig.run->SingleCycle();
    // The tolerance is far below the backlash of 0.0025, so lash taken up wrongly would show as a
    // difference between table and position.
    EXPECT_NEAR(rig.sim->TablePosition(1), rig.machine.state.MachinePosition[0], 1e-9);
    EXPECT_NEAR(rig.machine.state.MachinePosition[0], -0.5, 1e-9);
  }
}

// A program whose start marker line is missing runs nothing: it is told once, no cycle is
// counted and no completion is claimed.
TEST(DiskRun, AProgramThatNeverStartsStopsAtOnce) {
  for (const testing::Holder holder : {testing::Holder::Disk, testing::Holder::Memory}) {
    testing::RunRig rig("MILL3IN.INI", holder);
    // The first line alone turns the marker rule on. Without a start line the whole file counts as
    // header, so neither the move nor the M30 is run.
    ASSERT_TRUE(rig.Program("{qorvex3.0}\nG0 X1\nM30\n"));
    rig.run->SingleCycle();
    EXPECT_FALSE(rig.run->ReachedEnd());
    EXPECT_EQ(rig.machine.run.CycleCounter, 0);
    EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
    EXPECT_EQ(rig.status.CommandText, "Problem Encountered");
    EXPECT_EQ(rig.QuestionTitles(), (std::vector<std::string>{"General Error:", "Problem Encountered:"}));
    ASSERT_EQ(rig.Results().size(), 1u);
    EXPECT_EQ(rig.Results()[0].substr(0, 5), "1: 3 ");
  }
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

// Lines in memory that cannot be read past line 2, as a file whose read fails there.
class FailingSource final : public ProgramSource {
 public:
  explicit FailingSource(ProblemText& problem) : problem_(problem), lines_(problem, "bad.cnc", {"G0 X1", "G0 X2", "M30"}) {}
  std::int32_t CurrentLine() const override { return lines_.CurrentLine(); }
  const std::string& CurrentText() const override { return lines_.CurrentText(); }
  // A failed read also counts as the end, so that reading stops there; ReadFailed is what tells it
  // from a real end.
  bool AtEnd() const override { return failed_ || lines_.AtEnd(); }
  bool ReadFailed() const override { return failed_; }
  void Advance() override {
    lines_.Advance();
    if (lines_.CurrentLine() > 2) {
      failed_ = true;
      problem_.Set("Problems reading the file.");
    }
  }
  SourceReset Reset() override {
    // A reset clears the failure, and the next walk through the lines fails at the same place
    // again.
    failed_ = false;
    return lines_.Reset();
  }
  void GoToLine(std::int32_t line) override { lines_.GoToLine(line); }
  bool Rereadable() const override { return true; }
  const std::string& Name() const override { return lines_.Name(); }

 private:
  ProblemText& problem_;
  MemorySource lines_;
  bool failed_ = false;
};

TEST(DiskRun, AFileThatCannotBeReadToItsEndDoesNotReachIt) {
  testing::RunRig rig;
  // The source writes to the machine's own problem text, the one the run commands work with.
  FailingSource source(rig.machine.problem);
  // These commands take the place of the rig's own, which read another source; machine, control
  // and status are shared, so the rig's box titles and cycle counter still apply.
  RunCommands run(rig.machine, source, rig.control, rig.status, DiskRunTexts());
  run.write_job_log = false;
  run.ResetFile();
  run.SingleCycle();
  EXPECT_FALSE(run.ReachedEnd());
  EXPECT_EQ(rig.machine.run.CycleCounter, 0);
  const auto titles = rig.QuestionTitles();
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front(), "File Error:");
}

}  // namespace
}  // namespace moltrane
