// Clamp, collet, drive enables, PLC handshake, feed override, M19 and M50 on the simulated
// machine.
#include <gtest/gtest.h>

#include "m_fixture.h"
#include "motion/spindle_measure.h"

namespace moltrane {
namespace {

using testing::MRig;

// Each test gets its own rig, so disabled lines, forced inputs and the run mode do not carry over.
struct MachineIoTest : ::testing::Test {
  MRig rig;
};

TEST_F(MachineIoTest, ClampSelectsItsNumberAndRunsUntilTheSensorAnswers) {
  const double t0 = rig.MsNow();
  ASSERT_EQ(rig.Run("M10 Q5"), ResultCode::Ok);
  // Clamp 5 is 0101 in binary, so bits 0 and 2 are on.
  const bool bits[] = {true, false, true, false};  // bit 0 first
  for (int bit = 0; bit < 4; ++bit) EXPECT_EQ(rig.Active(io::kClampBit0 + bit), bits[bit]) << bit;
  EXPECT_TRUE(rig.Active(io::kClampClosed));
  EXPECT_TRUE(rig.Active(io::kClampMotorOn));  // stays on
  // Two relay settle times, then the simulated sensor after 500 ms of motor.
  EXPECT_NEAR(rig.MsNow() - t0, 200 + 500, 1.0);
  const auto notices = rig.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, " Closing clamp 5");
  EXPECT_EQ(notices[0].text,
            " Operation will time out after 15 seconds.| Press ~any key~ to skip through... ");

  rig.op.ClearRecords();
  // 18 is 10010 in binary. Four select lines carry only the low four bits, 0010, so the title
  // names clamp 2 and bit 1 is the one that is on.
  ASSERT_EQ(rig.Run("M11 Q18"), ResultCode::Ok);
  EXPECT_EQ(rig.Notices()[0].title, " Opening clamp 2");
  EXPECT_FALSE(rig.Active(io::kClampClosed));
  EXPECT_TRUE(rig.Active(io::kClampBit0 + 1));
  EXPECT_FALSE(rig.Active(io::kClampBit0));
  // The motor went off before the new selection was set.
  const auto motor = rig.history.Of(io::kClampMotorOn);
  // The history holds changes only: on for M10, off as M11 begins, on again for M11.
  ASSERT_EQ(motor.size(), 3u);
  EXPECT_FALSE(motor[1].active);
}

// The closing sensor is held inactive throughout, so only the three other ends of the wait are
// left. Each of them gives Ok, unlike the PLC wait, where a key gives Aborted.
TEST_F(MachineIoTest, ClampWaitEndsAtTheDelayAKeyOrTheEmergencyStop) {
  rig.sim.ForceInput(io::kClampSenseClosed, false);
  double t0 = rig.MsNow();
  ASSERT_EQ(rig.Run("M10"), ResultCode::Ok);  // no time-out is reported
  EXPECT_NEAR(rig.MsNow() - t0, 200 + 15000, 1.0);

  // The key is already waiting when M10 starts, yet the two relay settle times still pass in full.
  // Only the 15000 ms wait for the sensor is cut short.
  rig.op.Keys().Push(keys::kSpace);
  t0 = rig.MsNow();
  ASSERT_EQ(rig.Run("M10"), ResultCode::Ok);
  EXPECT_NEAR(rig.MsNow() - t0, 200, 1.0);
  EXPECT_FALSE(rig.op.KeyWaiting());  // the key was taken

  rig.sim.ForceInput(io::kEmergencyStop, true);
  t0 = rig.MsNow();
  ASSERT_EQ(rig.Run("M10"), ResultCode::Ok);
  EXPECT_NEAR(rig.MsNow() - t0, 200, 1.0);
}

TEST_F(MachineIoTest, ClampRefusesWithoutItsLinesCheckedInOrder) {
  struct Case {
    const char* block;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"M10", io::kClampSenseClosed, "Clamp closure sense pin not configured."},
      {"M11", io::kClampSenseOpened, "Clamp open sense pin not configured."},
      {"M11", io::kClampMotorOn, "Clamp drive pin not configured."},
      {"M10", io::kClampClosed, "Clamp direction pin not configured."},
  };
  for (const Case& c : cases) {
    // Hides the fixture's rig, because a disabled line would stay disabled for the next case. The
    // fixture's own rig still has all its lines when it is used after the loop.
    MRig rig;
    rig.Disable(c.line);
    // With both lines gone the message names the drive pin, which shows that the motor line is
    // checked before the direction line.
    if (c.line == io::kClampMotorOn) rig.Disable(io::kClampClosed);  // the first failure wins
    EXPECT_EQ(rig.Run(c.block), ResultCode::Problem) << c.message;
    EXPECT_EQ(rig.problem.Text(), c.message);
    EXPECT_TRUE(rig.history.Of(io::kClampBit0).empty());
  }
  // A verification refuses what the run would refuse, and switches nothing.
  rig.run.mode = RunMode::DryVerify;
  // Clamp 2 is 0010 in binary, so bit 1 is the line that a real run would switch on.
  EXPECT_EQ(rig.Run("M10 Q2"), ResultCode::Ok);
  EXPECT_TRUE(rig.history.Of(io::kClampBit0 + 1).empty());
  rig.Disable(io::kClampMotorOn);
  EXPECT_EQ(rig.Run("M10"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Clamp drive pin not configured.");
}

// Each code switches its line on, waits its configured time and switches it off again, which
// leaves two changes in the history. Their distance is the pulse length: 700 ms to open, 900 ms to
// close.
TEST_F(MachineIoTest, ColletLinesPulseForTheirTimes) {
  ASSERT_EQ(rig.Run("M21"), ResultCode::Ok);
  ASSERT_EQ(rig.Run("M22"), ResultCode::Ok);
  const auto open = rig.history.Of(io::kColletOpen);
  const auto close = rig.history.Of(io::kColletClose);
  ASSERT_EQ(open.size(), 2u);
  ASSERT_EQ(close.size(), 2u);
  EXPECT_NEAR(open[1].ms - open[0].ms, 700, 0.5);
  EXPECT_NEAR(close[1].ms - close[0].ms, 900, 0.5);

  // A dry run would not pulse the lines, but it still checks that they are configured, so a
  // missing line shows up before the real run.
  rig.run.mode = RunMode::DryVerify;
  rig.Disable(io::kColletOpen);
  rig.Disable(io::kColletClose);
  EXPECT_EQ(rig.Run("M21"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Collet open line (output) not defined.");
  EXPECT_EQ(rig.Run("M22"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "Collet closure line (output) not defined.");
}

// The third enable sits on a different port from the first two, so one code has to reach both
// ports.
TEST_F(MachineIoTest, DriveEnablesSwitchTogether) {
  const int drives[] = {io::kDriveEnable1, io::kDriveEnable2, io::kDriveEnable3};
  for (int line : drives) EXPECT_TRUE(rig.Active(line));  // the port initialisation
  ASSERT_EQ(rig.Run("M18"), ResultCode::Ok);
  for (int line : drives) EXPECT_FALSE(rig.Active(line));
  ASSERT_EQ(rig.Run("M17"), ResultCode::Ok);
  for (int line : drives) EXPECT_TRUE(rig.Active(line));
}

// M70 and M71 share the wording of the refusal but put their own number in it, so a change to the
// text has to keep the code that was run.
TEST_F(MachineIoTest, PlcOutputNeedsItsLine) {
  ASSERT_EQ(rig.Run("M71"), ResultCode::Ok);
  EXPECT_TRUE(rig.Active(io::kPlcOut));
  ASSERT_EQ(rig.Run("M70"), ResultCode::Ok);
  EXPECT_FALSE(rig.Active(io::kPlcOut));
  rig.Disable(io::kPlcOut);
  EXPECT_EQ(rig.Run("M71"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "PLC handshake output not configured; required for M71");
  EXPECT_EQ(rig.Run("M70"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "PLC handshake output not configured; required for M70");
  rig.run.mode = RunMode::DryVerify;
  EXPECT_EQ(rig.Run("M71"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), "PLC handshake output not configured; required for M71");
}

// The input is inactive from the start, so M72 has nothing to wait for. The notice is opened and
// closed all the same, and no time passes on the clock.
TEST_F(MachineIoTest, PlcWaitWithTheInputAlreadyInactiveFlashesTheWindow) {
  const double t0 = rig.MsNow();
  ASSERT_EQ(rig.Run("M72"), ResultCode::Ok);
  EXPECT_NEAR(rig.MsNow() - t0, 0, 0.1);
  const auto notices = rig.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, " M72 Handshake ");
  EXPECT_EQ(notices[0].text,
            "Waiting for PLC input line to go inactive...|Press ~any key~ to skip through ");
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::CloseNotice).size(), 1u);
}

TEST_F(MachineIoTest, PlcWaitFollowsTheSimulatedPlcAnswer) {
  ASSERT_EQ(rig.Run("M71"), ResultCode::Ok);
  // Taken after M71 has raised the output. The simulated PLC input follows the output 50 ms later,
  // so M73 ends at 50; M70 then drops the output and M72 waits another 50, which makes 100 from
  // the same start.
  const double t0 = rig.MsNow();
  ASSERT_EQ(rig.Run("M73"), ResultCode::Ok);
  EXPECT_NEAR(rig.MsNow() - t0, 50, 1.0);
  EXPECT_EQ(rig.Notices()[0].text,
            "Waiting for PLC input line to go Active...|Press ~any key~ to skip through ");
  ASSERT_EQ(rig.Run("M70 M72"), ResultCode::Ok);
  EXPECT_NEAR(rig.MsNow() - t0, 100, 2.0);  // two waits, each polled once a millisecond
}

TEST_F(MachineIoTest, PlcWaitEndsOnAKeyAsAnAbort) {
  // M71 has not run, so the input stays inactive and the key is what ends the wait. It is
  // scheduled ahead instead of pushed, so that it arrives while M73 is waiting.
  rig.sim.ScheduleKey(rig.ticks.Peek() + 5000, keys::kEsc);
  EXPECT_EQ(rig.Run("M73"), ResultCode::Aborted);
  EXPECT_EQ(rig.problem.Text(), "Aborted from M73 (PLC wait).");
  EXPECT_FALSE(rig.op.KeyWaiting());
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::CloseNotice).size(), 1u);
}

// A missing input gives a Warning, which lets Run go on to the next M word, while a missing PLC
// output is a Problem and ends the block. Dry verification reports it too.
TEST_F(MachineIoTest, PlcWaitWithoutItsInputIsAWarning) {
  rig.Disable(io::kPlcIn);
  rig.run.mode = RunMode::DryVerify;
  EXPECT_EQ(rig.Run("M72"), ResultCode::Warning);
  EXPECT_EQ(rig.problem.Text(), "M72 (PLC wait) input is not configured");
  EXPECT_EQ(rig.Run("M73"), ResultCode::Warning);
  EXPECT_EQ(rig.problem.Text(), "M73 (PLC wait) input is not configured");
}

TEST_F(MachineIoTest, FeedOverrideIsSavedByM49AndRestoredByM48) {
  ModalState& modal = rig.modal;
  ASSERT_EQ(rig.Run("M48"), ResultCode::Ok);
  EXPECT_EQ(modal.feed_override, 1.0);  // no earlier M49: the initial 1.0
  // M49 saves the 0.6 and sets the override to 1.0; M48 then copies the saved 0.6 back.
  modal.feed_override = 0.6;
  ASSERT_EQ(rig.Run("M49"), ResultCode::Ok);
  EXPECT_EQ(modal.feed_override, 1.0);
  ASSERT_EQ(rig.Run("M48"), ResultCode::Ok);
  EXPECT_EQ(modal.feed_override, 0.6);
  // A saved value that is too large or too small is not restored: 12 and 0.05 both come back as
  // 1.0, where 0.6 was accepted.
  modal.saved_feed_override = 12;
  ASSERT_EQ(rig.Run("M48"), ResultCode::Ok);
  EXPECT_EQ(modal.feed_override, 1.0);
  modal.saved_feed_override = 0.05;
  ASSERT_EQ(rig.Run("M48"), ResultCode::Ok);
  EXPECT_EQ(modal.feed_override, 1.0);
}

TEST_F(MachineIoTest, M19IsAWarningAndM50RunsTheMeasurement) {
  EXPECT_EQ(rig.Run("M19"), ResultCode::Warning);
  EXPECT_EQ(rig.problem.Text(), "M19 (oriented spindle stop) is not implemented.");
  // No spindle index line here: the measurement itself refuses.
  EXPECT_EQ(rig.Run("M50"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), kIndexNotDefined);
  rig.run.mode = RunMode::DryVerify;
  EXPECT_EQ(rig.Run("M50"), ResultCode::Problem);
  EXPECT_EQ(rig.problem.Text(), kIndexNotDefined);
  // The mode is still DryVerify, so the Ok below shows that the configured line satisfies the
  // check, not that a speed was measured.
  testing::EnableLine(rig.config, io::kSpindleIndex, 11);
  rig.Init();
  EXPECT_EQ(rig.Run("M50"), ResultCode::Ok);
}

}  // namespace
}  // namespace moltrane
