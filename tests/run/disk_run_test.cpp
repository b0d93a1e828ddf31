// The run from disk on the simulated machine: what each block result does to the run, the end
// rules, the start-inhibit and block-hold inputs, the job log and the dry verification.
#include "run/disk_run.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "report/job_log.h"
#include "report/time_text.h"
#include "run_rig.h"

namespace moltrane {
namespace {

using testing::RunRig;

struct CodeCase {
  const char* name;
  const char* program;
  std::vector<int> answers;  // button indices, in order
  const char* command_text;
  bool end, stop;
  long cycles;
  std::vector<const char*> panels;  // the titles of the boxes shown, in order
};

class ResultTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ResultTable, EachResultEndsOrContinuesTheRunAsItsRowSays) {
  RunRig rig;
  ASSERT_EQ(rig.loaded, ResultCode::Ok) << rig.machine.problem.Text();
  for (int a : GetParam().answers) rig.op.AnswerButton(a);
  ASSERT_TRUE(rig.Program(GetParam().program));
  rig.machine.run.mode = RunMode::Running;
  rig.run->RunDiskProgram();
  EXPECT_EQ(rig.run->source.CommandText, GetParam().command_text);
  EXPECT_EQ(rig.run->source.end_flag, GetParam().end);
  EXPECT_EQ(rig.run->source.stop_flag, GetParam().stop);
  EXPECT_EQ(rig.machine.run.CycleCounter, GetParam().cycles);
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  std::vector<std::string> want(GetParam().panels.begin(), GetParam().panels.end());
  EXPECT_EQ(rig.QuestionTitles(), want);
}

INSTANTIATE_TEST_SUITE_P(
    DiskRun, ResultTable,
    ::testing::Values(
        CodeCase{"M02", "G90\nM2\nG0 X1\n", {}, "M02 Stop", true, false, 1, {}},
        CodeCase{"M30", "G90\nM30\n", {0}, "M30 Stop", true, false, 1, {"M30: Program Stop"}},
        CodeCase{"NoProgramEnd", "G90\nG91\n", {}, "", true, true, 0, {"General Error:"}},
        CodeCase{"Problem", "G1 X1 F0\nM2\n", {}, "Abnormal Operation", false, true, 0, {"Problem:"}},
        CodeCase{"WarningGoesOn", "G95\nM2\n", {}, "M02 Stop", true, false, 1, {"Warning:"}},
        CodeCase{"Unimplemented", "M7\nM2\n", {}, "Critical error", false, true, 0, {"Critical error:"}},
        CodeCase{"M00Abort", "M0 (look)\nM2\n", {0}, "M00 Abort", false, true, 0, {"M00: Halt"}},
        CodeCase{"M00Continue", "M0\nM2\n", {1}, "M02 Stop", true, false, 1, {"M00: Halt"}},
        CodeCase{"ParseError", "G1 X[1+\nM2\n", {}, "Abnormal Operation", false, true, 0, {"Problem:"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiskRun, TheEndOfFileIsAWarningOnThePseudoLine) {
  RunRig rig;
  std::vector<std::string> seen;
  rig.run->block_result = [&](std::int32_t line, ResultCode code, const std::string& text) {
    seen.push_back(std::to_string(line) + ": " + std::to_string(ToInt(code)) + " " + text);
  };
  ASSERT_TRUE(rig.Program("G90\nM7\n"));
  rig.machine.config.General.StopOnIllegalCodes = false;
  rig.run->RunDiskProgram();
  EXPECT_EQ(seen, (std::vector<std::string>{"3: 3 End-of-file encountered."}));
  const auto boxes = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "End-of-file encountered.");
  // A further step refuses until the file is reset.
  rig.run->StepDiskProgram();
  EXPECT_EQ(rig.run->source.CommandText, "Program Stop");
}

TEST(DiskRun, UnknownCodeStopsWithItsOwnMessage) {
  RunRig rig;
  std::vector<std::string> seen;
  rig.run->block_result = [&](std::int32_t line, ResultCode code, const std::string& text) {
    seen.push_back(std::to_string(line) + ": " + std::to_string(ToInt(code)) + " " + text);
  };
  ASSERT_TRUE(rig.Program("G90\nM7\n"));
  rig.run->RunDiskProgram();
  EXPECT_EQ(seen, (std::vector<std::string>{"2: 11 M word \"7\" is not implemented or understood."}));
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Question).at(0).text, "Unknown Return code.");
}

TEST(DiskRun, StartInhibitRefusesTheRunWithoutALogLine) {
  RunRig rig;
  rig.EnableInput(io::kStartInhibit);
  rig.sim->ForceInput(io::kStartInhibit, true);
  rig.machine.config.General.StartInhibit = false;
  ASSERT_TRUE(rig.Program("G0 X1\nM2\n"));
  rig.machine.run.mode = RunMode::Running;
  rig.run->RunDiskProgram();
  EXPECT_TRUE(rig.run->source.stop_flag);
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
  EXPECT_FALSE(std::filesystem::exists(rig.dir.File("joblog.txt")));

  // With the prompt: Esc aborts, the line turning inactive starts the run.
  rig.machine.config.General.StartInhibit = true;
  rig.op.Keys().Push(keys::kEsc);
  rig.run->RunDiskProgram();
  EXPECT_EQ(rig.machine.problem.Text(), "User abort - Start Inhibit.");
  const auto notice = rig.op.RecordsOf(ScriptedOperator::Kind::Notice).at(0);
  EXPECT_EQ(notice.title, " Active I/O Line ");
  EXPECT_EQ(notice.text.substr(0, 34), "Start Inhibit Line is ~ACTIVE~,|Se");
  rig.sim->ReleaseInput(io::kStartInhibit);
  rig.run->RunDiskProgram();
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 1, 1e-9);
}

// Passes every call on and releases the block-hold input after a number of input reads.
struct ReleasingMotion final : MachineMotion {
  ReleasingMotion(MachineMotion& m, SimulatedMachine& s, int after) : inner(m), sim(s), left(after) {}
  ResultCode MoveTo(const AxisReals& t, std::uint16_t f) override { return inner.MoveTo(t, f); }
  ResultCode MoveArc(const ArcRequest& r) override { return inner.MoveArc(r); }
  double ReadSeconds() override { return inner.ReadSeconds(); }
  void ReadInputs() override {
    ++reads;
    if (--left == 0) sim.ReleaseInput(io::kBlockHold);
    inner.ReadInputs();
  }
  bool LineActive(int line) override { return inner.LineActive(line); }
  void SetLine(int line, bool on) override { inner.SetLine(line, on); }
  MachineMotion& inner;
  SimulatedMachine& sim;
  int left;
  int reads = 0;
};

TEST(DiskRun, BlockHoldWithoutItsPromptWaitsUntilTheInputDrops) {
  RunRig rig;
  rig.EnableInput(io::kBlockHold);
  rig.machine.config.General.BlockInhibit = false;
  rig.sim->ForceInput(io::kBlockHold, true);
  ReleasingMotion releasing(rig.core->PortMotion(), *rig.sim, 50);
  rig.core->UseMotion(releasing);
  ASSERT_TRUE(rig.Program("G0 X1\nM2\n"));
  rig.run->RunDiskProgram();
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_GE(releasing.reads, 50);
  EXPECT_TRUE(rig.op.RecordsOf(ScriptedOperator::Kind::Question).empty());
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 1, 1e-9);
}

TEST(DiskRun, EveryStartedRunAppendsItsJobLogLine) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G90\nM2\n"));
  rig.run->RunDiskProgram();
  ASSERT_TRUE(rig.Program("G1 X1 F0\n"));
  rig.run->RunDiskProgram();
  const std::string log = rig.dir.Read("joblog.txt");
  const std::string name = rig.dir.File("part.cnc");
  EXPECT_EQ(log, JobLogLine(name, true, 0, rig.clock.Now()) + "\r\n" + JobLogLine(name, true, 0, rig.clock.Now()) + "\r\n");
}

TEST(DiskRun, AResumedRunAsksWhetherToResetTheProgramCounter) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G90\nG0 X1\nM2\n"));
  rig.run->SingleStep();
  EXPECT_EQ(rig.run->source.CurrentLine, 2);
  rig.op.AnswerButton(Operator::kEscaped);
  rig.run->RunDiskProgram();
  EXPECT_EQ(rig.run->source.CommandText, "User Abort");
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
  rig.op.AnswerButton(0);  // Reset
  rig.run->RunDiskProgram();
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_EQ(rig.QuestionTitles(), (std::vector<std::string>{"Warning: Program counter", "Warning: Program counter"}));
}

TEST(DiskRun, SingleCycleMovesTheSimulatedTableWhereThePositionSays) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G0 X1 Y-0.5\nG1 Z-0.25 F20\nG2 X1.5 Y0 I0 J0.5\nM2\n"));
  rig.run->SingleCycle();
  EXPECT_EQ(rig.run->source.CommandText, "Cycle Complete");
  for (int axis = 1; axis <= 3; ++axis)
    EXPECT_NEAR(rig.sim->TablePosition(axis), rig.machine.state.MachinePosition[axis - 1], 1e-9) << axis;
  EXPECT_NEAR(rig.machine.state.MachinePosition[0], 1.5, 1e-3);
  EXPECT_EQ(rig.sim->ViolationCount(), 0u);
  const auto boxes = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Cycle Complete:");
  EXPECT_EQ(boxes[0].text.substr(0, 20), "Total run time was: ");
}

TEST(DiskRun, DryVerifyLeavesEverythingAsItWasAndEstimatesTheTime) {
  RunRig rig;
  ASSERT_TRUE(rig.Program("G90\nG1 X1 F60\nG4 P2\nT1 G92 X5\nM30\n"));
  rig.run->SingleStep();
  const MachineState before = rig.machine.state;
  const ModalState modal = rig.machine.modal;
  rig.op.AnswerButton(1);  // Continue from line 2
  rig.run->DryVerify();
  EXPECT_EQ(rig.run->source.CommandText, "Verified");
  EXPECT_EQ(rig.machine.state.MachinePosition, before.MachinePosition);
  EXPECT_EQ(rig.machine.state.ProgramPosition, before.ProgramPosition);
  EXPECT_EQ(rig.machine.modal.feed, modal.feed);
  EXPECT_EQ(rig.machine.modal.tool_in_use, 0);
  EXPECT_EQ(rig.machine.tools.Entry(1).Offset[0], 0);
  EXPECT_EQ(rig.run->source.CurrentLine, 2);
  EXPECT_EQ(rig.machine.run.CycleCounter, 0);
  EXPECT_EQ(rig.sim->TablePosition(1), 0);
  // One inch at 60 per minute is at least a second, plus the two-second dwell.
  EXPECT_GT(rig.machine.run.estimated_run_time_s, 3.0);
  EXPECT_LT(rig.machine.run.estimated_run_time_s, 3.5);
  const auto boxes = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  EXPECT_EQ(boxes.back().title, "Syntax Verified:");
  EXPECT_EQ(boxes.back().text,
            "Estimated run time is: " + DurationText(rig.machine.run.estimated_run_time_s) + " No problems found.");
}

TEST(DiskRun, DefaultPlaneAndFeedAtStartUp) {
  RunRig lathe("LATHE2MM.INI");
  ASSERT_EQ(lathe.loaded, ResultCode::Ok);
  lathe.machine.modal.plane = Plane::XY;
  SelectDefaultPlane(*lathe.core);
  EXPECT_EQ(lathe.machine.modal.plane, Plane::XZ);
  RunRig mill;
  mill.machine.modal.plane = Plane::YZ;
  SelectDefaultPlane(*mill.core);
  EXPECT_EQ(mill.machine.modal.plane, Plane::XY);
  mill.machine.modal.feed = 0;
  ApplyDefaultFeed(mill.machine);
  EXPECT_EQ(mill.machine.modal.feed, 10);
}

}  // namespace
}  // namespace moltrane
