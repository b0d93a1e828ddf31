// The edit window's run commands on the simulated machine: completed cycles counted and logged
// in the edit window's form, a resumed run logging nothing, the start-inhibit and block-hold
// inputs, warnings and unimplemented codes in a run, automated production and piecework, the
// dry verification putting everything back, Go to Block and Set Cycle Count.
#include "ui/editor_run_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor_run_rig.h"
#include "gcode/motion_in_front.h"
#include "ui/set_cycle_count.h"

namespace moltrane {
namespace {

using testing::EditorRunRig;
using Kind = ScriptedOperator::Kind;
using Strings = std::vector<std::string>;

// Button positions in the confirmation box, counted from 0; Cancel is 2 there. The pair below
// counts the buttons of the M00 box in the same way.
constexpr int kStart = 0, kResume = 1;
constexpr int kContinueHalt = 0, kAbortHalt = 1;

TEST(EditorRunCommands, ACycleToItsEndIsCountedLoggedAndAnnounced) {
  struct Case {
    const char* name;
    Strings lines;
  };
  const Case cases[] = {
      {"the end of the text", {"G90", "G0 X1"}},
      {"M30", {"G90", "G0 X1", "M30"}},
      {"M02, before lines that never run", {"G90", "G0 X1", "M02", "G0 X2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRunRig rig;
    rig.Open(c.lines);
    // The drives start disabled so that the check of the enable output below proves the run
    // switched them on.
    rig.machine.drive.SetDriveEnables(false);
    rig.op.AnswerButton(kStart);
    rig.commands.SingleCycle();

    EXPECT_NEAR(rig.X(), 1, 1e-9);
    EXPECT_EQ(rig.machine.run.CycleCounter, 1);
    // The log line is the file, the elapsed seconds, then date and time. The rig's clock stands
    // still, so the cycle took 0.00 seconds and the box says it was instantaneous.
    EXPECT_EQ(rig.JobLog(), Strings{rig.FileName() + ":0.00:03/12/2005:14:05:09.33"});
    ASSERT_EQ(rig.QuestionTitles(), (Strings{"Confirm", " Completed "}));
    const auto confirm = rig.Questions()[0];
    EXPECT_EQ(confirm.text, "Ready to Execute " + rig.FileName() +
                                "|Use ~Start~ to run from the beginning|~Resume~ runs from the current position");
    EXPECT_EQ(confirm.buttons, (Strings{" ~S~tart ", " ~R~esume ", " Cancel "}));
    EXPECT_EQ(rig.Questions()[1].text, rig.FileName() + "|~in~|Instantaneous.");
    EXPECT_EQ(rig.status.texts, (Strings{" RUNNING ", " STOPPED "}));
    EXPECT_TRUE(rig.sim.OutputLineActive(io::kDriveEnable1));
    EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
    // MDI after the command does not see the edit window's program.
    EXPECT_EQ(rig.machine.flow.Source(), nullptr);
  }
}

// Each move takes a minute and 2.5 seconds of the wall clock.
struct SlowMotion final : MotionInFront {
  SlowMotion(HandlerMotion& inner, FixedWallClock& c) : MotionInFront(inner), clock(c) {}
  // Moves the clock on before passing the move to the real motion, so a run's elapsed time depends
  // on its number of moves alone.
  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override {
    DateTime now = clock.Now();
    // Counts in hundredths of a second since midnight. 14:05:09.33 is 5070933; with 6250 added it
    // is 5077183, which splits back into 14:06:11.83. The date is not carried, so a test has to
    // start early enough not to pass midnight.
    const int hundredths = ((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths + 6250;
    now.hundredths = hundredths % 100;
    now.second = hundredths / 100 % 60;
    now.minute = hundredths / 6000 % 60;
    now.hour = hundredths / 360000;
    clock.Set(now);
    return inner_.MoveTo(target, flags);
  }
  FixedWallClock& clock;
};

// The status column, closed boxes and the program counter reach the terminal after each block,
// not only when the run ends.
TEST(EditorRunCommands, TheScreenIsShownAfterEveryBlock) {
  EditorRunRig rig;
  // Four lines with three incremental moves: X ending at 3 shows that all of them ran.
  rig.Open({"G91", "G0 X1", "G0 X1", "G0 X1"});
  rig.machine.drive.SetDriveEnables(false);
  rig.op.AnswerButton(kStart);
  // Opening the program may have flushed already, so the flushes are counted from here.
  const int before = rig.terminal.flushes;
  rig.commands.SingleCycle();
  EXPECT_NEAR(rig.X(), 3, 1e-9);
  // A lower bound of one flush per line, since the boxes and the status may add more.
  EXPECT_GE(rig.terminal.flushes - before, 4);
}

TEST(EditorRunCommands, ARunTakesItsTimeFromTheWallClock) {
  EditorRunRig rig;
  SlowMotion slow(rig.machine.PortMotion(), rig.clock);
  // Has to come before the run, so that its moves pass through the slow wrapper.
  rig.machine.UseMotion(slow);
  rig.Open({"G91", "G0 X1", "M30"});
  rig.op.AnswerButton(kStart);
  rig.commands.SingleCycle();
  EXPECT_EQ(rig.Questions().back().text, rig.FileName() + "|~in~|1 minute and 2.50 seconds.");
  // The single G0 costs 62.5 seconds, and the line is stamped with the time at the end of the
  // cycle.
  EXPECT_EQ(rig.JobLog(), Strings{rig.FileName() + ":62.50:03/12/2005:14:06:11.83"});

  rig.op.ClearRecords();
  rig.op.AnswerEntry("2");
  rig.op.AnswerButton(kStart);
  rig.commands.Automated();
  // Two cycles of 62.5 seconds make 125, shown as 2 minutes and 5 seconds, and the average is that
  // of one cycle.
  EXPECT_EQ(rig.Questions().back().text, rig.FileName() +
                                             "|~2 cycle(s) in: ~|2 minutes and 5.00 seconds.|~Cycle average:~|1 "
                                             "minute and 2.50 seconds.");
  // The log keeps each cycle's own 62.50 and not the total. The second cycle ends 125 seconds
  // after 14:06:11.83, at 14:08:16.83.
  EXPECT_EQ(rig.JobLog().back(), rig.FileName() + ":62.50:03/12/2005:14:08:16.83");
}

TEST(EditorRunCommands, ResumeGoesOnFromTheStoppedLineAndLogsNothing) {
  EditorRunRig rig;
  rig.Open({"G0 X1", "M00 (LOOK)", "G0 X2", "M30"});
  rig.op.AnswerButton(kStart);
  rig.op.AnswerButton(kAbortHalt);
  rig.commands.SingleCycle();
  // An aborted halt leaves the counter on the M00 line itself, so the run can be taken up again
  // there.
  EXPECT_EQ(rig.edit.ProgramCounter(), 2);
  EXPECT_EQ(rig.machine.run.CycleCounter, 0);
  EXPECT_EQ(rig.QuestionTitles(), (Strings{"Confirm", "M00 - Program Halt", " Aborted action "}));
  EXPECT_EQ(rig.Questions().back().text, "User aborted at M00 stop");

  rig.op.ClearRecords();
  rig.op.AnswerButton(kResume);
  rig.op.AnswerButton(kContinueHalt);
  rig.commands.SingleCycle();
  EXPECT_NEAR(rig.X(), 2, 1e-9);
  // The resumed run is counted as a cycle, but it shows no completion box and writes no log line,
  // as its time would cover part of the program only.
  EXPECT_EQ(rig.machine.run.CycleCounter, 1);
  EXPECT_EQ(rig.QuestionTitles(), (Strings{"Confirm", "M00 - Program Halt"}));
  EXPECT_TRUE(rig.JobLog().empty());
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
}

TEST(EditorRunCommands, CancelOrEscAtTheFirstBoxRunsNothing) {
  struct Case {
    const char* name;
    void (EditorRunCommands::*command)();
    int answer;
  };
  // Cancel is the last button, so its index depends on the box: 2 where Start and Resume come
  // before it, 1 in the piecework box with its two buttons. Esc has a value of its own.
  const Case cases[] = {
      {"single cycle, Cancel", &EditorRunCommands::SingleCycle, 2},
      {"single cycle, Esc", &EditorRunCommands::SingleCycle, Operator::kEscaped},
      {"piecework, Cancel", &EditorRunCommands::Piecework, 1},
      {"dry verify, Cancel", &EditorRunCommands::DryVerify, 2},
      {"go to, Esc", &EditorRunCommands::GoToBlock, Operator::kEscaped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRunRig rig;
    rig.Open({"G0 X1", "M30"});
    rig.op.AnswerButton(c.answer);
    (rig.commands.*c.command)();
    EXPECT_EQ(rig.X(), 0);
    EXPECT_EQ(rig.Questions().size(), 1u);
    // The status column was never touched, so the command gave up before it reported a run.
    EXPECT_TRUE(rig.status.texts.empty());
    EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  }
}

TEST(EditorRunCommands, SingleStepsRunOneLineEachAndKeepAWarningLine) {
  EditorRunRig rig;
  rig.Open({"G91", "G0 X1", "M19", "G0 X1", "G0 X1"});
  rig.commands.SingleStep();
  rig.commands.SingleStep();
  EXPECT_NEAR(rig.X(), 1, 1e-9);
  EXPECT_EQ(rig.edit.ProgramCounter(), 3);
  EXPECT_TRUE(rig.Questions().empty());

  // The warning is shown and the line stays the one to run.
  rig.commands.SingleStep();
  ASSERT_EQ(rig.QuestionTitles(), Strings{" Warning "});
  EXPECT_EQ(rig.Questions()[0].text, "M19 (oriented spindle stop) is not implemented.");
  EXPECT_EQ(rig.edit.ProgramCounter(), 3);

  // The operator moved the cursor past it: that line runs, and the steps go on after it.
  rig.Press(keys::kDown);
  rig.Press(keys::kDown);
  rig.commands.SingleStep();
  EXPECT_NEAR(rig.X(), 2, 1e-9);
  EXPECT_EQ(rig.edit.ProgramCounter(), 5);

  // A step past the last line is the program's end.
  rig.op.ClearRecords();
  rig.commands.SingleStep();
  // The last line's move is still made; the box about the end comes in the same step.
  EXPECT_NEAR(rig.X(), 3, 1e-9);
  ASSERT_EQ(rig.QuestionTitles(), Strings{" Stopped "});
  EXPECT_EQ(rig.Questions()[0].text, "EOF encountered");
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  // Reaching the end by single steps does not count as a completed cycle.
  EXPECT_EQ(rig.machine.run.CycleCounter, 0);
  EXPECT_EQ(rig.status.texts.back(), " STOPPED ");
}

TEST(EditorRunCommands, WithoutAnOpenWindowSingleStepBeepsAndTheOthersDoNothing) {
  EditorRunRig rig;
  rig.commands.SingleStep();
  // One tone comes from the step, and the commands below are checked for showing no box at all.
  EXPECT_EQ(rig.speaker.Tones().size(), 1u);
  rig.commands.SingleCycle();
  rig.commands.Piecework();
  rig.commands.Automated();
  rig.commands.DryVerify();
  rig.commands.GoToBlock();
  EXPECT_TRUE(rig.op.Records().empty());
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
}

TEST(EditorRunCommands, AWarningInARunIsShownOnceAndTheRunGoesOn) {
  EditorRunRig rig;
  rig.Open({"G0 X1", "M19", "G0 X2"});
  rig.op.AnswerButton(kStart);
  rig.commands.SingleCycle();
  // In a run the warning does not hold the program on its line, as it does in single steps. The
  // cycle still completes, and is counted and logged like one without a warning.
  EXPECT_EQ(rig.QuestionTitles(), (Strings{"Confirm", " Warning ", " Completed "}));
  EXPECT_NEAR(rig.X(), 2, 1e-9);
  EXPECT_EQ(rig.machine.run.CycleCounter, 1);
  EXPECT_EQ(rig.JobLog().size(), 1u);
}

TEST(EditorRunCommands, AnUnimplementedCodeIsAskedAboutOnce) {
  struct Case {
    const char* name;
    int answer;
    double x;
    Strings titles;
    long cycles;
  };
  // Answering No stops before the second move, so X stays at 1. No further box follows, because
  // the operator has just made that choice.
  const Case cases[] = {
      {"Yes goes on", 0, 2, {"Confirm", " Unimplemented Code ", " Completed "}, 1},
      {"No ends the run", 1, 1, {"Confirm", " Unimplemented Code "}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRunRig rig;
    rig.Open({"G0 X1", "M55", "G0 X2"});
    rig.op.AnswerButton(kStart);
    rig.op.AnswerButton(c.answer);
    rig.commands.SingleCycle();
    EXPECT_NEAR(rig.X(), c.x, 1e-9);
    ASSERT_EQ(rig.QuestionTitles(), c.titles);
    EXPECT_EQ(rig.Questions()[1].text, "M word \"55\" is not implemented or understood.|Continue Execution?");
    EXPECT_EQ(rig.machine.run.CycleCounter, c.cycles);
    // Each row expects as many log lines as counted cycles: one after Yes, none after No.
    EXPECT_EQ(rig.JobLog().size(), static_cast<std::size_t>(c.cycles));
  }
}

TEST(EditorRunCommands, BlockHoldWithoutItsPromptAbortsTheRun) {
  EditorRunRig rig;
  // The input has to be enabled in the configuration as well as forced active on the simulator for
  // the run to take notice of it.
  rig.EnableInput(io::kBlockHold);
  rig.machine.config.General.BlockInhibit = false;
  rig.sim.ForceInput(io::kBlockHold, true);
  rig.Open({"G0 X1", "M30"});
  rig.op.AnswerButton(kStart);
  rig.commands.SingleCycle();
  ASSERT_EQ(rig.QuestionTitles(), (Strings{"Confirm", " Problem "}));
  EXPECT_EQ(rig.Questions()[1].text, "Block Inhibit line is active,|Aborting Execution!");
  EXPECT_EQ(rig.X(), 0);
  EXPECT_EQ(rig.machine.run.CycleCounter, 0);
  EXPECT_TRUE(rig.JobLog().empty());
  // The run had already been announced when the block was held, so the status still has to go back
  // to stopped.
  EXPECT_EQ(rig.status.texts, (Strings{" RUNNING ", " STOPPED "}));
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
}

TEST(EditorRunCommands, AnActiveStartInhibitLineStartsNothing) {
  struct Case {
    const char* name;
    bool prompt;
    ResultCode code;
    const char* text;
  };
  const Case cases[] = {
      {"Esc at the prompt", true, ResultCode::Aborted, "User abort - Start Inhibit."},
      {"no prompt", false, ResultCode::Problem, "Start Inhibit line is active,|Start of execution was aborted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRunRig rig;
    rig.EnableInput(io::kStartInhibit);
    rig.machine.config.General.StartInhibit = c.prompt;
    rig.sim.ForceInput(io::kStartInhibit, true);
    rig.Open({"G0 X1", "M30"});
    rig.machine.drive.SetDriveEnables(false);
    // Answers the prompt in the first row; the second row shows no prompt and leaves the key
    // unread.
    rig.op.Keys().Push(keys::kEsc);
    // Called directly and not through a menu command, so the test can see the result code and the
    // problem text themselves.
    EXPECT_EQ(rig.commands.RunEditorProgram(false, true, " RUNNING "), c.code);
    EXPECT_EQ(rig.machine.problem.Text(), c.text);
    EXPECT_EQ(rig.X(), 0);
    // The inhibit line is checked before the run is announced and before the drives are enabled,
    // so neither has changed. Block hold differs: there the status goes through running and
    // stopped.
    EXPECT_TRUE(rig.status.texts.empty());
    EXPECT_FALSE(rig.sim.OutputLineActive(io::kDriveEnable1));
    EXPECT_EQ(rig.machine.flow.Source(), nullptr);
  }
}

TEST(EditorRunCommands, AutomatedStopsAtAFailingCycleWithoutASummary) {
  EditorRunRig rig;
  rig.Open({"G0 X1", "M00", "G0 X0", "M30"});
  // The answers are used in order: three cycles, Start, go on at the first cycle's halt, abort at
  // the second's. The third cycle must never begin.
  rig.op.AnswerEntry("3");
  rig.op.AnswerButton(kStart);
  rig.op.AnswerButton(kContinueHalt);
  rig.op.AnswerButton(kAbortHalt);
  rig.commands.Automated();
  // The first cycle keeps its count and its log line although the series was cut short.
  EXPECT_EQ(rig.machine.run.CycleCounter, 1);
  EXPECT_EQ(rig.JobLog(), Strings{rig.EditorLogLine()});
  EXPECT_EQ(rig.QuestionTitles(), (Strings{" Confirm? ", "M00 - Program Halt", "M00 - Program Halt", " Aborted action "}));
  // Each cycle announces its own number and ends with the stopped text, the failing one included.
  EXPECT_EQ(rig.status.texts, (Strings{"1 of 3", " STOPPED ", "2 of 3", " STOPPED "}));
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
}

TEST(EditorRunCommands, AutomatedRunsItsCyclesAndSumsThemUp) {
  EditorRunRig rig;
  // With incremental moves each cycle adds 1 to X, so X at 2 proves that both ran. Rewinding the
  // file does not move the machine back.
  rig.Open({"G91", "G0 X1", "M30"});
  rig.op.AnswerEntry("2");
  rig.op.AnswerButton(kStart);
  rig.commands.Automated();
  const auto entry = rig.op.RecordsOf(Kind::Entry).at(0);
  EXPECT_EQ(entry.title, " Automated Production ");
  EXPECT_EQ(entry.text, "Cycles to run?");
  ASSERT_EQ(rig.QuestionTitles(), (Strings{" Confirm? ", "Completed"}));
  EXPECT_EQ(rig.Questions()[0].text, "Press ~Start~ to run 2 Cycle(s)|File will rewind for each cycle");
  EXPECT_EQ(rig.Questions()[0].buttons, (Strings{"  ~S~tart  ", " Cancel "}));
  EXPECT_EQ(rig.Questions()[1].text,
            rig.FileName() + "|~2 cycle(s) in: ~|Instantaneous.|~Cycle average:~|Instantaneous.");
  EXPECT_NEAR(rig.X(), 2, 1e-9);
  EXPECT_EQ(rig.machine.run.CycleCounter, 2);
  EXPECT_EQ(rig.JobLog(), (Strings{rig.EditorLogLine(), rig.EditorLogLine()}));

  // Esc at the count, or Cancel at the confirmation, runs nothing.
  rig.op.AnswerEntry(std::nullopt);
  rig.commands.Automated();
  rig.op.AnswerEntry("2");
  rig.op.AnswerButton(1);
  rig.commands.Automated();
  // Still the values from the first series, so neither attempt ran a cycle.
  EXPECT_EQ(rig.machine.run.CycleCounter, 2);
  EXPECT_NEAR(rig.X(), 2, 1e-9);
}

TEST(EditorRunCommands, PieceworkRepeatsUntilCancelled) {
  EditorRunRig rig;
  rig.Open({"G91", "G0 X1", "M30"});
  // One answer for each box in the order they appear: begin, completed, run again, completed, and
  // then Cancel. That makes two cycles, which the X position and the counter confirm.
  for (int answer : {0, 0, 0, 0, 1}) rig.op.AnswerButton(answer);
  rig.commands.Piecework();
  EXPECT_EQ(rig.QuestionTitles(),
            (Strings{" Piecework production ", " Completed ", " Continue? ", " Completed ", " Continue? "}));
  EXPECT_EQ(rig.Questions()[0].text,
            "Hit ~OK~ to reset the file and begin.|You will be prompted to run again each cycle.");
  EXPECT_EQ(rig.Questions()[2].text, "Hit OK to run it again.");
  EXPECT_EQ(rig.Questions()[2].buttons, (Strings{"   ~O~K   ", " ~C~ancel "}));
  EXPECT_NEAR(rig.X(), 2, 1e-9);
  EXPECT_EQ(rig.machine.run.CycleCounter, 2);
  EXPECT_EQ(rig.JobLog(), (Strings{rig.EditorLogLine(), rig.EditorLogLine()}));
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
}

TEST(EditorRunCommands, DryVerifyPutsEverythingBack) {
  struct Case {
    const char* name;
    int answer;
    Strings program;
    const char* last_title;
  };
  // The first program changes the distance mode, position, feed and spindle, so putting back any
  // one of them incorrectly shows up below. The failing row jumps to a number that is not in the
  // text: a verification that ends in a problem has to restore just as much.
  const Case cases[] = {
      {"start", kStart, {"G20", "G91", "G0 X1 Y2", "G1 Z-0.5 F10", "M03 S1000", "M30"}, " Verified "},
      {"resume from the counter", kResume, {"G20", "G91", "G0 X1 Y2", "G1 Z-0.5 F10", "M03 S1000"}, " Verified "},
      {"a failing program", kStart, {"G91", "G0 X1 Y2", "M97 O999"}, " Problem "},
      // Going back by way of the program start alone would leave the counter on the last line.
      {"resume in a text without its program start", kResume, {"{qorvex3.0}", "G91", "G0 X1"}, " Verified "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRunRig rig;
    if (c.program[0] == "{qorvex3.0}") rig.Keys({keys::kEnter});  // the load's own box
    rig.Open(c.program);
    ASSERT_EQ(rig.edit.SetProgramCounter(2), ResultCode::Ok);
    // Copies taken after the load and before the verification, to compare with afterwards.
    const MachineState state = rig.machine.state;
    const ModalState modal = rig.machine.modal;
    rig.op.AnswerButton(c.answer);
    rig.commands.DryVerify();

    ASSERT_EQ(rig.QuestionTitles(), (Strings{" Confirm ", c.last_title}));
    EXPECT_EQ(rig.Questions()[0].buttons, (Strings{" ~S~tart ", " ~R~esume ", " ~C~ancel "}));
    EXPECT_EQ(rig.machine.state.MachinePosition, state.MachinePosition);
    EXPECT_EQ(rig.machine.state.CommandedPosition, state.CommandedPosition);
    EXPECT_EQ(rig.machine.state.ProgramPosition, state.ProgramPosition);
    EXPECT_EQ(rig.machine.modal.incremental, modal.incremental);
    EXPECT_EQ(rig.machine.modal.feed, modal.feed);
    EXPECT_EQ(rig.machine.modal.spindle_on, modal.spindle_on);
    EXPECT_EQ(rig.machine.modal.spindle_speed, modal.spindle_speed);
    // The simulated table itself is at 0: the moves were worked out without sending the axis
    // anywhere.
    EXPECT_EQ(rig.sim.TablePosition(1), 0);
    EXPECT_EQ(rig.edit.ProgramCounter(), 2);
    // A verification is not production, so it adds no cycle and no log line even when it reaches
    // the end.
    EXPECT_EQ(rig.machine.run.CycleCounter, 0);
    EXPECT_TRUE(rig.JobLog().empty());
    EXPECT_EQ(rig.status.texts, (Strings{"VERIFYING", " STOPPED "}));
    EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
    if (std::string(c.last_title) == " Verified ") {
      EXPECT_GT(rig.machine.run.estimated_run_time_s, 0);
      const std::string text = rig.Questions()[1].text;
      // Searching backwards from position 0 can match only at the very start, so this is a test
      // for a prefix. The estimate between the prefix and the ending is left open.
      EXPECT_EQ(text.rfind("Estimated run time is:|", 0), 0u) << text;
      // The ending, with its two bars, is 27 characters long; the number has to follow any change
      // to that text.
      EXPECT_EQ(text.substr(text.size() - 27), "||No syntax problems found.");
    }
  }
}

TEST(EditorRunCommands, ResetFileGoesToTheProgramStart) {
  EditorRunRig rig;
  rig.Open({"{qorvex3.0}", "(header)", "{Program Start}", "G0 X1", "G0 X2"});
  ASSERT_EQ(rig.edit.SetProgramCounter(5), ResultCode::Ok);
  // A leftover return number, so the check below shows that resetting also empties the subroutine
  // stack.
  rig.machine.flow.stack.Push(7);
  rig.commands.ResetFile();
  EXPECT_EQ(rig.edit.ProgramCounter(), 4);
  EXPECT_TRUE(rig.machine.flow.stack.Empty());
  EXPECT_TRUE(rig.Questions().empty());

  // Without its program start the text cannot be reset, and the operator is told.
  EditorRunRig broken;
  broken.Keys({keys::kEnter});  // the load's own box
  broken.Open({"{qorvex3.0}", "G0 X1"});
  broken.commands.ResetFile();
  ASSERT_EQ(broken.QuestionTitles(), Strings{" Problem "});
  EXPECT_EQ(broken.Questions()[0].text, "Could not find \"{program start}\" phrase.");
}

TEST(EditorRunCommands, GoToBlockMovesTheProgramCounter) {
  struct Case {
    const char* name;
    int from;
    int cursor_downs;
    int choice;
    std::optional<std::string> entry;
    int counter;
    Strings titles;
    const char* prompt;
    bool refreshed;
  };
  // The first of two N20 lines wins, searched from the program start even from below both.
  const Case cases[] = {
      {"cursor", 1, 2, 0, std::nullopt, 3, {" Choose Target "}, nullptr, true},
      {"N word", 6, 0, 1, "20", 3, {" Choose Target "}, "Target N word?", true},
      {"N word not there", 6, 0, 1, "77", 6, {" Choose Target ", " Problem "}, "Target N word?", true},
      {"line", 1, 0, 2, "4", 4, {" Choose Target "}, "Line number in file(1 - 6)? ", true},
      {"Esc at the line number", 2, 0, 2, std::nullopt, 2, {" Choose Target "}, "Line number in file(1 - 6)? ",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRunRig rig;
    rig.Open({"G0 X1", "N10 G0 X2", "N20 G0 X3", "G0 X4", "N20 G0 X5", "M30"});
    ASSERT_EQ(rig.edit.SetProgramCounter(c.from), ResultCode::Ok);
    for (int i = 0; i < c.cursor_downs; ++i) rig.Press(keys::kDown);
    rig.op.AnswerButton(c.choice);
    // Queued in all the rows, though the cursor choice asks for nothing and leaves it unused. No
    // value means Esc at the entry.
    rig.op.AnswerEntry(c.entry);
    rig.commands.GoToBlock();
    // A number that is not there puts the counter back on the line it had, 6, and does not leave
    // it where the search began or ended.
    EXPECT_EQ(rig.edit.ProgramCounter(), c.counter);
    // The cursor goes along with the counter, so the operator sees the line that will run next.
    // This holds after a failed search and after Esc too.
    EXPECT_EQ(rig.edit.Editor()->CursorLine(), c.counter);
    ASSERT_EQ(rig.QuestionTitles(), c.titles);
    const auto choose = rig.Questions()[0];
    EXPECT_EQ(choose.text, "Go to cursor, N word, or line number?");
    EXPECT_EQ(choose.buttons, (Strings{" ~C~ursor ", " ~N~ word ", " ~L~ine # "}));
    if (c.prompt != nullptr) {
      const auto entry = rig.op.RecordsOf(Kind::Entry).at(0);
      EXPECT_EQ(entry.title, " Search for? ");
      EXPECT_EQ(entry.text, c.prompt);
    }
    if (c.titles.size() > 1) {
      EXPECT_EQ(rig.Questions()[1].text, "Jump target not found.");
    }
    // A failed search still refreshes the status, as the second title row shows; giving up at the
    // entry does not.
    EXPECT_EQ(rig.status.refreshes, c.refreshed ? 1 : 0);
    EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
    // The search needs the window as the flow's source for a moment. It must be detached
    // afterwards, or a later MDI command would see this program.
    EXPECT_EQ(rig.machine.flow.Source(), nullptr);
    EXPECT_EQ(rig.X(), 0);
  }
}

// The toolkit's entry box holds the range: a line number outside it is refused where it is
// typed, and nothing moves.
TEST(EditorRunCommands, GoToALineOutsideTheTextIsRefusedByTheEntryRange) {
  EditorRunRig rig;
  rig.Open({"G0 X1", "G0 X2", "G0 X3", "M30"});
  // From here the boxes are drawn on the screen and read real keys, since the range check belongs
  // to the entry box and scripted answers would go around it.
  rig.UseScreen();
  // L picks the line number button. 0 is below the range, so Enter leaves the box open and the
  // screen is captured with it; the Esc that comes next closes it and ends the first command. The
  // second round does the same with 5, one past the last line, and the third enters 4, which is
  // accepted.
  rig.Keys({'L', '0', keys::kEnter});
  rig.Look();
  rig.Keys({keys::kEsc, 'L', '5', keys::kEnter});
  rig.Look();
  rig.Keys({keys::kEsc, 'L', '4', keys::kEnter});
  rig.commands.GoToBlock();
  EXPECT_EQ(rig.edit.ProgramCounter(), 1);
  rig.commands.GoToBlock();
  EXPECT_EQ(rig.edit.ProgramCounter(), 1);
  rig.commands.GoToBlock();
  EXPECT_EQ(rig.edit.ProgramCounter(), 4);
  ASSERT_EQ(rig.looks.size(), 2u);
  // Both captures must still show the question and its range, which proves that the refused number
  // did not close the box.
  for (const TextScreen& look : rig.looks) {
    std::string shown;
    for (int row = 1; row <= 25; ++row) shown += look.RowText(row) + "\n";
    EXPECT_NE(shown.find("Line number in file(1 - 4)?"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Range: 1 to 4"), std::string::npos) << shown;
  }
  // One bell for each refused number, 0 and 5.
  EXPECT_EQ(rig.terminal.bells, 2);
}

TEST(SetCycleCount, EnterSetsTheCounterAndEscLeavesIt) {
  struct Case {
    const char* name;
    std::optional<std::string> entry;
    long counter;
  };
  // The counter starts at 7, so 42 can only come from the entry, and 7 after Esc means that it was
  // not cleared.
  const Case cases[] = {{"Enter", "42", 42}, {"Esc", std::nullopt, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRunRig rig;
    rig.machine.run.CycleCounter = 7;
    rig.op.AnswerEntry(c.entry);
    SetCycleCount(rig.machine, rig.status);
    EXPECT_EQ(rig.machine.run.CycleCounter, c.counter);
    // The status is refreshed once in both rows, even when Esc changed nothing.
    EXPECT_EQ(rig.status.refreshes, 1);
    const auto entry = rig.op.RecordsOf(Kind::Entry).at(0);
    EXPECT_EQ(entry.title, " Set Cycle Counter ");
    EXPECT_EQ(entry.text, "Cycle Count");
  }
}

}  // namespace
}  // namespace moltrane
