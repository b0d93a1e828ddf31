// The block executor: the order it takes the words in, the remembered G code, the result checks
// and the unknown-code hooks.
#include "gcode/block_executor.h"

#include <gtest/gtest.h>

#include <utility>

#include "executor_fixture.h"
#include "gcode/code_tables.h"
#include "gcode/g_handlers.h"
#include "gcode/m_handlers.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::ExecutorFixture;

// One program and its expected motion. The lines run in order on one fixture, and the moves are
// joined by bars, with an empty text when nothing moves.
struct ProgramCase {
  const char* name;
  std::vector<const char*> lines;
  const char* moves;
};

class RememberedCode : public ::testing::TestWithParam<ProgramCase> {};

// The moves are compared after the last line, so a code that is remembered wrongly shows up as a
// missing, extra or different move. A line that does not return Ok ends the case at once, before a
// half-run program is compared.
TEST_P(RememberedCode, BareAxisWordsRepeatTheLastGCode) {
  ExecutorFixture f;
  for (const char* line : GetParam().lines) ASSERT_EQ(f.Run(line), ResultCode::Ok) << line;
  EXPECT_EQ(f.Moves(), GetParam().moves);
}

// What a bare axis word repeats shows in the moves. After "G1 X1 F10" and "G90" the line "X2"
// repeats G90, so it moves nothing and one feed move is left. G4 and G92 do not take that place:
// after "G0 X1 G4 P0.01" the line "X2" is still a rapid to 2. With G91 in force the second "X1"
// adds 1 to 1 and ends at 2.
INSTANTIATE_TEST_SUITE_P(
    Executor, RememberedCode,
    ::testing::Values(ProgramCase{"FirstBlockRunsG80", {"X1"}, ""},
                      ProgramCase{"FeedRepeats", {"G1 X1 F100", "X2"}, "feed 1 0 0|feed 2 0 0"},
                      ProgramCase{"ModeCodeIsRemembered", {"G1 X1 F10", "G90", "X2"}, "feed 1 0 0"},
                      ProgramCase{"DwellIsNotRemembered", {"G0 X1 G4 P0.01", "X2"}, "rapid 1 0 0|rapid 2 0 0"},
                      ProgramCase{"G92IsNotRemembered", {"G0 X1", "G92 X0", "X2"}, "rapid 1 0 0|rapid 2 0 0"},
                      ProgramCase{"IncrementalMoves", {"G91 G0 X1", "X1", "G90 G0 X0"},
                                  "rapid 1 0 0|rapid 2 0 0|rapid 0 0 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Executor, FeedCarriesToTheNextLine) {
  ExecutorFixture f;
  // The second line has neither a G nor an F word, so both its motion code and its feed of 100
  // have to come from the modal state.
  ASSERT_EQ(f.RunAll({"G1 X1 F100", "X2"}), ResultCode::Ok);
  EXPECT_EQ(f.modal.feed, 100);
  EXPECT_EQ(f.modal.RememberedGCode, 1);
}

TEST(Executor, MWordsActBeforeTheMotionAndTheSpeedAfterIt) {
  ExecutorFixture f;
  std::vector<std::string> events;
  // The hook already installed is kept so that codes other than 55 still get its answer once the
  // test's own hook stands in front.
  const UnknownCodeHook before = f.hooks.UnknownMCodeHook;
  f.hooks.UnknownMCodeHook = [&](std::int32_t code) {
    if (code != 55) return before(code);
    events.push_back("M55 after " + std::to_string(f.motion.moves.size()) + " moves");
    return ResultCode::Ok;
  };
  // The count of moves and the feed are read at the moment the speed is applied. The final state
  // alone could not tell whether the speed came before or after the motion.
  f.spindle.on_speed = [&] {
    events.push_back("S" + std::to_string(static_cast<int>(f.modal.spindle_speed)) + " after " +
                     std::to_string(f.motion.moves.size()) + " moves, feed " +
                     std::to_string(static_cast<int>(f.modal.feed)));
  };
  ASSERT_EQ(f.Run("M55 S1000 G1 X10 F50"), ResultCode::Ok);
  // S1000 stands before G1 in the line, yet it is logged after one move and with the feed already
  // at 50. The order comes from the executor, not from the order of the words.
  EXPECT_EQ(events, (std::vector<std::string>{"M55 after 0 moves", "S1000 after 1 moves, feed 50"}));
  EXPECT_EQ(f.Moves(), "feed 10 0 0");
}

// The handler lists are indexed by code: the ends of the lists and codes past them or below
// zero find no handler, the codes of the tables find theirs.
TEST(Executor, HandlerListsFindTheirCodesAndNoOthers) {
  for (const std::int32_t code : {0, 1, 4, 92, 178, 183}) EXPECT_NE(GHandlerFor(code), nullptr) << "G" << code;
  for (const std::int32_t code : {0, 6, 30, 98, 99}) EXPECT_NE(MHandlerFor(code), nullptr) << "M" << code;
  // The lowest and highest 32-bit values would expose a range check that overflows or treats a
  // negative code as a valid index. The lowest is written as a subtraction because 2147483648 does
  // not fit an int before the minus sign is applied. Codes 5 and 179 lie between codes that do
  // have handlers, so gaps inside the list are covered too.
  for (const std::int32_t code : {-1, 5, 179, 184, 199, 200, 1000, -2147483647 - 1, 2147483647})
    EXPECT_EQ(GHandlerFor(code), nullptr) << "G" << code;
  for (const std::int32_t code : {-1, 12, 100, 199, 200, 1000, -2147483647 - 1, 2147483647})
    EXPECT_EQ(MHandlerFor(code), nullptr) << "M" << code;
  EXPECT_EQ(GHandlerFor(1), FeedMove);
  EXPECT_EQ(GHandlerFor(183), SpeedPeckDrillCycle);
  EXPECT_EQ(MHandlerFor(99), FlowReturn);
  EXPECT_NE(GHandlerFor(70), GHandlerFor(71));
}

TEST(Executor, UnknownCodesPassThroughTheChainedHooks) {
  ExecutorFixture f;
  // The setting is changed twice on one fixture without installing the hooks again, so it has to
  // be read when a code is met. While it is off, G5 is passed over and the G1 in the same block
  // still moves.
  f.config.General.StopOnIllegalCodes = false;
  EXPECT_EQ(f.Run("G5 G1 X1 F10"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(), "feed 1 0 0");
  f.config.General.StopOnIllegalCodes = true;
  EXPECT_EQ(f.Run("G5 X2"), ResultCode::Unimplemented);
  EXPECT_EQ(f.problem.Text(), "G word \"5\" is not implemented or understood.");
  EXPECT_EQ(f.Run("M55"), ResultCode::Unimplemented);
  EXPECT_EQ(f.problem.Text(), "M word \"55\" is not implemented or understood.");
  // A module in front of the default takes its code and passes the rest on.
  std::vector<int> seen;
  const UnknownCodeHook before = f.hooks.UnknownGCodeHook;
  // The lambda holds references to seen and before, so both locals must stay alive for as long as
  // a block can call this hook.
  f.hooks.UnknownGCodeHook = [&](std::int32_t code) {
    seen.push_back(code);
    return code == 5 ? ResultCode::Ok : before(code);
  };
  EXPECT_EQ(f.Run("G5"), ResultCode::Ok);
  EXPECT_EQ(f.Run("G6"), ResultCode::Unimplemented);
  // Both codes reach the new hook. G5 ends there with Ok, while G6 goes on to the earlier hook,
  // which still refuses it because the setting is on.
  EXPECT_EQ(seen, (std::vector<int>{5, 6}));
}

// A single line with the result and problem text it must give. The text is empty when the block
// has nothing to report.
struct ResultCase {
  const char* line;
  ResultCode result;
  const char* problem;
};

class BlockResult : public ::testing::TestWithParam<ResultCase> {};

// The empty move list is part of each case. "G1 X1 F-2" must be refused before its motion starts,
// and "M30 G0 X1" must stop the program without making the rapid written after M30.
TEST_P(BlockResult, ReturnsTheHandlersResultAndMessage) {
  ExecutorFixture f;
  EXPECT_EQ(f.Run(GetParam().line), GetParam().result);
  EXPECT_EQ(f.problem.Text(), GetParam().problem);
  EXPECT_EQ(f.Moves(), "");
}

// A text does not always mean failure. G95 without an S word returns Warning with advice, and the
// program ends return Stopped with the code's name as text, two digits wide, so M2 gives "M02".
// "S500 F20" is the row that succeeds and leaves the text empty.
INSTANTIATE_TEST_SUITE_P(
    Executor, BlockResult,
    ::testing::Values(ResultCase{"F0", ResultCode::Problem, "Zero or negative feedrate"},
                      ResultCase{"G1 X1 F-2", ResultCode::Problem, "Zero or negative feedrate"},
                      ResultCase{"S500 F20", ResultCode::Ok, ""},
                      ResultCase{"T70", ResultCode::Problem, "Tool number 70 is out of range"},
                      ResultCase{"G16", ResultCode::Problem,
                                 "Sorry, G16 is no longer supported.|  Contact author if you need this "
                                 "code,| or use a prior version of Moltrane."},
                      ResultCase{"G97", ResultCode::Problem, "S word required for G97 (set spindle speed)."},
                      ResultCase{"G95", ResultCode::Warning, "Set the S word to the spindle speed in rpm when in G95."},
                      ResultCase{"M2", ResultCode::Stopped, "M02"},
                      ResultCase{"M30 G0 X1", ResultCode::Stopped, "M30"}));

TEST(Executor, FeedAndSpeedAloneAreTakenWithoutMotion) {
  ExecutorFixture f;
  ASSERT_EQ(f.Run("S500 F20"), ResultCode::Ok);
  EXPECT_EQ(f.modal.feed, 20);
  EXPECT_EQ(f.modal.spindle_speed, 500);
}

// The warning is no refusal: the feed mode has already changed when it is returned. With an S word
// in the same block there is nothing to warn about and the result is Ok.
TEST(Executor, G95KeepsFeedPerRevolutionWithItsWarning) {
  ExecutorFixture f;
  EXPECT_EQ(f.Run("G95"), ResultCode::Warning);
  EXPECT_EQ(f.modal.feed_mode, FeedMode::PerRevolution);
  EXPECT_EQ(f.Run("G95 S300"), ResultCode::Ok);
  EXPECT_EQ(f.modal.spindle_speed, 300);
}

TEST(Executor, AnAbortAtM00StopsTheLineBeforeItsOtherMWords) {
  ExecutorFixture f;
  std::vector<int> ran;
  f.hooks.UnknownMCodeHook = [&](std::int32_t code) {
    ran.push_back(code);
    return ResultCode::Ok;
  };
  // The question is asked inside Run, so its answer has to be queued beforehand. Button 1 aborts
  // and button 0 continues.
  f.op.AnswerButton(1);  // Abort
  EXPECT_EQ(f.Run("M0 M55 (check the clamp)"), ResultCode::Aborted);
  EXPECT_EQ(f.problem.Text(), "User aborted at M00 stop");
  EXPECT_TRUE(ran.empty());
  const auto box = f.op.RecordsOf(ScriptedOperator::Kind::Question).at(0);
  EXPECT_EQ(box.title, "M00 - Program Halt");
  // The line's own comment opens the text of the box, parentheses included, so the operator sees
  // the programmer's note with the question.
  EXPECT_EQ(box.text, "(check the clamp)||Select Action?");
  f.op.AnswerButton(0);  // Continue
  EXPECT_EQ(f.Run("M0 M55"), ResultCode::Ok);
  // The abort left no M55 behind. Continuing at the halt lets the rest of the M words run, so the
  // list holds exactly one entry.
  EXPECT_EQ(ran, (std::vector<int>{55}));
}

TEST(Executor, OptionalHaltAsksOnlyWhenTheSwitchIsOn) {
  ExecutorFixture f;
  EXPECT_EQ(f.Run("M1"), ResultCode::Ok);
  // With the switch off, M1 returns Ok and leaves no record with the operator, so no answer had to
  // be queued for it.
  EXPECT_TRUE(f.op.Records().empty());
  f.state.Halt_On_M01 = true;
  f.op.AnswerButton(1);
  EXPECT_EQ(f.Run("M1"), ResultCode::Aborted);
  EXPECT_EQ(f.problem.Text(), "User aborted at M01 stop");
  // The switch is still on from the step above and no further answer is queued. Changing the mode
  // is enough for M1 and the unconditional M0 to return Ok.
  f.run.mode = RunMode::DryVerify;
  EXPECT_EQ(f.Run("M1 M0"), ResultCode::Ok);
}

TEST(Executor, EscapeAsksToAbortAndContinueRestartsTheSpindle) {
  ExecutorFixture f;
  f.modal.spindle_on = true;
  f.modal.spindle_clockwise = true;
  f.modal.spindle_speed = 800;
  // The key is pushed before the block runs, so it is waiting when the executor looks for an abort
  // request.
  f.op.Keys().Push(keys::kEsc);
  f.op.AnswerButton(0);  // Jog, then asked again
  f.op.AnswerButton(2);  // Continue
  ASSERT_EQ(f.Run("G0 X1"), ResultCode::Ok);
  EXPECT_EQ(f.Moves(), "rapid 1 0 0");
  const auto boxes = f.op.RecordsOf(ScriptedOperator::Kind::Question);
  // Jogging does not settle the question. The first answer starts one jog and the same box comes
  // back, so two questions are recorded with one jog between them.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, " Confirm Motion Abort ");
  EXPECT_EQ(boxes[0].text, "Emergency Stop Detected!|     Abort motion?");
  EXPECT_EQ(f.op.RecordsOf(ScriptedOperator::Kind::Jog).size(), 1u);
  EXPECT_TRUE(f.modal.spindle_on);
  EXPECT_EQ(f.modal.spindle_speed, 800);
  // The 0 is the spindle stop made for the question and the 3 is the clockwise restart after
  // Continue. The direction and the speed of 800 have to outlive the stop for the restart to match
  // what ran before.
  EXPECT_EQ(f.spindle.calls, (std::vector<int>{0, 3}));

  // The same question is now raised by the machine's emergency stop input in place of the Esc key.
  // The line is enabled in the configuration and also made active in the motion fake.
  f.config.Line(io::kEmergencyStop).Enabled = true;
  f.motion.active[io::kEmergencyStop] = true;
  f.op.AnswerButton(1);  // Abort
  EXPECT_EQ(f.Run("G0 X2"), ResultCode::Aborted);
  EXPECT_EQ(f.problem.Text(), "User abort");
  EXPECT_FALSE(f.modal.spindle_on);
  EXPECT_EQ(f.Moves(), "rapid 1 0 0");
  // The abort adds one more stop and no restart, and the move list is unchanged because "G0 X2"
  // never started.
  EXPECT_EQ(f.spindle.calls, (std::vector<int>{0, 3, 0}));
}

// A dry run reads the emergency stop alone between blocks, and still stops on it.
TEST(Executor, DryVerificationStillStopsOnTheEmergencyStop) {
  ExecutorFixture f;
  f.run.mode = RunMode::DryVerify;
  f.config.Line(io::kEmergencyStop).Enabled = true;
  // The input is enabled but not yet active here, so this block passes. It is the active state set
  // afterwards that raises the question.
  ASSERT_EQ(f.Run("G0 X1"), ResultCode::Ok);
  f.motion.active[io::kEmergencyStop] = true;
  f.op.AnswerButton(1);  // Abort
  EXPECT_EQ(f.Run("G0 X2"), ResultCode::Aborted);
  EXPECT_EQ(f.problem.Text(), "User abort");
}

TEST(Executor, TraceRecordsTheLineData) {
  ExecutorFixture f;
  f.reporter.trace_enabled = true;
  testing::TempDir dir;
  // The trace is written to the current directory, so the change must come before the first line
  // runs. Locals are destroyed in reverse order, which ends the directory change before the
  // temporary directory itself goes.
  testing::ScopedCurrentDir cd(dir.Path());
  ASSERT_EQ(f.Run("N10 G1 X1.5 F20"), ResultCode::Ok);
  ASSERT_EQ(f.Run(""), ResultCode::Ok);
  const std::string trace = dir.Read("DEBUG.TXT");
  // The recorded line is the source without its blanks: "N10 G1 X1.5 F20" appears as
  // "N10G1X1.5F20". An empty line has nothing to record and gets the other message.
  EXPECT_NE(trace.find("Execute: Entry\r\nLine data: N10G1X1.5F20\r\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("No line data stored or unable to record."), std::string::npos);
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

// With illegal codes stopping a program, a word for an axis the machine lacks stops the block
// before anything of it moves; without the setting the word is passed over.
TEST(Executor, AnAxisWordTheMachineLacks) {
  struct Case {
    const char* line;
    bool stop_on_illegal;
    ResultCode result;
    const char* moves;
  };
  const Case cases[] = {
      {"G0 X1 A4", true, ResultCode::Unimplemented, ""},
      {"G0 X1 A4", false, ResultCode::Ok, "rapid 1 0 0"},
      {"G1 X1 W2 F10", true, ResultCode::Unimplemented, ""},
      {"G4 P1 M55", true, ResultCode::Unimplemented, ""},  // P is no axis: the M code is what stops
  };
  // A new fixture for each row keeps a remembered code or position from an earlier line out of the
  // next result.
  for (const Case& c : cases) {
    testing::ExecutorFixture f;
    f.config.General.StopOnIllegalCodes = c.stop_on_illegal;
    EXPECT_EQ(f.Run(c.line), c.result) << c.line;
    EXPECT_EQ(f.Moves(), c.moves) << c.line;
  }
  testing::ExecutorFixture f;
  // The setting is not touched here, so this also pins that a fixture starts with stopping on
  // illegal codes switched on.
  EXPECT_EQ(f.Run("G0 X1 A4"), ResultCode::Unimplemented);
  EXPECT_EQ(f.problem.Text(), "Axis A is not configured on this machine.");
  // The word reported is the first in the line's order that names no axis, wherever the words of
  // configured axes stand; a designator written in lower case still names its axis.
  struct Named {
    const char* axes;
    const char* line;
    ResultCode result;
    const char* problem;
  };
  // In "G0 X1 W2 A4" the W comes before the A and is the one reported, though both are unknown.
  // With "XYZa" configured, A4 is accepted and the complaint moves on to B. The last row runs and
  // leaves the text "0", not an empty one.
  const Named named[] = {
      {"XYZ", "G0 X1 W2 A4", ResultCode::Unimplemented, "Axis W is not configured on this machine."},
      {"XYZ", "G0 A4 Y1 W2", ResultCode::Unimplemented, "Axis A is not configured on this machine."},
      {"XYZa", "G0 X1 Y2 Z3 A4 B5", ResultCode::Unimplemented, "Axis B is not configured on this machine."},
      {"XYZa", "G0 X1 Y2 Z3 A4", ResultCode::Ok, "0"},
  };
  for (const Named& c : named) {
    testing::ExecutorFixture named_fixture(testing::ConfigWithAxes(c.axes));
    EXPECT_EQ(named_fixture.Run(c.line), c.result) << c.axes << ": " << c.line;
    EXPECT_EQ(named_fixture.problem.Text(), c.problem) << c.axes << ": " << c.line;
  }
  MachineConfig lower = testing::ConfigWithAxes("XYZ");
  // Axes are counted from 1, so Axis(3) is the Z of "XYZ". The change is made before the
  // configuration is moved into the fixture.
  lower.Axis(3).Designator = "z";
  testing::ExecutorFixture lower_fixture(std::move(lower));
  EXPECT_EQ(lower_fixture.Run("G0 X1 Y2 Z3"), ResultCode::Ok);
  EXPECT_EQ(lower_fixture.Moves(), "rapid 1 2 3");
  // The thread angle of G76 is a word of the cycle, not an axis.
  testing::ExecutorFixture lathe(testing::ConfigWithAxes("XZ", MachineType::LatheR));
  // The result of the cycle is left unchecked on purpose, because this case concerns nothing but
  // the reason given: it must not be the axis check objecting to A60.
  lathe.Run("G76 X1 Z-1 K0.1 D0.1 F0.05 A60");
  EXPECT_NE(lathe.problem.Text(), "Axis A is not configured on this machine.");
}

}  // namespace
}  // namespace moltrane
