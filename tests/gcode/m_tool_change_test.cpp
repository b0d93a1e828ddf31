// M06 in its three settings: turret, the operator's box, the run window's panel from disk.
#include <gtest/gtest.h>

#include "m_fixture.h"
#include "support/scripted_run_control.h"

namespace moltrane {
namespace {

using testing::MRig;

// Runs M6 lines through the rig and checks the result code, the tool in use, the recorded turret
// output and who was asked. Two switches choose the path a tool change takes: whether the
// kTurretIndex output is enabled, and whether rig.control points at a run window. The run mode
// then decides whether the line acts or only verifies. Each test gets its own rig, so a disabled
// output or a scripted answer does not carry over.
struct ToolChangeTest : ::testing::Test {
  MRig rig;
};

TEST_F(ToolChangeTest, TurretPulsesAndTheToolOffsetBecomesActive) {
  // Taken before the line runs, so the first change of the output must come at once and the second
  // 2000 ms later.
  const double t0 = rig.MsNow();
  ASSERT_EQ(rig.Run("M6 T3"), ResultCode::Ok);
  EXPECT_EQ(rig.modal.tool_in_use, 3);
  const auto pulse = rig.history.Of(io::kTurretIndex);
  ASSERT_EQ(pulse.size(), 2u);
  EXPECT_NEAR(pulse[0].ms, t0, 0.5);
  EXPECT_NEAR(pulse[1].ms - pulse[0].ms, 2000, 0.5);
  // M06 uses up the T word, so nothing after it in the block sees a tool number.
  EXPECT_FALSE(HasWord(rig.block, 'T'));
  EXPECT_TRUE(rig.Questions().empty());
}

TEST_F(ToolChangeTest, RefusedToolStillPulsesTheTurretOutsideADiskRun) {
  // Starting from tool 4 makes the refusal visible: T70 leaves the 4 in place, though the line
  // returns Ok.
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
  // This text already begins with "Error: " while the range message does not; the disk tests below
  // depend on that difference.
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
    // The rig is shared by the three rounds, so old records go first and the counts below hold for
    // one round.
    rig.op.ClearRecords();
    rig.op.AnswerButton(c.button);
    EXPECT_EQ(rig.Run("M6 T7 (FACE MILL)"), c.result) << c.button;
    const auto questions = rig.Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, " M06 - Tool Change ");
    // The comment comes ahead of the request and the tool number is padded to two digits, T7
    // giving #07.
    EXPECT_EQ(questions[0].text, "(FACE MILL)||Change to TOOL #07, then select ~OK~");
    EXPECT_EQ(questions[0].buttons,
              (std::vector<std::string>{"  ~O~K   ", "  ~J~og  ", " Abort "}));
    EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Jog).size(), c.jogged ? 1u : 0u);
  }
}

// Jog moves made from the M06 box count as the machine's own moves only under
// M6JogUpdateDistances.
TEST_F(ToolChangeTest, TheJogFromTheBoxUpdatesPositionsAsTheSettingSays) {
  rig.Disable(io::kTurretIndex);
  for (const bool update : {false, true}) {
    rig.config.General.M6JogUpdateDistances = update;
    rig.op.AnswerButton(1);  // Jog
    ASSERT_EQ(rig.Run("M6 T7"), ResultCode::Ok);
  }
  // Records are not cleared between the rounds, so the list holds one entry for each setting, in
  // loop order.
  EXPECT_EQ(rig.op.JogUpdates(), (std::vector<bool>{false, true}));
}

// From disk the run window decides: a refused selection stops the run (in a verification too),
// with the handler's text prefixed once by "Error: " and the comment appended.
TEST_F(ToolChangeTest, FromDiskARefusedSelectionStopsWithItsErrorOnce) {
  testing::ScriptedRunControl run_window;
  rig.control = &run_window;
  for (const RunMode mode : {RunMode::Running, RunMode::DryVerify}) {
    rig.run.mode = mode;
    EXPECT_EQ(rig.Run("M6 T70 (BORE)"), ResultCode::Problem);
    // The range message gains the prefix here; the missing T message below has its own and does
    // not get a second one.
    EXPECT_EQ(rig.problem.Text(), "Error: Tool number 70 is out of range(BORE)");
    EXPECT_EQ(rig.Run("M6 (NO TOOL)"), ResultCode::Problem);
    EXPECT_EQ(rig.problem.Text(), "Error: A T word is required for M06.(NO TOOL)");
  }
  // The refusal comes before the tool change itself, so neither the window nor the turret is
  // reached.
  EXPECT_TRUE(run_window.records.empty());
  EXPECT_TRUE(rig.history.Of(io::kTurretIndex).empty());
}

TEST_F(ToolChangeTest, FromDiskTheTurretPulsesOrTheRunWindowAsks) {
  testing::ScriptedRunControl run_window;
  rig.control = &run_window;
  rig.run.mode = RunMode::Running;
  EXPECT_EQ(rig.Run("M6 T3 (DRILL 6MM)"), ResultCode::Ok);
  EXPECT_EQ(rig.modal.tool_in_use, 3);
  EXPECT_EQ(rig.history.Of(io::kTurretIndex).size(), 2u);
  rig.Disable(io::kTurretIndex);
  // Answers are used in order: true lets T4 through, false ends T5 with M06Abort, not the Aborted
  // of the operator's box.
  run_window.Answer(true);
  run_window.Answer(false);
  EXPECT_EQ(rig.Run("M6 T4 (DRILL 8MM)"), ResultCode::Ok);
  EXPECT_EQ(rig.Run("M6 T5 (TAP)"), ResultCode::M06Abort);
  const auto asked = run_window.RecordsOf(testing::ScriptedRunControl::Kind::ToolChange);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, "(DRILL 8MM)");
  // The run window gets the bare number, without the padding of the operator's box.
  EXPECT_EQ(asked[0].title, "4");
  EXPECT_EQ(asked[1].text, "(TAP)");
  EXPECT_TRUE(rig.Questions().empty());
}

}  // namespace
}  // namespace moltrane
