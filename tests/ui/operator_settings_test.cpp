// The Setup commands on the simulated mill: the feed override box and its range, the switches,
// the drive enables with their signal, and the variable manager's buttons, alone and in its
// window on the memory screen.
#include "ui/operator_settings.h"

#include <gtest/gtest.h>

#include "../tui/widget_rig.h"
#include "mill_rig.h"
#include "ui/variable_commands.h"

namespace moltrane {
namespace {

using testing::MillRig;
using testing::Script;
using testing::WidgetRig;

// A variable manager that only counts how often it was shown.
struct CountingWindow final : VariablesWindow {
  // Returns at once without touching the commands, so the settings can be tested without a screen
  // or a key script.
  void Run(VariableCommands&) override { ++runs; }
  int runs = 0;
};

// The window is declared before the settings because members are constructed in order and the
// settings are given this very object, whose count the test reads.
struct SettingsRig : MillRig {
  CountingWindow window;
  OperatorSettings settings{machine, status, window};
};

// The operator enters a percentage but the machine keeps a factor, so 150 becomes 1.5; a refused
// or cancelled answer leaves the factor as it was.
TEST(OperatorSettings, FeedOverrideTakesAWholePercentageFrom10To1000) {
  struct Case {
    const char* name;
    double override_before;
    // An empty optional stands for a cancelled box, which differs from an answer that is refused.
    std::optional<std::string> answer;
    // The current factor in percent, rounded to a whole number: 1.257 is offered as 126.
    std::string offered;
    double override_after;
  };
  // Both limits, 10 and 1000, are themselves accepted; 5 and 1500 lie outside them.
  const Case cases[] = {
      {"150 % is set", 1.0, "150", "100", 1.5},
      {"the lowest", 1.0, "10", "100", 0.1},
      {"the highest", 1.0, "1000", "100", 10.0},
      {"5 % is refused", 1.0, "5", "100", 1.0},
      {"1500 % is refused", 1.0, "1500", "100", 1.0},
      {"a text that is no number is refused", 1.0, "1x", "100", 1.0},
      {"cancel changes nothing", 0.8, std::nullopt, "80", 0.8},
      {"the offered value is rounded", 1.257, std::nullopt, "126", 1.257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRig rig;
    rig.machine.modal.feed_override = c.override_before;
    rig.prompts.answers = {c.answer};
    rig.settings.FeedOverride();
    // One box even for a refused answer: the command gives up and does not ask again.
    ASSERT_EQ(rig.prompts.boxes.size(), 1u);
    const EntryBox& box = rig.prompts.boxes[0];
    EXPECT_EQ(box.title, "Change Override");
    EXPECT_EQ(box.prompt, "Feed Override (%)?");
    EXPECT_EQ(box.kind, EntryKind::Integer);
    EXPECT_EQ(box.min, 10);
    EXPECT_EQ(box.max, 1000);
    EXPECT_EQ(rig.prompts.offered[0], c.offered);
    // Rounding touches only the offered text: cancelling at 1.257 keeps 1.257 and does not make it
    // 1.26.
    EXPECT_DOUBLE_EQ(rig.machine.modal.feed_override, c.override_after);
    // The status is redrawn only when the factor really changed.
    EXPECT_EQ(rig.status.refreshes, c.override_after != c.override_before ? 1 : 0);
  }
}

TEST(OperatorSettings, EachSwitchTogglesItsSettingAndRefreshes) {
  struct Case {
    const char* name;
    void (OperatorSettings::*command)();
    // Gives a reference to the setting inside the machine, so one loop can read four unrelated
    // members after each command.
    bool& (*setting)(Machine&);
  };
  const Case cases[] = {
      {"backlash display", &OperatorSettings::ToggleShowBacklash, [](Machine& m) -> bool& { return m.state.Show_Backlash; }},
      {"optional stop", &OperatorSettings::ToggleOptionalBreaks, [](Machine& m) -> bool& { return m.state.Halt_On_M01; }},
      {"block delete", &OperatorSettings::ToggleMarkedBlocks, [](Machine& m) -> bool& { return m.state.Execute_Slash; }},
      {"program units", &OperatorSettings::ToggleWorkingUnits,
       [](Machine& m) -> bool& { return m.modal.WorkInImperialSystem; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRig rig;
    // The starting value is read, not assumed, so the case holds whichever default the setting
    // has.
    const bool before = c.setting(rig.machine);
    (rig.settings.*c.command)();
    EXPECT_EQ(c.setting(rig.machine), !before);
    (rig.settings.*c.command)();
    EXPECT_EQ(c.setting(rig.machine), before);
    // One refresh for each of the two calls.
    EXPECT_EQ(rig.status.refreshes, 2);
  }
}

// Each command switches the drives, sounds three tones one after the other and refreshes once; the
// time is read from the machine's own counter.
TEST(OperatorSettings, DrivesSwitchThenTheRisingSignalSoundsOnTheClock) {
  struct Case {
    const char* name;
    void (OperatorSettings::*command)();
    bool drives_before;
    bool drives_after;
  };
  const Case cases[] = {
      {"disable", &OperatorSettings::DisableDrives, true, false},
      {"enable", &OperatorSettings::EnableDrives, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRig rig;
    // Starts from the opposite state, so a command that did nothing would fail.
    rig.machine.drive.SetDriveEnables(c.drives_before);
    // Taken after the preparation, so that only the command's own time is measured.
    const std::uint64_t t0 = rig.machine.time_base.Count();
    (rig.settings.*c.command)();
    EXPECT_TRUE(c.drives_after ? rig.DrivesActive() : rig.DrivesInactive());
    const auto& tones = rig.speaker.Tones();
    ASSERT_EQ(tones.size(), 3u);
    const int frequencies[] = {1000, 1500, 2000};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(tones[i].frequency_hz, frequencies[i]);
      EXPECT_EQ(tones[i].duration_ms, 100);
    }
    // The speaker must be silent again when the command returns.
    EXPECT_FALSE(rig.speaker.Sounding());
    // Three tones of 100 ms make 300 ms, with less than 1 ms left for everything else. The cast to
    // double keeps the division from dropping the fraction of a second.
    const double spent_ms = static_cast<double>(rig.machine.time_base.Count() - t0) / TicksPerSecond * 1000;
    EXPECT_GE(spent_ms, 300);
    EXPECT_LT(spent_ms, 301);
    EXPECT_EQ(rig.status.refreshes, 1);
  }
}

TEST(OperatorSettings, ManageVariablesShowsTheWindow) {
  SettingsRig rig;
  rig.settings.ManageVariables();
  EXPECT_EQ(rig.window.runs, 1);
}

// The buttons' work on the fields and the store.
struct VariablesRig : MillRig {
  VariableCommands commands{machine};
  // Puts a value in as if it had been there from the start: the changed flag is cleared so that a
  // later check sees only what the commands did. A failed ASSERT here leaves only this helper, not
  // the test that called it.
  void Store(int number, const std::string& text) {
    ASSERT_EQ(machine.vars.SetVariable(number, text, machine.problem), ResultCode::Ok);
    machine.vars.changed = false;
  }
};

TEST(VariableCommands, GetSetAndShow) {
  VariablesRig rig;
  rig.Store(1, "first");
  rig.Store(5, "3.5");
  // The fields start on variable 1 with its stored value, not on the first variable that happens
  // to be set.
  EXPECT_EQ(rig.commands.Initial().number, 1);
  EXPECT_EQ(rig.commands.Initial().value, "first");

  // The old text is there to show that Get overwrites it even when variable 7 holds nothing.
  VariableFields fields{7, "left over"};
  rig.commands.Get(fields);
  EXPECT_EQ(fields.value, "") << "a variable that holds nothing empties the field";

  rig.commands.Set({1234, "-0.25"});
  EXPECT_EQ(rig.machine.vars.GetVariable(1234), "-0.25");
  // Store had cleared the flag, so it is Set that raised it.
  EXPECT_TRUE(rig.machine.vars.changed);

  std::vector<std::string> lines;
  for (const ShownVariable& v : rig.commands.Show()) lines.push_back(v.line);
  // Lines come in the order of the numbers, which are right-aligned to four places so that the
  // equals signs line up.
  EXPECT_EQ(lines, (std::vector<std::string>{"   1 = first", "   5 = 3.5", "1234 = -0.25"}));

  fields = {};
  // Index 1 is the second line shown, which belongs to variable 5: the pick goes by the line's
  // variable, not by its place in the list.
  rig.commands.Pick(fields, rig.commands.Show()[1]);
  EXPECT_EQ(fields.number, 5);
  EXPECT_EQ(fields.value, "3.5");
  EXPECT_TRUE(rig.Questions().empty());
}

// The answer decides about the store only; the fields go back to variable 1 with an empty value in
// each case.
TEST(VariableCommands, ClearAllAsksFirstAndResetsTheFieldsEitherWay) {
  struct Case {
    const char* name;
    // The position of the button, Yes 0 and No 1, or the value for Esc, which counts as No.
    int answer;
    bool verbose;
    bool cleared;
    bool confirmed;  // " Action Confirmed " shown
  };
  const Case cases[] = {
      {"no keeps every variable", 1, true, false, false},
      {"Esc keeps every variable", Operator::kEscaped, true, false, false},
      {"yes clears and says so under Verbose", 0, true, true, true},
      {"yes clears silently without Verbose", 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VariablesRig rig;
    rig.machine.config.General.Verbose = c.verbose;
    rig.Store(5, "3.5");
    rig.Store(9999, "last");
    rig.op.AnswerButton(c.answer);
    // Set to a variable other than 1, so that the reset of the fields can be seen.
    VariableFields fields{9999, "last"};
    rig.commands.ClearAll(fields);
    EXPECT_EQ(fields.number, 1);
    EXPECT_EQ(fields.value, "");
    EXPECT_EQ(rig.machine.vars.All().empty(), c.cleared);
    // An emptied store must reach the configuration file, or its old values come back.
    EXPECT_EQ(rig.machine.vars.changed, c.cleared);
    const auto questions = rig.Questions();
    // The question always comes; the second box needs both Yes and Verbose.
    ASSERT_EQ(questions.size(), c.confirmed ? 2u : 1u);
    EXPECT_EQ(questions[0].title, " Confirmation ");
    EXPECT_EQ(questions[0].text, "Are you sure that you want to| clear ALL user variables?");
    EXPECT_EQ(questions[0].buttons, (std::vector<std::string>{"   ~Y~es   ", "   ~N~o   "}));
    if (c.confirmed) {
      EXPECT_EQ(questions[1].title, " Action Confirmed ");
      EXPECT_EQ(questions[1].text, "User variables have been cleared.");
    }
  }
}

// No button answer is queued here, and a confirmation without one must not count as Yes.
TEST(VariableCommands, AnUnansweredConfirmationKeepsTheVariables) {
  VariablesRig rig;
  rig.Store(5, "3.5");
  VariableFields fields;
  rig.commands.ClearAll(fields);
  EXPECT_EQ(rig.machine.vars.GetVariable(5), "3.5");
}

// The window on the memory screen: 63 x 8 cells from column 9, row 9; the fields on row 11 from
// column 12, the list window of one line centred below them.
struct WindowRig : VariablesRig {
  WidgetRig screen;
  ScreenVariablesWindow window{screen.loop, screen.palette};
  std::string FieldsRow() const { return screen.LastLook().TextAt(12, 11, 37); }
};

// All keys and looks are queued first and run inside the one call of Run; the four looks show the
// start, the result of Get, the open list and the picked variable.
TEST(ScreenVariablesWindow, SetThenShowAndPick) {
  WindowRig rig;
  rig.Store(1, "first");
  rig.screen.Look();
  // Variable 5 := 3.5, then variable 1 again, then Show and the second line picked.
  rig.screen.Keys(Script(keys::kBackspace, "5", keys::kTab, keys::kEnd, Script(std::vector<KeyCode>(5, keys::kBackspace)),
                         "3.5"));
  rig.screen.Alt('S');
  // Clicks the first cell of the number field: the row starts at column 12 and "Variable: " takes
  // ten cells. The focus was in the value field before.
  rig.screen.Click(22, 11);
  rig.screen.Keys(Script(keys::kEnd, keys::kBackspace, "1"));
  // Fetches variable 1 again; the value field still held 3.5, so the second look matches the first
  // only if Get replaced it.
  rig.screen.Alt('G');
  rig.screen.Look();
  rig.screen.Alt('W');
  rig.screen.Look();
  // The list opens on its first line, so one Down reaches variable 5.
  rig.screen.Keys(Script(keys::kDown, keys::kEnter));
  rig.screen.Look();
  // Closes the window, which lets Run return.
  rig.screen.Alt('D');
  rig.window.Run(rig.commands);

  ASSERT_EQ(rig.screen.looks.size(), 4u);
  EXPECT_EQ(rig.screen.looks[0].TextAt(12, 11, 37), "Variable: 1    = first               ");
  EXPECT_EQ(rig.screen.looks[1].TextAt(12, 11, 37), "Variable: 1    = first               ");
  EXPECT_NE(rig.screen.looks[2].RowText(12).find("   1 = first"), std::string::npos);
  EXPECT_NE(rig.screen.looks[2].RowText(13).find("   5 = 3.5"), std::string::npos);
  EXPECT_EQ(rig.screen.looks[3].TextAt(12, 11, 37), "Variable: 5    = 3.5                 ");
  EXPECT_EQ(rig.machine.vars.GetVariable(5), "3.5");
}

TEST(ScreenVariablesWindow, GetOfAnEmptyVariableEmptiesTheValueAndClearAllResets) {
  WindowRig rig;
  rig.Store(1, "first");
  rig.Store(5, "3.5");
  rig.screen.Keys(Script(keys::kBackspace, "7"));
  rig.screen.Alt('G');
  rig.screen.Look();
  // The focus is still in the number field after Get, so one Backspace removes the 7.
  rig.screen.Keys(Script(keys::kBackspace, "5"));
  rig.screen.Alt('G');
  rig.screen.Look();
  rig.op.AnswerButton(1);  // Clear all: no
  rig.screen.Alt('C');
  rig.screen.Look();
  rig.screen.Keys({keys::kEsc});
  rig.window.Run(rig.commands);

  ASSERT_EQ(rig.screen.looks.size(), 3u);
  EXPECT_EQ(rig.screen.looks[0].TextAt(12, 11, 37), "Variable: 7    =                     ");
  EXPECT_EQ(rig.screen.looks[1].TextAt(12, 11, 37), "Variable: 5    = 3.5                 ");
  // The value is empty although variable 1 still holds "first": the reset does not fetch it.
  EXPECT_EQ(rig.screen.looks[2].TextAt(12, 11, 37), "Variable: 1    =                     ");
  // After No both stored variables are still there.
  EXPECT_EQ(rig.machine.vars.All().size(), 2u);
}

}  // namespace
}  // namespace moltrane
