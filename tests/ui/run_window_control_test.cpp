// The run window's run control on the memory screen: the program stops, the user abort, the
// problem panel and the part count asked and answered in the window's message panel.
#include "ui/screen_run_window_control.h"

#include <gtest/gtest.h>

#include "recording_position_watch.h"
#include "run_window_rig.h"
#include "support/scripted_operator.h"
#include "tui/hot_keys.h"

namespace moltrane {
namespace {

// The tests play an operator at the run window: they script keys, call a control method that
// returns once its panel is answered, and compare the answer and the screen. By then the window
// has been drawn over the panel, so an idle handler copies the panel rows into `shown` and the
// title's colours into `title_attributes` while the panel still waits. The copy is taken only
// while `shown` is empty, so a test clears it before each panel it wants to read. Keys starts its
// script with a pause, which gives the loop an idle turn before the first key arrives.
struct ControlFixture : ::testing::Test {
  RunWindowRig rig{"G00 X1\nM30\n"};
  ScriptedOperator op;
  MachineConfig config;
  testing::RecordingPositionWatch positions;
  MachineState state;
  ScreenRunWindowControl control{rig.loop, rig.palette, rig.stack, rig.window, op, config, rig.status, positions,
                                 state};

  // The panel rows as they stood while the panel waited for its first answer.
  std::vector<std::string> shown;
  // One attribute for each column from 3 to 51 of the title row, so index 0 is the label's first
  // character. The handler appends, so a test that reads colours in a loop must clear this along
  // with `shown`, or it would go on reading the first case's colours.
  std::vector<std::uint8_t> title_attributes;
  ControlFixture() {
    rig.loop.AddIdleHandler([this] {
      // Keeps the first picture: later idle turns, also those of a panel asked again after a jog,
      // leave it alone.
      if (!shown.empty()) return;
      // The copy starts at column 2 and the panel's text at column 3, hence the substr(1) in the
      // tests; offset 45 is screen column 47.
      for (int row = 11; row <= 15; ++row) shown.push_back(rig.screen.TextAt(2, row, 53));
      for (int column = 3; column <= 51; ++column) title_attributes.push_back(rig.screen.At(column, 11).attribute);
    });
  }
  void Keys(const std::vector<KeyCode>& keys) {
    rig.terminal.PushPause(10);  // the panel is seen first
    for (KeyCode key : keys) rig.terminal.PushKey(key);
  }
  // Maps screen rows 11 to 15 to indexes 0 to 4. When no panel was captured, at() throws and the
  // test fails instead of reading past the end.
  std::string Row(int row) const { return shown.at(static_cast<std::size_t>(row - 11)); }
  // The panel covers these cells of row 14, so finding the label there shows that the window was
  // drawn again after the answer.
  bool WindowIsBack() const { return rig.screen.TextAt(2, 14, 8) == "Command:"; }
};

TEST_F(ControlFixture, HaltsAnswerAbortOrContinue) {
  struct Case {
    HaltKind kind;
    std::vector<KeyCode> keys;
    HaltChoice choice;
    const char* title;
  };
  // In the second case Esc comes first and must be ignored, because a halt takes only its two
  // buttons. In the last, Enter without a Tab gives Abort, the button that has the focus at the
  // start.
  const Case cases[] = {
      {HaltKind::M00, {AltKey('A')}, HaltChoice::Abort, "M00: Halt"},
      {HaltKind::M00, {keys::kEsc, AltKey('C')}, HaltChoice::Continue, "M00: Halt"},
      {HaltKind::M01, {AltKey('C')}, HaltChoice::Continue, "M01: Optional Halt"},
      {HaltKind::M01, {keys::kEnter}, HaltChoice::Abort, "M01: Optional Halt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    shown.clear();
    Keys(c.keys);
    EXPECT_EQ(control.Halt(c.kind, "(check the vice)"), c.choice);
    EXPECT_EQ(Row(11).substr(1, std::string(c.title).size()), c.title);
    // Two buttons leave the message 25 columns.
    EXPECT_EQ(Row(13).substr(1, 25), "(check the vice) Select  ");
    // "(check the vice) Select" takes 23 columns and " action." would make it 31, so the word
    // moves down to row 14.
    EXPECT_EQ(Row(14).substr(1, 8), "action. ");
    EXPECT_EQ(Row(14).substr(45, 8), " Abort  ");
    EXPECT_EQ(Row(14).substr(33, 8), "Continue");
    EXPECT_TRUE(WindowIsBack());
    // A key left in the script would mean that an earlier one had answered: had Esc closed the
    // panel, Alt+C would still be here.
    EXPECT_TRUE(rig.terminal.ScriptDone());
  }
}

TEST_F(ControlFixture, ToolChangeAndUserAbortJogAndAskAgain) {
  // Each Alt+J runs one jog and brings the panel back within the same ToolChange call, so two jogs
  // need two queued results and only Alt+C ends the call.
  Keys({AltKey('J'), AltKey('J'), AltKey('C')});
  op.AnswerJog(ResultCode::Ok);
  op.AnswerJog(ResultCode::Ok);
  EXPECT_EQ(control.ToolChange({"(tool 2)", 1}), ToolChangeChoice::Continue);
  EXPECT_EQ(op.RecordsOf(ScriptedOperator::Kind::Jog).size(), 2u);
  EXPECT_EQ(Row(11).substr(1, 16), "M06: Tool Change");
  EXPECT_EQ(Row(14).substr(45, 8), "  Jog   ");
  // With three buttons the last label stands two steps of twelve columns left of the first: column
  // 47 - 24 = 23, offset 21 here.
  EXPECT_EQ(Row(14).substr(21, 8), "Continue");

  shown.clear();
  Keys({AltKey('A')});
  EXPECT_EQ(control.ToolChange({"(tool 2)", 1}), ToolChangeChoice::Abort);

  struct Case {
    std::vector<KeyCode> keys;
    PauseChoice choice;
  };
  // The jog does not answer the abort: the panel is asked again, and Alt+C answers that second
  // asking.
  const Case cases[] = {{{AltKey('A')}, PauseChoice::Abort},
                        {{AltKey('J'), AltKey('C')}, PauseChoice::Continue}};
  for (const Case& c : cases) {
    shown.clear();
    op.AnswerJog(ResultCode::Ok);
    Keys(c.keys);
    EXPECT_EQ(control.EmergencyStop(), c.choice);
    EXPECT_EQ(Row(11).substr(1, 26), "User Abort: Select action.");
    EXPECT_EQ(Row(13), std::string(53, ' '));  // the abort has no message
    EXPECT_TRUE(WindowIsBack());
  }
}

TEST_F(ControlFixture, ProgramStopIsAcknowledgedOrEscapedAndSkippedWhenAutomated) {
  config.Dialect.RewindOnM30 = true;
  Keys({AltKey('O')});
  EXPECT_EQ(control.ProgramStop("(done)"), ProgramStopChoice::Acknowledged);
  EXPECT_EQ(Row(11).substr(1, 26), "M30: Program Stop / Rewind");
  EXPECT_EQ(Row(13).substr(1, 6), "(done)");
  EXPECT_EQ(Row(14).substr(45, 8), "   OK   ");

  config.Dialect.RewindOnM30 = false;
  shown.clear();
  // Unlike a halt, the program stop accepts Esc and reports it apart from OK.
  Keys({keys::kEsc});
  EXPECT_EQ(control.ProgramStop("(done)"), ProgramStopChoice::Escaped);
  // The three blanks after the title are compared too, so a leftover " / Rewind" would fail.
  EXPECT_EQ(Row(11).substr(1, 20), "M30: Program Stop   ");

  rig.status.automated_flag = true;  // no panel: an unanswered wait would fail the test
  EXPECT_EQ(control.ProgramStop("(done)"), ProgramStopChoice::Acknowledged);
  EXPECT_TRUE(rig.terminal.ScriptDone());
}

TEST_F(ControlFixture, AProblemWithoutTitleTakesItsTextToTheColonOrGeneralError) {
  struct Case {
    std::string title, text;
    ResultCode kind;
    std::string head, message;
    std::uint8_t label;
  };
  // Without a title, the text up to its colon becomes the title, and a text without a colon gets
  // "General Error:". A bar counts as a blank and runs of blanks shrink to one, so "|Problems
  // reading" is shown as "Problems reading".
  const Case cases[] = {
      {"", "End-of-file encountered.", ResultCode::Warning, "General Error:", "End-of-file encountered.",
       Attribute(colour::kCyan, colour::kLightGrey)},
      {"", "File Error:|Problems  reading the file.", ResultCode::Critical, "File Error:",
       "Problems reading the file.", Attribute(colour::kRed, colour::kLightGrey)},
      {"Stopped: ", "M02 encountered.", ResultCode::Stopped, "Stopped:", "M02 encountered.",
       Attribute(colour::kBlack, colour::kLightGrey)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    shown.clear();
    title_attributes.clear();
    Keys({keys::kEnter});
    control.ShowProblem(c.title, c.kind, c.text);
    // The blank after the head is part of the comparison, so message text running on in the title
    // row would fail.
    EXPECT_EQ(Row(11).substr(1, c.head.size() + 1), c.head + " ");
    EXPECT_EQ(Row(13).substr(1, c.message.size()), c.message);
    for (std::size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(title_attributes[i], c.label) << i;
    EXPECT_EQ(Row(14).substr(45, 8), "   OK   ");
    EXPECT_TRUE(WindowIsBack());
  }
}

TEST_F(ControlFixture, ACommandPanelAnswersItsButtonsInOrder) {
  const RunPanel panel{"Cycle Complete:", "Run time for this part was: 0:00:01 Do you want to repeat the cycle or exit?.",
                       {" ~R~epeat ", "  ~E~xit  "}, true, 0};
  struct Case {
    KeyCode key;
    int answer;
  };
  // Answers count from 1 in the order of the labels, and Esc gives 0.
  for (const Case& c : {Case{AltKey('R'), 1}, Case{AltKey('E'), 2}, Case{keys::kEsc, 0}}) {
    shown.clear();
    title_attributes.clear();
    Keys({c.key});
    EXPECT_EQ(control.Panel(panel), c.answer);
    // "Run time for this part" takes 22 of the 25 columns; " was:" would need 27 and wraps.
    EXPECT_EQ(Row(13).substr(1, 25), "Run time for this part   ");
    EXPECT_EQ(Row(14).substr(1, 15), "was: 0:00:01 Do");
    EXPECT_EQ(title_attributes[0], Attribute(colour::kBrown, colour::kLightGrey));
    EXPECT_TRUE(WindowIsBack());
  }
}

TEST_F(ControlFixture, ThePartCountIsTypedInThePanelUpToEightDigits) {
  struct Case {
    std::string typed;
    std::vector<KeyCode> end;
    bool accepted;
    long count;
  };
  // The field holds eight digits, so the ninth of "123456789" is dropped and 12345678 comes back.
  // Zero, an empty field and Esc are all refused.
  const Case cases[] = {
      {"12", {keys::kEnter}, true, 12},
      {"123456789", {AltKey('O')}, true, 12345678},
      {"45", {keys::kBackspace, keys::kEnter}, true, 4},
      {"0", {keys::kEnter}, false, -1},
      {"", {keys::kEnter}, false, -1},
      {"7", {keys::kEsc}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    shown.clear();
    rig.terminal.PushPause(10);
    rig.terminal.PushText(c.typed);
    for (KeyCode key : c.end) rig.terminal.PushKey(key);
    // Starts at a value that no accepted entry gives, so the refused cases show that the caller's
    // count is left as it was.
    long count = -1;
    EXPECT_EQ(control.EnterCount("Automated Production Setup:", "How many parts do you want to make?", count),
              c.accepted);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(Row(11).substr(1, 27), "Automated Production Setup:");
    EXPECT_EQ(Row(13).substr(1, 35), "How many parts do you want to make?");
    EXPECT_EQ(Row(14).substr(45, 8), "   OK   ");
    EXPECT_TRUE(WindowIsBack());
    // The edit field's cursor must not stay on once the panel has gone.
    EXPECT_FALSE(rig.screen.CursorShown());
  }
}

TEST_F(ControlFixture, RefreshRedrawsTheWindowAndTheAverageShowsOnRowFifteen) {
  rig.status.CommandText = "Automated... Making part 2 of 3";
  rig.status.automated_flag = true;
  // Moves the current line from 1 to 2, which the number field then shows right-aligned in its ten
  // columns.
  rig.source.Advance();
  control.Refresh();
  EXPECT_EQ(rig.screen.TextAt(11, 14, 31), "Automated... Making part 2 of 3");
  EXPECT_EQ(rig.screen.TextAt(16, 12, 10), "         2");
  EXPECT_EQ(op.StatusRefreshes(), 1);
  // The average appears without another Refresh from the test, but it needs the automated flag set
  // above: row 15 stays blank outside an automated run.
  control.ShowAverage("Average time to make a part is 0:01:05");
  EXPECT_EQ(rig.screen.TextAt(2, 15, 38), "Average time to make a part is 0:01:05");
  EXPECT_TRUE(control.RunWindow());
}

}  // namespace
}  // namespace moltrane
