// The headless runs on small programs: their standard output, the move list, the log of
// answers and the exit status.
#include "run/headless_run.h"

#include <gtest/gtest.h>

#include "headless_rig.h"
#include "support/io_rig.h"
#include "report/time_text.h"

namespace moltrane {
namespace {

using testing::HeadlessRig;

TEST(Headless, SimulatePrintsWhereTheMachineWentAndListsTheMoves) {
  HeadlessRig rig;
  ASSERT_EQ(rig.loaded, ResultCode::Ok);
  rig.machine.state.MachinePosition = {0.5, 0, 0};  // as the position restore left it
  rig.machine.state.CommandedPosition = rig.machine.state.MachinePosition;
  rig.machine.state.ProgramPosition = rig.machine.state.MachinePosition;
  // The arc is a quarter turn of radius 0.5 about X0.5 Y0.5, from X1 Y0.5 to X0.5 Y1. With G90 in
  // force the X0.5 the machine starts from does not change where the moves end.
  const int status = rig.Run(HeadlessMode::Simulate,
                             "G90 G0 X1 Y0.5\nG1 Z-0.1 F30\nG3 X0.5 Y1 I-0.5 J0\nM0 (check)\nG0 Z0\nM2\n",
                             "moves.csv");
  EXPECT_EQ(status, kHeadlessReachedEnd);
  // The program end is a block result too: M02 from disk is 8, with the line's comment.
  EXPECT_EQ(rig.out.Text(),
            "6: 8 M02 Stop\n"
            "Position: X=0.500000 Y=1.000000 Z=0.000000\n"
            "Machine: X=0.500000 Y=1.000000 Z=0.000000 violations=0\n");
  EXPECT_EQ(rig.dir.Read("moves.csv"),
            "line,kind,X,Y,Z\r\n"
            "1,rapid,1.000000,0.500000,0.000000\r\n"
            "2,feed,1.000000,0.500000,-0.100000\r\n"
            "3,arc,0.500000,1.000000,-0.100000\r\n"
            "5,rapid,0.500000,1.000000,0.000000\r\n");
  const std::string log = rig.log.Text();
  // The answer must be Continue, or the G0 Z0 after the halt would not run and Z would stay at
  // -0.1.
  EXPECT_NE(log.find("Question: M00: Halt (check) Select action. -> answered Continue"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(rig.dir.File("joblog.txt")));
}

// G92 X0 calls the table's X1 zero, so G0 X0.25 ends with the position at 0.25 and the table at 1
// + 0.25 = 1.25. The run still counts as having reached its end.
TEST(Headless, AG92ShiftsThePositionFromTheTableByExactlyItsAmount) {
  HeadlessRig rig;
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "G0 X1\nG92 X0\nG0 X0.25\nM30 (done)\n"), kHeadlessReachedEnd);
  EXPECT_EQ(rig.out.Text(),
            "4: 10 M30 Stop\n"
            "Position: X=0.250000 Y=0.000000 Z=0.000000\n"
            "Machine: X=1.250000 Y=0.000000 Z=0.000000 violations=0\n");
}

TEST(Headless, ProblemsArePrintedWithTheirLineAndStopTheRun) {
  HeadlessRig rig;
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "G95\nG0 X0.1\nG73\nG1 X1 F0\nM2\n"), kHeadlessStopped);
  EXPECT_EQ(rig.out.Text(),
            "1: 3 Set the S word to the spindle speed in rpm when in G95.\n"
            "3: 2 G73 (helical CCW) is no longer supported.   Use G03 with a third axis callout.\n"
            "Position: X=0.100000 Y=0.000000 Z=0.000000\n"
            "Machine: X=0.100000 Y=0.000000 Z=0.000000 violations=0\n");
}

TEST(Headless, VerifyWithoutAProgramEndReportsTheEndOfFileAndTheEstimate) {
  HeadlessRig rig;
  EXPECT_EQ(rig.Run(HeadlessMode::Verify, "G1 X1 F60\nG4 P2\n"), kHeadlessReachedEnd);
  const std::string out = rig.out.Text();
  EXPECT_EQ(out.substr(0, 30), "3: 3 End-of-file encountered.\n");
  EXPECT_EQ(out.substr(30, 23), "Estimated run time is: ");
  // Verifying G1 X1 leaves the machine position where it was.
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
}

TEST(Headless, AskKeepsTheVariablesTextOrFails) {
  HeadlessRig rig;
  EXPECT_EQ(rig.Run(HeadlessMode::Verify, "#1=0.5\nASK #1 Depth?\nG0 X#1\nASK #2 Width?\nM2\n"), kHeadlessStopped);
  // A verification that stopped has no estimate to give.
  EXPECT_EQ(rig.out.Text(), "4: 2 Attempt to enter empty variable\nUnable to estimate run time.\n");
}

TEST(Headless, AShutDownDuringTheRunStopsItAtOnce) {
  HeadlessRig rig;
  // The signal arrives while the first line runs.
  rig.machine.code_hooks.UnknownMCodeHook = [&](std::int32_t code) {
    if (code == 100) rig.machine.shutdown.Raise();
    return ResultCode::Ok;
  };
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "M100\nG0 X1\nM2\n", "moves.csv"), kHeadlessStopped);
  EXPECT_EQ(rig.dir.Read("moves.csv"), "line,kind,X,Y,Z\r\n");
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
  EXPECT_EQ(rig.out.Text().substr(0, 13), "1: 1 User abo");
}

TEST(Headless, AWaitNoMachineEndsIsSkippedInsteadOfHangingTheRun) {
  HeadlessRig rig;
  // The operator's patience is measured on the run's virtual clock, so the 300 seconds need not
  // pass in real time.
  rig.op.SetClock(&rig.ticks);
  testing::EnableLine(rig.machine.config, io::kPlcOut, 2, true, 2);
  testing::EnableLine(rig.machine.config, io::kPlcIn, 15, true, 2);
  // The simulated PLC answers the handshake: M73 ends. Its input follows the output, so the
  // M72 after it (wait for inactive while the output is on) never would.
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "M71\nM73\nM72\nM30\n"), kHeadlessStopped);
  EXPECT_EQ(rig.out.Text().substr(0, 41), "3: 1 Aborted from M72 (PLC wait).\nPositio");
  const std::string log = rig.log.Text();
  EXPECT_NE(log.find("Key: Esc, the wait of M72 Handshake was not answered in 300 seconds"),
            std::string::npos)
      << log;
  EXPECT_GE(rig.ticks.Peek(), 300 * kTicksPerSecond);
}

// A bad start prints nothing at all, not even the position lines that a stopped simulation ends
// with.
TEST(Headless, NoConfigurationIsABadStart) {
  HeadlessRig rig;
  rig.machine.config.General.NumberOfAxes = 0;
  EXPECT_EQ(rig.Run(HeadlessMode::Verify, "M2\n"), kHeadlessBadStart);
  EXPECT_EQ(rig.out.Text(), "");
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

TEST(Headless, AProgramThatNeverStartsIsAStop) {
  testing::HeadlessRig rig;
  for (const HeadlessMode mode : {HeadlessMode::Verify, HeadlessMode::Simulate}) {
    EXPECT_EQ(rig.Run(mode, "{qorvex3.0}\nG0 X1\nM30\n"), kHeadlessStopped);
    const std::string out = rig.out.Text();
    EXPECT_EQ(out.substr(0, out.find('\n')), "1: 3 End-of-file encountered before {program start}.");
  }
  // The capture holds the output of both runs, so one search covers the two modes.
  EXPECT_EQ(rig.out.Text().find("Estimated run time"), std::string::npos);
  EXPECT_EQ(rig.machine.run.CycleCounter, 0);
}

}  // namespace
}  // namespace moltrane
