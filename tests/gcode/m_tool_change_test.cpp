// M06 in its three settings: turret, the operator's box, the run window's panel from disk.
#include <gtest/gtest.h>

#include "m_fixture.h"

namespace moltrane {
namespace {

using testing::MRig;

struct ToolChangeTest : ::testing::Test {
  MRig rig;
};

TEST_F(ToolChangeTest, TurretPulsesAndTheToolOffsetBecomesActive) {
  const double t0 = rig.MsNow();
  ASSERT_EQ(rig.Run("M6 T3"), ResultCode::Ok);
  EXPECT_EQ(rig.modal.tool_in_use, 3);
  const auto pulse = rig.history.Of(io::kTurretIndex);
  ASSERT_EQ(pulse.size(), 2u);
  EXPECT_NEAR(pulse[0].ms, t0, 0.5);
  EXPECT_NEAR(pulse[1].ms - pulse[0].ms, 2000, 0.5);
  EXPECT_FALSE(HasWord(rig.block, 'T'));
  EXPECT_TRUE(rig.Questions().empty());
}

TEST_F(ToolChangeTest, RefusedToolStillPulsesTheTurretOutsideADiskRun) {
  rig.modal.tool_in_use = 4;
  ASSERT_EQ(rig.Run("M6 T70"), ResultCode::Ok);
  EXPECT_EQ(rig.modal.tool_in_use, 4);
  EXPECT_EQ(rig.history.Of(io::kTurretIndex).size(), 2u);
}

TEST_F(ToolChangeTest, DryVerifyReturnsTheSelectionsResult) {
  rig.run.mode = RunMode::DryVerify;
  EXPECT_EQ(rig.Run("M6 T70"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Tool number 70 is out of range");
  EXPECT_EQ(rig.Run("M6"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Error: A T word is required for M06.");
  EXPECT_EQ(rig.Run("M6 T2"), ResultCode::Ok);
  EXPECT_EQ(rig.modal.tool_in_use, 2);
  EXPECT_TRUE(rig.history.Of(io::kTurretIndex).empty());
}

TEST_F(ToolChangeTest, WithoutATurretTheOperatorIsAsked) {
  rig.Disable(io::kTurretIndex);
  struct Case {
    int button;
    ResultCode result;
    bool jogged;
  };
  for (const Case c : {Case{0, ResultCode::Ok, false}, Case{1, ResultCode::Ok, true},
                       Case{2, ResultCode::Aborted, false}}) {
    rig.op.ClearRecords();
    rig.op.AnswerButton(c.button);
    EXPECT_EQ(rig.Run("M6 T7 (FACE MILL)"), c.result) << c.button;
    const auto questions = rig.Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, " M06 - Tool Change ");
    EXPECT_EQ(questions[0].text, "(FACE MILL)||Change to TOOL #07, then select ~OK~");
    EXPECT_EQ(questions[0].buttons,
              (std::vector<std::string>{"  ~O~K   ", "  ~J~og  ", " Abort "}));
    EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Jog).size(), c.jogged ? 1u : 0u);
  }
}

// The run window's panels, recording what the tool change put in ProblemText for its panel.
struct PanelsRecord final : DiskPanels {
  explicit PanelsRecord(const ProblemText& problem) : problem_(&problem) {}
  ResultCode M00Halt() override { return ResultCode::Ok; }
  ResultCode M01Halt() override { return ResultCode::Ok; }
  ResultCode M06ToolChange() override {
    shown.push_back(problem_->Text());
    return answer;
  }
  ResultCode M30Stop() override { return ResultCode::M30End; }
  ResultCode UserAbort() override { return ResultCode::Ok; }
  std::vector<std::string> shown;
  ResultCode answer = ResultCode::Ok;

 private:
  const ProblemText* problem_;
};

TEST_F(ToolChangeTest, FromDiskThePanelDecidesWithTheSelectionsErrorAndTheComment) {
  PanelsRecord panels(rig.problem);
  rig.parts.disk = &panels;
  panels.answer = ResultCode::M06Abort;
  EXPECT_EQ(rig.Run("M6 T70 (BORE)"), ResultCode::M06Abort);
  EXPECT_EQ(rig.Run("M6 (NO TOOL)"), ResultCode::M06Abort);
  panels.answer = ResultCode::Ok;
  EXPECT_EQ(rig.Run("M6 T3 (DRILL 6MM)"), ResultCode::Ok);
  EXPECT_EQ(panels.shown, (std::vector<std::string>{
                              "Error: Tool number 70 is out of range(BORE)",
                              "Error: Error: A T word is required for M06.(NO TOOL)",
                              "(DRILL 6MM)"}));
  EXPECT_EQ(rig.modal.tool_in_use, 3);
  // The panel, not the handler, pulses the turret from disk.
  EXPECT_TRUE(rig.history.Of(io::kTurretIndex).empty());
  EXPECT_TRUE(rig.Questions().empty());
}

}  // namespace
}  // namespace moltrane
