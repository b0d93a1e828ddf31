// Programs run from disk on the simulated mill: jumps, subroutines, the standard-input refusal,
// the M30 rewind, and the machine M codes reached through the block executor.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "disk_program_fixture.h"

namespace moltrane {
namespace {

using testing::DiskProgramRig;

// A variable whose text is empty counts as 0, so a test can compare it as a number; text that does
// not begin with a number makes std::stod throw, which fails the test.
double Number(const std::string& text) { return text.empty() ? 0 : std::stod(text); }

TEST(DiskProgram, JumpContinuesAtTheFirstLineWithTheTarget) {
  DiskProgramRig rig;
  rig.RunProgram({"G20 G90", "M97 O20", "#1=[#1+100]", "G1 X0", "N20 #1=[#1+1]", "N20 #1=[#1+10]",
                  "M05 M09 M30"});
  EXPECT_TRUE(rig.results.empty() || rig.results.back().code == ResultCode::M30End);
  EXPECT_EQ(Number(rig.Variable(1)), 11);  // line 3 passed over, both N20 lines run once
}

TEST(DiskProgram, SubroutinesNestAndReturnAfterTheirCall) {
  DiskProgramRig rig;
  rig.RunProgram({"M98 O100", "M60 O100", "#3=[#3+1]", "M97 O900", "N100 #1=[#1+1]", "M98 O200",
                  "M99", "N200 #2=[#2+1]", "M62", "N900 M05 M09 M30"});
  EXPECT_EQ(Number(rig.Variable(1)), 2);
  EXPECT_EQ(Number(rig.Variable(2)), 2);
  EXPECT_EQ(Number(rig.Variable(3)), 1);
  EXPECT_TRUE(rig.Stack().Empty());
  EXPECT_TRUE(rig.run->ReachedEnd());
}

TEST(DiskProgram, TheTwentyFirstNestedCallStopsTheRun) {
  DiskProgramRig rig;
  rig.RunProgram({"N1 #1=[#1+1]", "M98 O1", "M30"});
  ASSERT_FALSE(rig.results.empty());
  const auto& failure = rig.results.back();
  EXPECT_EQ(failure.line, 2);
  EXPECT_EQ(failure.code, ResultCode::Problem);
  EXPECT_EQ(failure.text, "M98: Return stack overflow (Too many subroutines).");
  EXPECT_EQ(Number(rig.Variable(1)), 21);
  EXPECT_TRUE(rig.Stack().Full());
  EXPECT_TRUE(rig.status.stop_flag);
}

TEST(DiskProgram, FlowFailuresStopTheRunWithTheirMessages) {
  struct Case {
    std::vector<std::string> lines;
    std::int32_t line;
    const char* text;
  };
  // The second row has a line N5 that would match, but the jump names it with an N word, and the
  // missing O word is what gets reported.
  const Case cases[] = {
      {{"G90", "M97 O55", "M30"}, 2, "Jump target not found."},
      {{"M97 N5", "N5 M30"}, 1, "A target line (O word) is required."},
      {{"G90", "M99", "M30"}, 2, "M99: Subroutine return without matching call (M98)."},
      {{"M60", "M30"}, 1, "M60: 'O' Word required as jump target."},
  };
  for (const Case& c : cases) {
    // A new rig for each row keeps the results, the stop flag and the source line of one failure
    // out of the next.
    DiskProgramRig rig;
    rig.RunProgram(c.lines);
    ASSERT_FALSE(rig.results.empty()) << c.text;
    EXPECT_EQ(rig.results.back().line, c.line);
    EXPECT_EQ(rig.results.back().code, ResultCode::Problem);
    EXPECT_EQ(rig.results.back().text, c.text);
    EXPECT_EQ(rig.source.CurrentLine(), c.line);  // left on the failing line
  }
}

TEST(DiskProgram, TheLegacyMarkerHidesTheHeaderFromTheSearch) {
  DiskProgramRig rig;
  rig.RunProgram({"  {QORVEX3.0}  ", "N20 #1=[#1+100]", "{Program Start}", "M97 O20",
                  "#1=[#1+1000]", "N20 #1=[#1+1]", "M30"});
  EXPECT_EQ(Number(rig.Variable(1)), 1);
}

TEST(DiskProgram, AProgramFromStandardInputRefusesJumpsCallsAndReturns) {
  for (const char* flow_line : {"M97 O10", "M98 O10", "M99", "M60 O10", "M62"}) {
    DiskProgramRig rig;
    rig.dir.Write("IN.CNC", std::string("N10 #1=[#1+1]\r\n") + flow_line + "\r\nM30\r\n");
    // The name "-" makes the run read standard input, so stdin is reopened on this round's file
    // first. Binary mode keeps the CR LF line ends as they were written.
    ASSERT_NE(std::freopen(rig.dir.File("IN.CNC").c_str(), "rb", stdin), nullptr);
    rig.RunFile("-");
    ASSERT_FALSE(rig.results.empty()) << flow_line;
    EXPECT_EQ(rig.results.back().line, 2);
    EXPECT_EQ(rig.results.back().code, ResultCode::Problem);
    EXPECT_EQ(rig.results.back().text,
              "Jumps and subroutines need a program file, not standard input.");
    EXPECT_EQ(Number(rig.Variable(1)), 1);
  }
}

TEST(DiskProgram, M30RewindsTheFileOnlyWithRewindOnM30) {
  for (const bool rewind : {false, true}) {
    DiskProgramRig rig;
    rig.machine.config.Dialect.RewindOnM30 = rewind;
    rig.RunProgram({"G90", "M07", "M30", "M08"});
    EXPECT_TRUE(rig.run->ReachedEnd());
    EXPECT_FALSE(rig.status.stop_flag);
    EXPECT_EQ(rig.source.CurrentLine(), rewind ? 1 : 3) << rewind;
    EXPECT_FALSE(rig.sim.OutputLineActive(io::kCoolantB));  // nothing after M30 runs
  }
}

TEST(DiskProgram, MachineCodesRunThroughTheExecutor) {
  DiskProgramRig rig;
  rig.RunProgram({"M03 M08", "M49", "G04 P0.5", "M5 M9 M48", "M19", "M30"});
  // Spindle and coolant switched on and off again; the warning of M19 did not stop the run.
  EXPECT_EQ(rig.Outputs(),
            "Outputs: SPINDLE_ON_(OUTPUT)=0 SPINDLE_FWD_(OUTPUT)=1 COOLANT_A_ON_(OUTPUT)=0 "
            "COOLANT_B_ON_(OUTPUT)=0 DRIVE_ENABLE_1_(OUTPUT)=1");
  EXPECT_TRUE(rig.run->ReachedEnd());
  bool warned = false;
  for (const auto& r : rig.results) {
    if (r.code == ResultCode::Warning) {
      warned = true;
      EXPECT_EQ(r.text, "M19 (oriented spindle stop) is not implemented.");
    }
  }
  // The loop checks the text of warnings it finds and would pass with none, so this makes sure
  // that there was one.
  EXPECT_TRUE(warned);
}

TEST(DiskProgram, ToolChangeFromDiskAsksInTheRunWindowAndRefusesABadTool) {
  DiskProgramRig rig;
  rig.RunProgram({"M06 T2 (DRILL)", "M06 T70 (BAD)", "M30"});
  EXPECT_EQ(rig.machine.modal.tool_in_use, 2);
  ASSERT_FALSE(rig.results.empty());
  EXPECT_EQ(rig.results.back().line, 2);
  EXPECT_EQ(rig.results.back().code, ResultCode::Problem);
  // The block's comment is appended to the message as it stands, without a space.
  EXPECT_EQ(rig.results.back().text, "Error: Tool number 70 is out of range(BAD)");
  const auto questions = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  ASSERT_FALSE(questions.empty());
  EXPECT_EQ(questions[0].title, "M06: Tool Change");
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

TEST(DiskProgram, EachRunFromTheStartBeginsInGearOne) {
  testing::DiskProgramRig rig("MILL3IN.INI", "");
  rig.RunProgram({"M43", "M30"});
  EXPECT_EQ(rig.machine.spindle_speed.map.GearText(), "Gear Ratio: 4   (M43)");
  EXPECT_EQ(rig.machine.spindle_speed.map.CurrentMap(), 4);
  // The second program has no gear code, so the change from gear 4 to gear 1 must come from
  // starting the run.
  rig.RunProgram({"M30"}, "Q.CNC");
  EXPECT_EQ(rig.machine.spindle_speed.map.GearText(), "Gear Ratio: 1   (M40)");
  EXPECT_EQ(rig.machine.spindle_speed.map.CurrentMap(), 1);
}

TEST(DiskProgram, EveryMachineCodeRunsOnAMachineWithEveryLine) {
  testing::DiskProgramRig rig("MILL3IN.INI", testing::FullIoSections());
  rig.RunProgram({"M00 (CHECK THE VICE)", "M01", "M03", "M04", "M50", "M05", "M06 T1", "M07",
                  "M08", "M09", "M71", "M73", "M70", "M72", "M10 Q5", "M11 Q5", "M13", "M14",
                  "M05 M09", "M18", "M17", "M21", "M22", "M49", "M48", "M19", "M42", "M40",
                  "M05 M09 M30"});
  // Every result is checked, not just the last, so a code refused in mid-program is reported with
  // its line.
  for (const auto& r : rig.results) {
    const bool expected = r.code == ResultCode::M30End ||
                          (r.code == ResultCode::Warning &&
                           r.text == "M19 (oriented spindle stop) is not implemented.");
    EXPECT_TRUE(expected) << "line " << r.line << ": " << r.text;
  }
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_EQ(rig.machine.modal.tool_in_use, 1);
  EXPECT_EQ(rig.machine.spindle_speed.map.GearText(), "Gear Ratio: 1   (M40)");
  // The clamp select bits hold the Q5 of M10 and M11 in binary, bit 0 first: 5 is 1 + 4, so bits 0
  // and 2 are on and bits 1 and 3 off.
  EXPECT_EQ(rig.Outputs(),
            "Outputs: SPINDLE_ON_(OUTPUT)=0 SPINDLE_FWD_(OUTPUT)=0 COOLANT_A_ON_(OUTPUT)=0 "
            "COOLANT_B_ON_(OUTPUT)=0 PLC_HANDSHAKE_ACTIVE_(OUTPUT)=0 DRIVE_ENABLE_1_(OUTPUT)=1 "
            "DRIVE_ENABLE_2_(OUTPUT)=1 DRIVE_ENABLE_3_(OUTPUT)=1 CLAMP_SELECT_BIT0_(OUTPUT)=1 "
            "CLAMP_SELECT_BIT1_(OUTPUT)=0 CLAMP_SELECT_BIT2_(OUTPUT)=1 CLAMP_SELECT_BIT3_(OUTPUT)=0 "
            "CLAMP_MOTOR_ON_(OUTPUT)=1 CLAMP_DIRECT_CLOSED_(OUTPUT)=0 TOOL_TURRET_INDEX_(OUTPUT)=0 "
            "COLLET_OPEN_(OUTPUT)=0 COLLET_CLOSE_(OUTPUT)=0");
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

TEST(DiskProgram, ToolChangeFromDiskRefusesABadToolBeforeTheTurretPulses) {
  testing::DiskProgramRig rig("MILL3IN.INI", testing::FullIoSections());
  rig.RunProgram({"M06 T3", "M06 T70", "M30"});
  EXPECT_EQ(rig.machine.modal.tool_in_use, 3);
  ASSERT_FALSE(rig.results.empty());
  EXPECT_EQ(rig.results.back().line, 2);
  EXPECT_EQ(rig.results.back().text, "Error: Tool number 70 is out of range");
  // One pulse of TurretIndexTime, for T3; with a turret no tool-change panel asks.
  const auto turret = rig.history.Of(io::kTurretIndex);
  // The two records are the output going on and off again. A pulse for the refused T70 would add
  // two more.
  ASSERT_EQ(turret.size(), 2u);
  EXPECT_NEAR(turret[1].ms - turret[0].ms, rig.machine.config.General.TurretIndexTime_ms, 0.5);
  for (const auto& q : rig.op.RecordsOf(ScriptedOperator::Kind::Question)) {
    EXPECT_NE(q.title, "M06: Tool Change");
  }
}

TEST(DiskProgram, ToolChangePanelJogsAndAborts) {
  testing::DiskProgramRig rig;
  rig.op.AnswerButton(0);  // Jog, then the panel again
  rig.op.AnswerButton(1);  // Abort
  rig.RunProgram({"M06 T2 (DRILL)", "M30"});
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::Jog).size(), 1u);
  const auto questions = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  // Abort may bring up further boxes, so at least two are asked for: the panel before the jog and
  // the panel after it.
  ASSERT_GE(questions.size(), 2u);
  EXPECT_EQ(questions[0].title, "M06: Tool Change");
  EXPECT_EQ(questions[0].text, "(DRILL) Select action.");
  EXPECT_TRUE(rig.status.stop_flag);
  EXPECT_EQ(rig.status.CommandText, "M06 Abort");
}

}  // namespace
}  // namespace moltrane
