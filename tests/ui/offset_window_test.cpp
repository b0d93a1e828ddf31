// The tool and fixture offset dialogs on the memory screen: moving between entries, typed and
// jogged offsets with the references, the help lines, Clr Offs and the save question on closing.
#include "ui/offset_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "offset_rig.h"

namespace moltrane {
namespace {

using testing::OffsetRig;
using testing::Repeat;
using testing::Script;

// Drives the tool and fixture offset dialogs with queued keys and answers, then checks the tables,
// the program position, the questions and the copied screens. A test prepares the machine first,
// queues every key, jog, look and button answer, and only then opens the dialog, because that call
// returns when the script has closed it. One body often serves both kinds, with OffsetKind
// choosing the dialog and the table. Button answers are positions in the question box, so Yes is 0
// and No is 1.
constexpr int kNo = 1, kYes = 0;
// A cell inside the Set Tool button; its colour attribute tells whether the button is greyed.
constexpr int kSetToolColumn = 38, kFirstButtonRow = 17;
// End comes first so that the backspaces reach the whole text wherever the cursor stands; 14 of
// them empty a field of up to 14 characters.
const std::vector<KeyCode> kClearField = Script(keys::kEnd, Repeat(keys::kBackspace, 14));

// Runs the dialog to its end, so whatever the script needs, the closing key included, must be
// queued before the call.
void OpenDialog(OffsetRig& rig, OffsetKind kind) {
  if (kind == OffsetKind::Tools) rig.dialogs.ManageTooling();
  else rig.dialogs.ManageFixtures();
}

// Returns a reference into the rig's own table, so a test can prepare an entry through it and read
// the result after the dialog. The number is the one the dialog shows, counted from 1.
OffsetEntry& EntryOf(OffsetRig& rig, OffsetKind kind, int number) {
  return kind == OffsetKind::Tools ? rig.machine.tools.Entry(number) : rig.machine.fixtures.Entry(number);
}

TEST(OffsetWindow, PrevNextAndATypedNumberShowTheirEntry) {
  struct Case {
    const char* name;
    OffsetKind kind;
    std::vector<KeyCode> keys;
    std::string number;  // the number field as shown
    std::string description;
  };
  // An Alt key carries its scan code in the high byte and no character in the low one.
  const KeyCode prev = 0x1900, next = 0x3100;  // Alt+P, Alt+N
  // Both tables wrap at their ends: tools run from 1 to 60, fixtures from 1 to 6, so six times
  // Next from fixture 1 comes back to 1. For the typed number, Backspace removes the 1 shown at
  // the start before 42 goes in.
  const Case cases[] = {
      {"Prev on tool 1 gives 60", OffsetKind::Tools, {prev}, "Tool: 60", "sixty"},
      {"Next on tool 60 gives 1", OffsetKind::Tools, {prev, next}, "Tool: 1", "one"},
      {"Next on fixture 6 gives 1", OffsetKind::Fixtures, Repeat(next, 6), "Fixture: 1", "one"},
      {"Prev on fixture 1 gives 6", OffsetKind::Fixtures, {prev}, "Fixture: 6", "six"},
      {"a typed number shows its entry", OffsetKind::Tools, Script(keys::kBackspace, "42"), "Tool: 42", "forty-two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffsetRig rig;
    // Only the entries the cases land on are described, so the row proves that the entry was
    // loaded and not just its number.
    rig.machine.tools.Entry(1).Description = "one";
    rig.machine.tools.Entry(42).Description = "forty-two";
    rig.machine.tools.Entry(60).Description = "sixty";
    rig.machine.fixtures.Entry(1).Description = "one";
    rig.machine.fixtures.Entry(6).Description = "six";
    rig.screen.Keys(c.keys);
    // The look has to be queued before Esc, while the dialog is still on the screen.
    rig.screen.Look();
    rig.screen.Keys({keys::kEsc});
    OpenDialog(rig, c.kind);

    const std::string row = OffsetRig::NumberRow(rig.screen.LastLook());
    // One character more than the expected text is compared, so that "Tool: 1" cannot pass for
    // "Tool: 10".
    EXPECT_EQ(row.substr(0, c.number.size() + 1), c.number + " ");
    EXPECT_NE(row.find("Description: " + std::string(c.description)), std::string::npos) << row;
    EXPECT_TRUE(rig.Questions().empty()) << "nothing was stored, nothing to save";
  }
}

// The first jog gives the reference, the second the place of the entry, and the stored offset is
// their difference per axis, converted to the dialog's units for linear axes.
TEST(OffsetWindow, AReferenceSetByJoggingThenMeasuringStoresReferenceLessPosition) {
  struct Case {
    const char* name;
    OffsetKind kind;
    bool metric;       // the dialog's units changed to Metric first
    bool angular_z;    // axis Z is angular
    // In the dialog's units, as the entry stores them, not in the mill's inches.
    std::array<double, 3> offset;
    std::vector<std::string> reference_lines, measure_lines, help_set;
    std::string clear_button;
  };
  // HelpLines cuts exactly 37 columns, so the trailing blanks here belong to the expected text and
  // must be kept when the wording changes.
  const std::vector<std::string> tool_reference = {"- Insert gage                        ",
                                                   "- Jog to Datum Location.             ",
                                                   "- press \"S\" to set, or \"C\" to cancel."};
  const std::vector<std::string> tool_measure = {"- Load Tool #1. Use the cursor keys  ",
                                                 "  to adjust to the reference.        ",
                                                 "- press \"S\" to set, or \"C\" to cancel."};
  const std::vector<std::string> tool_help = {"Tooling reference has been set.      ",
                                              "Press \"Set Tool\" to use jog, or      ",
                                              "\"Update\" to enter display values.    "};
  const std::vector<std::string> fixture_reference = {"                                     ",
                                                      "- Jog to master reference location.  ",
                                                      "- press \"S\" to set, or \"C\" to cancel."};
  const std::vector<std::string> fixture_measure = {"- Move to Fixture #1. Use the cursor ",
                                                    "  keys to adjust to the reference.   ",
                                                    "- press \"S\" to set, or \"C\" to cancel."};
  const std::vector<std::string> fixture_help = {"Master reference has been set.       ",
                                                 "Press \"Fixture\" to use jog, or       ",
                                                 "\"Update\" to enter display values.    "};
  // With the reference at 1, 2, 3 and the entry at 0.75, 2.5, 1, the offsets are 0.25, -0.5 and 2
  // inches. In millimetres each is multiplied by 25.4, giving 6.35, -12.7 and 50.8, but an angular
  // Z stays 2 because degrees have no inch form.
  const Case cases[] = {
      {"tool, inches", OffsetKind::Tools, false, false, {0.25, -0.5, 2.0}, tool_reference, tool_measure, tool_help,
       " Clr Gage "},
      {"tool, millimetres", OffsetKind::Tools, true, false, {6.35, -12.7, 50.8}, tool_reference, tool_measure,
       tool_help, " Clr Gage "},
      {"tool, millimetres, angular Z as it is", OffsetKind::Tools, true, true, {6.35, -12.7, 2.0}, tool_reference,
       tool_measure, tool_help, " Clr Gage "},
      {"fixture, inches", OffsetKind::Fixtures, false, false, {0.25, -0.5, 2.0}, fixture_reference, fixture_measure,
       fixture_help, " Clr Mstr "},
      {"fixture, millimetres", OffsetKind::Fixtures, true, false, {6.35, -12.7, 50.8}, fixture_reference,
       fixture_measure, fixture_help, " Clr Mstr "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case: the tool reference outlives its dialog, so a shared rig would start
    // the next case with one already set.
    OffsetRig rig;
    // Axis numbers count from 1, so 3 is Z, while the offset and position arrays count from 0.
    rig.machine.config.Axis(3).IsLinear = !c.angular_z;
    // The entry measured is the one in use: the program position follows at once.
    if (c.kind == OffsetKind::Tools) rig.machine.modal.tool_in_use = 1;
    else rig.machine.modal.fixture_in_use = 1;
    // Taken in order, one per jog: the reference first, then the measured place, both ended with
    // S.
    rig.jog.moves = {{{1.0, 2.0, 3.0}, true}, {{0.75, 2.5, 1.0}, true}};
    // Five Tabs lead from the number over the description and the three axes to the units, where
    // Right selects Metric.
    if (c.metric) rig.screen.Keys(Script(Repeat(keys::kTab, 5), keys::kRight));
    rig.screen.Alt('S');
    rig.screen.Look();
    // The measuring button has its own letter in each dialog, while Alt+S sets the reference in
    // both.
    rig.screen.Alt(c.kind == OffsetKind::Tools ? 'T' : 'F');
    rig.screen.Look();
    rig.screen.Alt('D');
    // Measuring stores an offset, so closing will ask; No ends it there, without a file name to
    // type.
    rig.op.AnswerButton(kNo);
    const int refreshes = rig.status.refreshes;
    OpenDialog(rig, c.kind);

    const OffsetEntry& entry = EntryOf(rig, c.kind, 1);
    // The tolerance allows for rounding in the conversion by 25.4.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(entry.Offset[static_cast<std::size_t>(i)], c.offset[static_cast<std::size_t>(i)], 1e-12) << i;
    EXPECT_EQ(entry.ImperialMeasure, !c.metric);
    // Program position = machine position + offset in native units: the reference again.
    EXPECT_NEAR(rig.machine.state.ProgramPosition[0], 1.0, 1e-12);
    // Y was left at 2.5 and its offset is -0.5 inch, also when stored as -12.7 mm, so the sum is
    // 2.0 again.
    EXPECT_NEAR(rig.machine.state.ProgramPosition[1], 2.0, 1e-12);
    EXPECT_GT(rig.status.refreshes, refreshes);

    // Checked with ASSERT because the lines below index both screens.
    ASSERT_EQ(rig.jog.seen.size(), 2u);
    EXPECT_EQ(OffsetRig::HelpLines(rig.jog.seen[0]), c.reference_lines);
    EXPECT_EQ(OffsetRig::HelpLines(rig.jog.seen[1]), c.measure_lines);
    ASSERT_EQ(rig.screen.looks.size(), 2u);
    // The first look was queued between setting the reference and measuring, so it shows the state
    // with the reference set.
    EXPECT_EQ(OffsetRig::HelpLines(rig.screen.looks[0]), c.help_set);
    EXPECT_TRUE(OffsetRig::Shows(rig.screen.looks[0], c.clear_button));
    // Measuring moves on to the next entry.
    EXPECT_EQ(OffsetRig::NumberRow(rig.screen.looks[1]).find(c.kind == OffsetKind::Tools ? "Tool: 2 " : "Fixture: 2 "), 0u);
    const auto questions = rig.Questions();
    // The one question comes from the stored offset; setting a reference alone raises none, as the
    // next test shows.
    ASSERT_EQ(questions.size(), 1u) << "the save question";
  }
}

// The four scripted jogs are used in order: Set Gage cancelled, Set Gage done, Set Tool cancelled,
// Set Gage done again after the clearing.
TEST(OffsetWindow, CancelledJogsAndAClearedReferenceChangeNothing) {
  OffsetRig rig;
  // A value no jog here would produce: if the cancelled Set Tool stored its result, X would become
  // 1.0 - 0.5 = 0.5.
  rig.machine.tools.Entry(1).Offset[0] = 0.125;
  // Set Gage cancelled: Set Tool stays unusable (a jog it started would be one too many).
  rig.jog.moves = {{{1.0, 2.0, 3.0}, false}, {{1.0, 2.0, 3.0}, true}, {{0.5, 0.5, 0.5}, false}, {{4.0, 4.0, 4.0}, true}};
  rig.screen.Alt('S');
  rig.screen.Alt('T');
  rig.screen.Look();
  // Set, then Set Tool cancelled: the entry stays and the dialog too.
  rig.screen.Alt('S');
  // Now a reference exists, so this key does start a jog, the one cancelled at 0.5.
  rig.screen.Alt('T');
  rig.screen.Look();
  // Clr Gage: Set Gage again, which now sets at 4, 4, 4.
  rig.screen.Alt('C');
  rig.screen.Look();
  rig.screen.Alt('S');
  // No button answer is queued before this close, since a reference alone is nothing to save.
  rig.screen.Keys({keys::kEsc});
  rig.dialogs.ManageTooling();

  ASSERT_EQ(rig.screen.looks.size(), 3u);
  const std::vector<std::string> not_set = {"Tooling reference is not set.        ",
                                            "Press \"Set Gage\" to set reference, or",
                                            "use \"Update\" to enter values.        "};
  EXPECT_EQ(OffsetRig::HelpLines(rig.screen.looks[0]), not_set);
  EXPECT_TRUE(OffsetRig::Shows(rig.screen.looks[0], " Set Gage "));
  // Set Tool is greyed while no reference is set.
  const std::uint8_t disabled = rig.screen.palette[Role::ButtonDisabled];
  EXPECT_EQ(rig.screen.looks[0].At(kSetToolColumn, kFirstButtonRow).attribute, disabled);
  // The second look follows a successful Set Gage, so the same cell must have left the greyed
  // colour.
  EXPECT_NE(rig.screen.looks[1].At(kSetToolColumn, kFirstButtonRow).attribute, disabled);
  EXPECT_EQ(OffsetRig::NumberRow(rig.screen.looks[1]).find("Tool: 1 "), 0u);
  // Clearing brings back the help of the unset state, not just the button's old name.
  EXPECT_EQ(OffsetRig::HelpLines(rig.screen.looks[2]), not_set);
  EXPECT_FALSE(OffsetRig::Shows(rig.screen.looks[2], " Clr Gage "));
  // All four jogs were used: fewer would mean an ignored key, and a fifth fails inside the jog
  // itself.
  EXPECT_EQ(rig.jog.seen.size(), 4u);
  EXPECT_EQ(rig.machine.tools.Entry(1).Offset[0], 0.125);
  EXPECT_TRUE(rig.Questions().empty()) << "nothing was stored";

  // The gage reference lives on into the next dialog.
  rig.jog.moves = {{{3.0, 4.0, 4.0}, true}};
  // No Set Gage comes before it: the button works only if the reference from the earlier dialog is
  // still there.
  rig.screen.Alt('T');
  rig.screen.Keys({keys::kEsc});
  rig.op.AnswerButton(kNo);
  rig.dialogs.ManageTooling();
  // The kept reference 4.0 less the position 3.0 gives 1.0; with the reference lost, the old 0.125
  // would remain.
  EXPECT_DOUBLE_EQ(rig.machine.tools.Entry(1).Offset[0], 1.0);
}

// Update stores the numbers as they stand in the fields together with the units, and the
// conversion to inches happens only in the program position.
TEST(OffsetWindow, UpdateStoresTheFieldsAndTheEntryInUseMovesTheProgramPosition) {
  struct Case {
    const char* name;
    OffsetKind kind;
    bool metric;
    const char* typed;
    double native;  // the offset in inches
  };
  const Case cases[] = {
      {"tool in inches", OffsetKind::Tools, false, "0.5", 0.5},
      {"fixture in millimetres", OffsetKind::Fixtures, true, "25.4", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffsetRig rig;
    // Gives the program position a base: X becomes 2.0 + 0.5 = 2.5 for the tool and 2.0 + 25.4 mm
    // = 3.0 for the fixture.
    rig.machine.state.MachinePosition = {2.0, 3.0, 4.0};
    if (c.kind == OffsetKind::Tools) rig.machine.modal.tool_in_use = 1;
    else rig.machine.modal.fixture_in_use = 1;
    EntryOf(rig, c.kind, 1).Offset[1] = 0.25;  // kept: it is in the field as well
    // The X field already shows a number, so it is emptied first to leave only the typed digits.
    rig.screen.Keys(Script(keys::kTab, "probe", keys::kTab, kClearField, c.typed));
    // From X three Tabs reach the units. Changing them does not convert the fields: 25.4 typed
    // before the change is stored as 25.4, and Y keeps its 0.25.
    if (c.metric) rig.screen.Keys(Script(Repeat(keys::kTab, 3), keys::kRight));
    rig.screen.Alt('U');
    rig.screen.Look();
    rig.screen.Keys({keys::kEsc});
    rig.op.AnswerButton(kNo);
    OpenDialog(rig, c.kind);

    const OffsetEntry& entry = EntryOf(rig, c.kind, 1);
    EXPECT_EQ(entry.Description, "probe");
    EXPECT_DOUBLE_EQ(entry.Offset[0], std::stod(c.typed));
    EXPECT_DOUBLE_EQ(entry.Offset[1], 0.25);
    EXPECT_EQ(entry.ImperialMeasure, !c.metric);
    EXPECT_NEAR(rig.machine.state.ProgramPosition[0], 2.0 + c.native, 1e-12);
    EXPECT_GE(rig.status.refreshes, 1);
    // Like measuring, Update moves on to the next entry, so a second Update would store into entry
    // 2.
    EXPECT_EQ(OffsetRig::NumberRow(rig.screen.LastLook()).find(c.kind == OffsetKind::Tools ? "Tool: 2 " : "Fixture: 2 "), 0u);
  }
}

TEST(OffsetWindow, ClrOffsErasesTheTableAfterItsConfirmation) {
  for (const int answer : {kYes, kNo}) {
    SCOPED_TRACE(answer == kYes ? "yes" : "no");
    OffsetRig rig;
    rig.machine.tools.Entry(1).Offset[0] = 0.5;
    rig.machine.tools.Entry(1).Description = "drill";
    rig.op.AnswerButton(answer);
    // Used only after Yes; after No the second box does not appear and this answer is left over.
    rig.op.AnswerButton(0);  // " Done "
    rig.screen.Alt('O');
    rig.screen.Look();
    rig.screen.Keys({keys::kEsc});
    rig.dialogs.ManageTooling();

    const bool erased = answer == kYes;
    EXPECT_EQ(rig.machine.tools.Entry(1).Description.empty(), erased);
    EXPECT_EQ(OffsetRig::NumberRow(rig.screen.LastLook()).find("drill") == std::string::npos, erased);
    const auto questions = rig.Questions();
    // Erasing raises no save question on closing: after Yes the two boxes are the confirmation and
    // the Done message.
    ASSERT_EQ(questions.size(), erased ? 2u : 1u);
    EXPECT_EQ(questions[0].title, " Confirm? ");
    EXPECT_EQ(questions[0].text, "Erase current tool offsets?");
    if (erased) {
      EXPECT_EQ(questions[1].title, " Done ");
      EXPECT_EQ(questions[1].text, "All tools set to zero...");
    }
  }
}

TEST(OffsetWindow, ClosingAfterAStoreAsksWhetherToSave) {
  struct Case {
    const char* name;
    OffsetKind kind;
    bool store;     // Update before closing
    KeyCode close;  // Alt+D or Esc
    int answer;
    // Compared exactly, including the blanks around the title in the Esc case.
    std::string title, text;  // empty: no question
    bool saved;
  };
  const KeyCode done = 0x2000;  // Alt+D
  const Case cases[] = {
      {"tools, Done, no", OffsetKind::Tools, true, done, kNo, "Save Offsets?",
       "Tooling Offsets were modified | Update Tooling File?", false},
      {"fixtures, Esc, no", OffsetKind::Fixtures, true, keys::kEsc, kNo, " Save Offsets? ",
       "Fixture Offsets were modified | Update Tooling File?", false},
      {"tools, Done, yes: saved", OffsetKind::Tools, true, done, kYes, "Save Offsets?",
       "Tooling Offsets were modified | Update Tooling File?", true},
      {"nothing stored, no question", OffsetKind::Tools, false, done, kYes, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffsetRig rig;
    // Typing alone stores nothing, which the last case relies on: without Update the text is
    // dropped and no question comes.
    rig.screen.Keys(Script(keys::kTab, "bore"));
    if (c.store) rig.screen.Alt('U');
    rig.screen.Keys({c.close});
    rig.op.AnswerButton(c.answer);
    // Yes leads on to a file name box; the backspaces remove the name offered there before the new
    // one is typed.
    if (c.saved) rig.screen.Keys(Script(Repeat(keys::kBackspace, 8), "shop.tl", keys::kEnter));
    OpenDialog(rig, c.kind);

    const auto questions = rig.Questions();
    if (c.title.empty()) {
      EXPECT_TRUE(questions.empty());
    } else {
      ASSERT_EQ(questions.size(), 1u);
      EXPECT_EQ(questions[0].title, c.title);
      EXPECT_EQ(questions[0].text, c.text);
    }
    // Looked up in the rig's own directory, and checked for No as well, where no file may appear.
    EXPECT_EQ(std::filesystem::exists(rig.dir.File("shop.tl")), c.saved);
    if (c.saved) {
      EXPECT_NE(rig.dir.Read("shop.tl").find("Description=bore"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace moltrane
