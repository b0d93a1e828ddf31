// Forms: each field kind edited from the keyboard and the mouse, values out of range refused on
// leaving, disabled fields skipped, and the buttons that end a form with or without its values.
#include "tui/form.h"

#include <gtest/gtest.h>

#include "tui/choice_fields.h"
#include "tui/form_fields.h"
#include "widget_rig.h"

namespace moltrane {
namespace {

using testing::Repeat;
using testing::Script;
using testing::WidgetRig;

// The numbers Run reports for the pressed button. They start at 1 because a form left with Esc
// reports 0.
constexpr int kOk = 1, kCancel = 2;

// A 50 x 12 form, centred: its frame's corner is at column 16, row 7. The field under test sits
// on form row 2 (screen row 9) with the label "Value:", its value from form column 9 (screen 25);
// a text field "Other:" on row 6 follows it in the focus order, then OK and Cancel.
constexpr int kValueColumn = 25, kValueRow = 9;

// The frame shared by the field tests. The form is given the address of other, so an object of
// this type must stay where it is once Finish has run.
struct TestForm {
  Form form{" Test ", 50, 12};
  std::string other;
  // Call it after adding the field under test. The focus starts on the first field added, so with
  // the order turned round the scripted keys would go to Other.
  void Finish() {
    form.Add<TextField>(FieldPlace(2, 6), "Other:", &other, 20, 20);
    form.AddButton(10, 10, "  ~O~K  ", kOk, ButtonKind::Accept);
    form.AddButton(25, 10, " ~C~ancel ", kCancel, ButtonKind::Cancel);
  }
};

TEST(Form, TextFieldTyping) {
  // One editing script and what it leaves. The stored text and the shown text are checked apart,
  // because a text longer than the field is kept whole while just a part of it is in view.
  struct Case {
    const char* name;
    std::string initial;
    int max_length, width;
    std::vector<KeyCode> keys;
    std::string stored;
    std::string shown;
    // Counted from the field's first cell, not from the start of the text. After abcdefgh in a
    // field of 5 the view starts at e, so the cursor behind the h is at 4. A text of the full
    // permitted length needs no cell for a further character, so in abcde the cursor rests on the
    // e, also at 4.
    int cursor;  // the cursor's column in the field
    int bells;
    std::vector<std::pair<int, int>> clicks;  // screen cells, after the keys
    std::vector<KeyCode> after;
  };
  const Case cases[] = {
      {"typing appends", "abc", 10, 10, Script("de"), "abcde", "abcde     ", 5, 0},
      {"a full field refuses more", "abc", 4, 10, Script("de"), "abcd", "abcd      ", 4, 1},
      {"the window scrolls with the cursor", "", 20, 5, Script("abcdefgh"), "abcdefgh", "efgh ", 4, 0},
      {"Home shows the start again", "", 20, 5, Script("abcdefgh", keys::kHome, "x"), "xabcdefgh", "xabcd", 1, 0},
      {"Backspace and Del", "abcd", 10, 10, Script(keys::kLeft, keys::kLeft, keys::kBackspace, keys::kDel), "ad",
       "ad        ", 1, 0},
      {"Backspace at the start", "ab", 10, 10, Script(keys::kHome, keys::kBackspace), "ab", "ab        ", 0, 0},
      {"End after Home", "ab", 10, 10, Script(keys::kHome, keys::kRight, keys::kEnd, "c"), "abc", "abc       ", 3, 0},
      {"a text that fills the width keeps its start", "abcde", 5, 5, {}, "abcde", "abcde", 4, 0},
      {"a click puts the cursor on the character", "abcde", 10, 10, {}, "abXcde", "abXcde    ", 3, 0,
       {{kValueColumn + 2, kValueRow}}, Script("X")},
      {"a click after the end puts it at the end", "ab", 10, 10, {}, "abX", "abX       ", 3, 0,
       {{kValueColumn + 7, kValueRow}}, Script("X")},
      {"a one-character field takes the typed one in its place", "a", 1, 1, Script("b"), "b", "b", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    TestForm t;
    std::string value = c.initial;
    t.form.Add<TextField>(FieldPlace(2, 2), "Value:", &value, c.max_length, c.width);
    t.Finish();
    // The whole script is queued before Run, which does not return until the form closes. The look
    // comes after all the editing but before Enter, since closing takes the form off the screen.
    rig.Keys(c.keys);
    for (auto [column, row] : c.clicks) rig.Click(column, row);
    rig.Keys(c.after);
    rig.Look();
    rig.Keys({keys::kEnter});
    const FormResult result = t.form.Run(rig.loop, rig.palette);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.button, kOk);
    // The field writes through the pointer it was given, and it does so when the form is accepted,
    // so the value has to be read after Run.
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(rig.LastLook().TextAt(kValueColumn, kValueRow, c.width), c.shown);
    EXPECT_EQ(rig.LastLook().CursorColumn(), kValueColumn + c.cursor);
    EXPECT_EQ(rig.LastLook().At(kValueColumn, kValueRow).attribute, rig.palette[Role::FieldFocused]);
    EXPECT_EQ(rig.terminal.bells, c.bells);
  }
}

TEST(Form, LetterField) {
  // An empty letter is stored as the zero character, and a typed blank counts as empty too. The
  // other letters replace the one already there, so no Backspace is needed first.
  struct Case {
    const char* name;
    char initial;
    bool upper;
    std::vector<KeyCode> keys;
    char stored;
  };
  const Case cases[] = {
      {"a typed letter replaces the one there, upper-cased", 'G', true, Script("x"), 'X'},
      {"case kept when asked", 'G', false, Script("x"), 'x'},
      {"Backspace empties it", 'G', true, Script(keys::kBackspace), '\0'},
      {"a blank empties it", 'G', true, Script(" "), '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    TestForm t;
    char value = c.initial;
    t.form.Add<LetterField>(FieldPlace(2, 2), "Value:", &value, c.upper);
    t.Finish();
    rig.Keys(c.keys);
    rig.Look();
    rig.Keys({keys::kEnter});
    EXPECT_TRUE(t.form.Run(rig.loop, rig.palette).accepted);
    EXPECT_EQ(value, c.stored);
    // The zero character of an empty field must reach the screen as a blank.
    EXPECT_EQ(rig.LastLook().At(kValueColumn, kValueRow).code, c.stored == 0 ? ' ' : c.stored);
  }
}

// The script is followed by Enter and then Esc: Enter closes with the values when the field can
// be left, otherwise the bell rings and Esc closes without them.
TEST(Form, WholeFieldRanges) {
  // One script for a whole-number field. A min and max of 0 set no range; width limits the
  // characters, and its sign counts as one of them.
  struct Case {
    const char* name;
    std::int64_t min, max;
    int width;
    int initial;
    std::vector<KeyCode> keys;
    bool accepted;
    int stored;
    // Refused characters and refused attempts to leave both ring. The 5 in the range 10 to 1000
    // rings twice, once for the script's Tab and once for the Enter added after it; where a 0 is
    // typed after the Tab, the value is 50, and the one bell is all there is.
    int bells;
  };
  // Four Backspaces empty any field up to four wide. For 100 that is one more than needed, and the
  // surplus one rings no bell.
  const auto clear = Repeat(keys::kBackspace, 4);
  // The last case has eleven nines in a field of 12, so the width lets them all in. An int of 32
  // bits ends at 2147483647, so they are refused on Enter even though no range is set, and the
  // variable keeps its 1.
  const Case cases[] = {
      {"a value in the range", 10, 1000, 4, 100, Script(clear, "500"), true, 500, 0},
      {"5 refused in 10 to 1000, on Tab and on Enter", 10, 1000, 4, 100, Script(clear, "5", keys::kTab), false, 100, 2},
      {"the refused field keeps the focus: typing goes on in it", 10, 1000, 4, 100,
       Script(clear, "5", keys::kTab, "0", keys::kTab), true, 50, 1},
      {"above the range", 1, 8, 1, 3, Script(keys::kBackspace, "9"), false, 3, 1},
      {"one digit: the typed one replaces it", 1, 8, 1, 3, Script("5"), true, 5, 0},
      {"one digit: a letter is still refused", 1, 8, 1, 3, Script("x"), true, 3, 1},
      {"0 to 0 is no range: negatives too", 0, 0, 4, 100, Script(clear, "-5"), true, -5, 0},
      {"no sign where the range has no negatives", 10, 1000, 4, 100, Script(keys::kHome, "-"), true, 100, 1},
      {"a sign only in front", -50, 50, 4, 5, Script("-"), true, 5, 1},
      {"letters are refused", 10, 1000, 4, 100, Script("x"), true, 100, 1},
      {"the width limits the digits", 0, 0, 3, 100, Script("4"), true, 100, 1},
      {"an empty field cannot be left", 0, 0, 4, 100, Script(clear, keys::kTab), false, 100, 2},
      {"leading zeros", 10, 1000, 4, 100, Script(clear, "0050"), true, 50, 0},
      {"a value the variable cannot hold", 0, 0, 12, 1, Script(keys::kBackspace, "99999999999"), false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    TestForm t;
    int value = c.initial;
    t.form.Add<WholeField>(FieldPlace(2, 2), "Value:", &value, c.width, c.min, c.max);
    t.Finish();
    rig.Keys(c.keys);
    // If Enter is accepted the form closes and Esc stays unread in the script. If it is refused,
    // Esc is what lets Run return, so a case that fails cannot leave the form waiting.
    rig.Keys({keys::kEnter, keys::kEsc});
    const FormResult result = t.form.Run(rig.loop, rig.palette);
    EXPECT_EQ(result.accepted, c.accepted);
    EXPECT_EQ(result.escaped, !c.accepted);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(rig.terminal.bells, c.bells);
  }
}

TEST(Form, RealFieldRangesAndDecimals) {
  // One script for a real field 8 cells wide. What is shown is rounded to the decimals, while what
  // is stored is not, so the two are given separately.
  struct Case {
    const char* name;
    double min, max;
    int decimals;
    double initial;
    std::vector<KeyCode> keys;  // a look is taken after them
    std::string shown;
    bool accepted;
    double stored;
    int bells;
  };
  // As many Backspaces as the field has cells, so it is empty whatever the number of decimals
  // first shown.
  const auto clear = Repeat(keys::kBackspace, 8);
  // In 1.2.3 the second point is refused with a bell and the 3 still goes in, which leaves 1.23. A
  // lone point can be typed but not left: Tab rings, Enter rings again, and 1.5 stays stored.
  const Case cases[] = {
      {"shown with its decimals", 0.5, 2.5, 3, 1.5, {}, "1.500   ", true, 1.5, 0},
      {"a typed value is shown again with its decimals", 0.5, 2.5, 3, 1.5, Script(clear, ".75", keys::kTab),
       "0.750   ", true, 0.75, 0},
      {"out of the range", 0.5, 2.5, 3, 1.5, Script(clear, "3", keys::kTab), "3       ", false, 1.5, 2},
      {"0 to 0 is no range", 0, 0, 1, 1.5, Script(clear, "-12.5"), "-12.5   ", true, -12.5, 0},
      {"one point only", 0, 0, 2, 1.5, Script(clear, "1.2.3"), "1.23    ", true, 1.23, 1},
      {"a lone point is no number", 0, 0, 2, 1.5, Script(clear, ".", keys::kTab), ".       ", false, 1.5, 2},
      {"more precision than shown comes back untouched", 0, 0, 4, 0.000123456, {}, "0.0001  ", true, 0.000123456, 0},
      {"typed precision beyond the places is kept", 0, 0, 4, 1.0, Script(clear, "0.00051", keys::kTab), "0.0005  ",
       true, 0.00051, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    TestForm t;
    double value = c.initial;
    t.form.Add<RealField>(FieldPlace(2, 2), "Value:", &value, 8, c.decimals, c.min, c.max);
    t.Finish();
    rig.Keys(c.keys);
    rig.Look();
    rig.Keys({keys::kEnter, keys::kEsc});
    const FormResult result = t.form.Run(rig.loop, rig.palette);
    EXPECT_EQ(rig.LastLook().TextAt(kValueColumn, kValueRow, 8), c.shown);
    EXPECT_EQ(result.accepted, c.accepted);
    // Compared exactly, with no tolerance. The untouched 0.000123456 is shown as 0.0001, and
    // storing the number read back from the screen would lose the rest of it.
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(rig.terminal.bells, c.bells);
  }
}

TEST(Form, CycleField) {
  // One script for a field that steps through two choices, stored as their index from 0. With two
  // choices, Left from the first wraps to the last, which is also the next one, so it ends at 1
  // just as Space does.
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<std::pair<int, int>> clicks;  // screen cells
    int stored;
  };
  const Case cases[] = {
      {"Space steps to the next", Script(" "), {}, 1},
      {"and wraps round", Script("  "), {}, 0},
      {"Left steps back", Script(keys::kLeft), {}, 1},
      {"a click on the value steps", {}, {{kValueColumn + 2, kValueRow}}, 1},
      {"a click on the label only focuses", {}, {{19, kValueRow}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    TestForm t;
    int value = 0;
    // The bar separates the choices. Both are padded to seven characters, and the blank at the end
    // is part of the text compared on the screen below.
    t.form.Add<CycleField>(FieldPlace(2, 2), "Value:", &value, ChoiceList("Normal |Invert "));
    t.Finish();
    rig.Keys(c.keys);
    for (auto [column, row] : c.clicks) rig.Click(column, row);
    rig.Look();
    rig.Keys({keys::kEnter});
    EXPECT_TRUE(t.form.Run(rig.loop, rig.palette).accepted);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(rig.LastLook().TextAt(kValueColumn, kValueRow, 7), c.stored == 0 ? "Normal " : "Invert ");
  }
}

TEST(Form, CycleFieldOnAFlag) {
  WidgetRig rig;
  TestForm t;
  // The same field works on a bool: the first choice stands for false and the second for true, so
  // one Space turns the flag on.
  bool angular = false;
  t.form.Add<CycleField>(FieldPlace(2, 2), "Motion:", &angular, std::vector<std::string>{"Linear", "Angular"});
  t.Finish();
  rig.Keys({keys::kSpace, keys::kEnter});
  EXPECT_TRUE(t.form.Run(rig.loop, rig.palette).accepted);
  EXPECT_TRUE(angular);
}

TEST(Form, RadioGroup) {
  // One script for a group of three choices, stored as an index from 0. Three steps to the right
  // come back to 0, and one step to the left from 0 gives 2.
  struct Case {
    const char* name;
    RadioLayout layout;
    std::vector<KeyCode> keys;
    std::vector<std::pair<int, int>> clicks;
    int stored;
  };
  // Vertical: the choices on screen rows 9, 10 and 11, their "(" at column 25. Side by side:
  // "( ) INC  ( ) ABS  ( ) FOL" from column 25.
  const Case cases[] = {
      {"Space chooses the next", RadioLayout::Vertical, Script(" "), {}, 1},
      {"Right wraps round", RadioLayout::Vertical, Script(keys::kRight, keys::kRight, keys::kRight), {}, 0},
      {"Left goes back round", RadioLayout::Vertical, Script(keys::kLeft), {}, 2},
      {"a choice's letter", RadioLayout::Vertical, Script("f"), {}, 2},
      {"a click on a choice", RadioLayout::Vertical, {}, {{28, 10}}, 1},
      {"a click on a choice side by side", RadioLayout::Horizontal, {}, {{kValueColumn + 18, kValueRow}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    TestForm t;
    int value = 0;
    t.form.Add<RadioField>(FieldPlace(2, 2), "Value:", &value, std::vector<std::string>{"~I~NC", "~A~BS", "~F~OL"},
                           c.layout);
    t.Finish();
    rig.Keys(c.keys);
    for (auto [column, row] : c.clicks) rig.Click(column, row);
    rig.Look();
    rig.Keys({keys::kEnter});
    EXPECT_TRUE(t.form.Run(rig.loop, rig.palette).accepted);
    EXPECT_EQ(value, c.stored);
    for (int i = 0; i < 3; ++i) {
      // Side by side, a choice such as ( ) INC takes seven cells and two blanks follow, so the
      // next starts 9 columns on: 25, 34 and 43. In the vertical layout the column stays and the
      // row moves by one.
      const int column = c.layout == RadioLayout::Vertical ? kValueColumn : kValueColumn + 9 * i;
      const int row = c.layout == RadioLayout::Vertical ? kValueRow + i : kValueRow;
      // The mark is in the cell right after the bracket. Looking at all three choices also shows
      // that the old mark was taken away when the choice moved.
      EXPECT_EQ(rig.LastLook().At(column + 1, row).code, i == c.stored ? 7 : ' ') << "choice " << i;
    }
  }
}

TEST(Form, CheckBox) {
  // One script for a check box. A click on its label turns it over as well, unlike the stepping
  // field, where a click on the label just moves the focus.
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<std::pair<int, int>> clicks;
    bool stored;
  };
  const Case cases[] = {
      {"Space turns it over", Script(" "), {}, true},
      {"twice back again", Script("  "), {}, false},
      {"a click on the box", {}, {{kValueColumn + 1, kValueRow}}, true},
      {"a click on the label", {}, {{19, kValueRow}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    TestForm t;
    bool value = false;
    t.form.Add<CheckField>(FieldPlace(2, 2), "Value:", &value);
    t.Finish();
    rig.Keys(c.keys);
    for (auto [column, row] : c.clicks) rig.Click(column, row);
    rig.Look();
    rig.Keys({keys::kEnter});
    EXPECT_TRUE(t.form.Run(rig.loop, rig.palette).accepted);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(rig.LastLook().TextAt(kValueColumn, kValueRow, 3), c.stored ? "[X]" : "[ ]");
  }
}

// Three fields A, B (disabled) and C, then OK and a disabled Cancel.
struct DisabledForm {
  Form form{" Test ", 50, 12};
  std::string a = "a", b = "b";
  bool c = false;
  // The form keeps the addresses of a, b and c, so the object must not be copied or moved once
  // built. Add and AddButton return what they added, which lets B and Cancel be disabled on the
  // spot.
  DisabledForm() {
    form.Add<TextField>(FieldPlace(2, 2), "~A~:", &a, 10, 10);
    form.Add<TextField>(FieldPlace(2, 3), "~B~:", &b, 10, 10).SetEnabled(false);
    form.Add<CheckField>(FieldPlace(2, 4), "~C~:", &c);
    form.AddButton(10, 10, "  ~O~K  ", kOk, ButtonKind::Accept);
    form.AddButton(25, 10, " Cance~l~ ", kCancel, ButtonKind::Cancel).SetEnabled(false);
  }
};

TEST(Form, DisabledFieldsAreSkippedAndDrawnDisabled) {
  // One way of trying to reach a disabled item. The z or the blank at the end of each script shows
  // by where it lands which field had the focus; b must stay as it was throughout.
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<std::pair<int, int>> clicks;
    std::string a, b;
    bool c;
  };
  // B's value is at screen column 21, row 10; the disabled Cancel from column 41 of row 17.
  const Case cases[] = {
      {"Tab skips B", Script(keys::kTab, " "), {}, "a", "b", true},
      {"Shift+Tab skips B back", Script(keys::kTab, static_cast<KeyCode>(0x0F00), "z"), {}, "az", "b", false},
      {"Down and Up skip it too", Script(keys::kDown, keys::kUp, "z"), {}, "az", "b", false},
      {"a click on B does not focus it", Script("z"), {{21, 10}}, "az", "b", false},
      {"a click on the disabled Cancel does nothing", Script("z"), {{44, 17}}, "az", "b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    DisabledForm d;
    // The clicks come before the keys here, unlike in the tests above, so that the z typed
    // afterwards shows where the click left the focus.
    for (auto [column, row] : c.clicks) rig.Click(column, row);
    rig.Keys(c.keys);
    rig.Look();
    rig.Keys({keys::kEnter});
    EXPECT_TRUE(d.form.Run(rig.loop, rig.palette).accepted);
    EXPECT_EQ(d.a, c.a);
    EXPECT_EQ(d.b, c.b);
    EXPECT_EQ(d.c, c.c);
    const TextScreen& look = rig.LastLook();
    EXPECT_EQ(look.At(18, 10).attribute, rig.palette[Role::FieldDisabled]) << "B's label";
    EXPECT_EQ(look.At(21, 10).attribute, rig.palette[Role::FieldDisabled]) << "B's value";
    EXPECT_EQ(look.TextAt(41, 17, 8), " Cancel ");
    // The button starts at column 41 with a blank, so its hot letter, the last l of Cancel, is at
    // 47. Disabled, it loses the highlight a hot letter has on a working button.
    EXPECT_EQ(look.At(47, 17).attribute, rig.palette[Role::ButtonDisabled]) << "even its letter";
  }
}

TEST(Form, HotKeysOfDisabledFieldsAndButtonsDoNothing) {
  WidgetRig rig;
  DisabledForm d;
  // If Alt+B worked, the z would go into b. If Alt+L worked, the form would close as cancelled and
  // not be accepted. The z in a rules out both.
  rig.Alt('b');
  rig.Alt('l');
  rig.Type("z");
  rig.Keys({keys::kEnter});
  EXPECT_TRUE(d.form.Run(rig.loop, rig.palette).accepted);
  EXPECT_EQ(d.a, "az");
  EXPECT_EQ(d.b, "b");
}

// A text field, a check box, OK, Cancel and a Defaults command that only sets the text.
struct ButtonForm {
  Form form{" Test ", 50, 12};
  std::string text = "old";
  bool flag = false;
  // Kept so that the Defaults command can reach the field later. The form owns the field, and the
  // pointer is valid as long as the form is.
  TextField* field;
  ButtonForm() {
    field = &form.Add<TextField>(FieldPlace(2, 2), "~T~ext:", &text, 10, 10);
    form.Add<CheckField>(FieldPlace(2, 4), "~F~lag:", &flag);
    form.AddButton(10, 10, "  ~O~K  ", kOk, ButtonKind::Accept);
    form.AddButton(20, 10, " ~C~ancel ", kCancel, ButtonKind::Cancel);
    // The handler holds this, so the object has to stay in place while the form is in use. It
    // changes the text in the field, not the variable; Stay leaves the form open, and the variable
    // gets def when OK is pressed.
    form.AddButton(32, 10, " ~D~efaults ", 3, ButtonKind::Command, [this](Form&) {
      field->SetText("def");
      return ButtonOutcome::Stay;
    });
  }
};

TEST(Form, ButtonsEndTheFormWithOrWithoutItsValues) {
  // One way of ending the form. The keys go first, then the clicks, then the keys in after; text
  // is what the caller's variable holds at the end, old wherever the form was not accepted.
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<std::pair<int, int>> clicks;  // after the keys
    std::vector<KeyCode> after;
    FormResult result;
    std::string text;
  };
  // The members are escaped, accepted and the button's number. Cancel and Esc both drop the
  // values, but Cancel still reports its number, so a caller can tell them apart.
  const FormResult ok{false, true, kOk}, cancel{false, false, kCancel}, escaped{true, false, 0};
  // The focus order is Text, Flag, OK, Cancel, Defaults. Three Tabs from the text therefore reach
  // Cancel, and Enter there presses it instead of the default OK. One Tab reaches the check box,
  // where a plain o is free to act as the hot key of OK.
  constexpr KeyCode kAltC = 0x2E00, kAltO = 0x1800;  // as the PC's keyboard gives them
  // On screen row 17: OK from column 26, Cancel from 36, Defaults from 48.
  const Case cases[] = {
      {"Enter in a field presses the default button", Script("x", keys::kEnter), {}, {}, ok, "oldx"},
      {"Esc keeps nothing", Script("x", keys::kEsc), {}, {}, escaped, "old"},
      {"Alt+letter presses a button", Script("x", kAltC), {}, {}, cancel, "old"},
      {"Enter on a focused button presses that one", Script("x", keys::kTab, keys::kTab, keys::kTab, keys::kEnter), {},
       {}, cancel, "old"},
      {"a plain letter presses a button while no edit field has focus", Script("x", keys::kTab, "o"), {}, {}, ok,
       "oldx"},
      {"a plain letter in an edit field is typed", Script("o", keys::kEnter), {}, {}, ok, "oldo"},
      {"a command that keeps the form open", Script("x"), {{50, 17}}, Script(kAltO), ok, "def"},
      {"a click on a button presses it", Script("x"), {{37, 17}}, {}, cancel, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    ButtonForm b;
    rig.Keys(c.keys);
    for (auto [column, row] : c.clicks) rig.Click(column, row);
    rig.Keys(c.after);
    const FormResult result = b.form.Run(rig.loop, rig.palette);
    EXPECT_EQ(result.escaped, c.result.escaped);
    EXPECT_EQ(result.accepted, c.result.accepted);
    EXPECT_EQ(result.button, c.result.button);
    EXPECT_EQ(b.text, c.text);
    if (c.clicks.empty()) {
      EXPECT_TRUE(rig.terminal.ScriptDone());  // (a click leaves its release behind)
    }
  }
}

// The field holds 5, outside 10 to 1000, so an attempt to move on or accept would ring and stay.
// Cancel drops the values anyway, so it has to get past that check, whether it comes from the
// mouse or the hot key.
TEST(Form, CancelIsNeverRefusedByTheValueInFocus) {
  for (bool by_click : {false, true}) {
    SCOPED_TRACE(by_click ? "click" : "hot key");
    WidgetRig rig;
    Form form(" Test ", 50, 12);
    int value = 100;
    form.Add<WholeField>(FieldPlace(2, 2), "Value:", &value, 4, 10, 1000);
    form.AddButton(10, 10, "  ~O~K  ", kOk, ButtonKind::Accept);
    form.AddButton(25, 10, " ~C~ancel ", kCancel, ButtonKind::Cancel);
    rig.Keys(Script(Repeat(keys::kBackspace, 3), "5"));
    // Cancel sits at form column 25, which is screen column 41, so the click at 42 falls on its
    // label.
    if (by_click) rig.Click(42, 17);
    else rig.Alt('c');
    const FormResult result = form.Run(rig.loop, rig.palette);
    EXPECT_EQ(result.button, kCancel);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(rig.terminal.bells, 0);
  }
}

TEST(Form, AnAcceptWhoseCheckFailsStaysOpenAndKeepsNothing) {
  WidgetRig rig;
  Form form(" Test ", 50, 12);
  std::string text = "old";
  int checks = 0;
  form.Add<TextField>(FieldPlace(2, 2), "Text:", &text, 10, 10);
  // The check can hold the form open by returning Stay, and text must not be written before it
  // agrees. It would agree the second time, so the count of 1 also shows that the Esc that follows
  // does not run it again.
  form.AddButton(10, 10, "  ~O~K  ", kOk, ButtonKind::Accept, [&](Form&) {
    ++checks;
    return checks == 1 ? ButtonOutcome::Stay : ButtonOutcome::Close;
  });
  rig.Type("x");
  rig.Keys({keys::kEnter});
  rig.Look();
  rig.Keys({keys::kEsc});
  EXPECT_TRUE(form.Run(rig.loop, rig.palette).escaped);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(text, "old");
  // The typed x is still in the field after the failed check, so the operator can go on
  // correcting. The label starts at column 18 and has five characters, then one blank, which puts
  // the value at 24.
  EXPECT_EQ(rig.LastLook().TextAt(24, 9, 4), "oldx") << "still open after the failed check";
}

TEST(Form, AChangeHandlerEnablesAndDisablesFields) {
  WidgetRig rig;
  Form form(" Port Monitor ", 50, 12);
  // Force starts out true and no key turns it off directly, so finding it false at the end is the
  // work of the change handler.
  bool active = true, force = true;
  auto& active_box = form.Add<CheckField>(FieldPlace(2, 2), "Active Mode:", &active);
  auto& force_box = form.Add<CheckField>(FieldPlace(2, 3), "Force full I/O:", &force);
  form.AddButton(10, 10, "  ~O~K  ", kOk, ButtonKind::Accept);
  // The handler has to run as soon as Space changes the box, before the Tab that follows is read,
  // or the focus would stop on Force. It also clears Force, because a disabled box still hands its
  // value over when the form is accepted.
  form.OnChange([&](Form&) {
    force_box.SetEnabled(active_box.Checked());
    if (!active_box.Checked()) force_box.SetChecked(false);
  });
  rig.Keys({keys::kSpace, keys::kTab});  // Active off; Tab skips Force to OK
  rig.Look();
  rig.Keys({keys::kEnter});
  const FormResult result = form.Run(rig.loop, rig.palette);
  EXPECT_TRUE(result.accepted);
  EXPECT_FALSE(active);
  EXPECT_FALSE(force);
  EXPECT_EQ(rig.LastLook().At(18, 10).attribute, rig.palette[Role::FieldDisabled]);
  EXPECT_EQ(rig.LastLook().At(26, 17).attribute, rig.palette[Role::ButtonFocused]) << "OK has the focus";
}

TEST(Form, FrameTitleLabelsAndTheScreenBehind) {
  WidgetRig rig;
  // Puts a text in an unusual colour exactly where the corner of the frame will come, and a
  // visible cursor elsewhere, so that both can be looked for again once the form has closed.
  rig.screen.Write(16, 7, "behind", 0x47);
  rig.screen.ShowCursor(3, 3);
  Form form(" Test ", 50, 12);
  std::string text = "abc";
  form.Add<TextField>(FieldPlace(2, 2), "~N~ame:", &text, 10, 10);
  form.AddText(2, 6, "Changes are ~n~ot effective");
  rig.Look();
  rig.Keys({keys::kEsc});
  form.Run(rig.loop, rig.palette);
  const TextScreen& look = rig.LastLook();
  EXPECT_EQ(look.At(16, 7).code, 201);
  EXPECT_EQ(look.At(16, 7).attribute, rig.palette[Role::BoxFrame]);
  // The opposite corner of the frame: 16 + 50 - 1 = 65 and 7 + 12 - 1 = 18. The title of 6
  // characters is centred in the 50 columns, with 22 to its left, and so begins at 16 + 22 = 38.
  EXPECT_EQ(look.At(65, 18).code, 188);
  EXPECT_EQ(look.TextAt(38, 7, 6), " Test ");
  EXPECT_EQ(look.TextAt(18, 9, 5), "Name:");
  EXPECT_EQ(look.At(18, 9).attribute, rig.palette[Role::BoxHighlight]);
  EXPECT_EQ(look.At(19, 9).attribute, rig.palette[Role::FieldLabel]);
  EXPECT_EQ(look.TextAt(18, 13, 25), "Changes are not effective");
  // Twelve characters stand before the marked n, which gives 18 + 12 = 30. The marks themselves
  // take no room on the screen, here as in the labels.
  EXPECT_EQ(look.At(30, 13).attribute, rig.palette[Role::BoxHighlight]);
  EXPECT_TRUE(look.CursorShown());
  // The value begins at 24, after the label and a blank, and the cursor waits behind its three
  // characters at 27.
  EXPECT_EQ(look.CursorColumn(), 27);
  // Closed: what was behind is back, the cursor too.
  EXPECT_EQ(rig.screen.TextAt(16, 7, 6), "behind");
  EXPECT_EQ(rig.screen.At(16, 7).attribute, 0x47);
  EXPECT_EQ(rig.screen.At(40, 12).code, ' ');
  EXPECT_EQ(rig.screen.CursorColumn(), 3);
  EXPECT_TRUE(rig.screen.CursorShown());
}

TEST(Form, FocusWrapsRoundAndHotLettersFocusFields) {
  WidgetRig rig;
  Form form(" Test ", 50, 12);
  std::string first, second;
  form.Add<TextField>(FieldPlace(2, 2), "~F~irst:", &first, 10, 10);
  form.Add<TextField>(FieldPlace(2, 3), "~S~econd:", &second, 10, 10);
  form.AddButton(10, 10, "  ~O~K  ", kOk, ButtonKind::Accept);
  // Up from the first goes round to OK, Up again to the second; Alt+F back to the first.
  rig.Keys({keys::kUp, keys::kUp});
  rig.Type("2");
  // First is a text field being typed into from Second, so its letter needs Alt; a plain f would
  // be taken as text.
  rig.Alt('f');
  rig.Type("1");
  rig.Keys({keys::kEnter});
  EXPECT_TRUE(form.Run(rig.loop, rig.palette).accepted);
  EXPECT_EQ(first, "1");
  EXPECT_EQ(second, "2");
}

}  // namespace
}  // namespace moltrane
