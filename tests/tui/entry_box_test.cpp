// Entry boxes: a value outside the range is refused and the box stays with it; the editing keys;
// the kinds and their characters; the drawing of the field.
#include "tui/entry_box.h"

#include <gtest/gtest.h>

#include "widget_fixture.h"

namespace moltrane {
namespace {

// The limit of four characters is just enough for the top of the range, 1000. A four-digit value
// such as 1001 can therefore still be typed, and it is the range check on Enter that turns it
// away, not the length.
EntryBoxText Override() { return {"Change Override", "Feed Override (%)?", EntryValue::LongInteger, 4, 10, 1000}; }

// Hands the keys straight to the dialog, without the loop or the terminal's script. The outcome of
// each key is dropped, so a key whose outcome matters, such as Enter, needs its own call of
// Handle.
void Press(EntryDialog& dialog, std::initializer_list<KeyCode> typed) {
  for (KeyCode key : typed) dialog.Handle(Event::Of(KeyEvent{key, 0}));
}

TEST(EntryBox, AValueOutsideTheRangeIsRefusedAndTheBoxStaysWithIt) {
  WidgetRig rig;
  EntryDialog dialog(rig.loop, rig.palette, Override(), "100");
  dialog.Draw();
  // The initial 100 is still selected here, so the 5 takes its place instead of making 1005. A
  // single 5 lies below the minimum of 10.
  Press(dialog, {'5'});
  EXPECT_EQ(dialog.Handle(Event::Of(KeyEvent{keys::kEnter, 0})), EntryDialog::Outcome::Open);
  EXPECT_TRUE(dialog.Refused());
  EXPECT_EQ(dialog.Value(), "5");
  EXPECT_EQ(rig.terminal.bells, 1);
  const int row = dialog.FieldRow();
  EXPECT_EQ(rig.screen.At(dialog.FieldColumn(), row).code, '5');
  // Typing has ended the selection: the cell now has the plain field colour, not the selected one
  // the untouched initial value is drawn in.
  EXPECT_EQ(rig.screen.At(dialog.FieldColumn(), row).attribute, rig.Attr(Role::Field));
  // ColumnOf gives 0 when the text is not on the row, so the hint must be found before its column
  // is used to read a cell. The hint stands on the row right below the field.
  const int hint = rig.ColumnOf(row + 1, "Range: 10 to 1000");
  ASSERT_GT(hint, 0);
  EXPECT_EQ(rig.screen.At(hint, row + 1).attribute, rig.Attr(Role::BoxHighlight));
  // Corrected, it goes; the line naming the range goes with the next key.
  Press(dialog, {'0'});
  EXPECT_EQ(rig.ColumnOf(row + 1, "Range"), 0);
  EXPECT_EQ(dialog.Handle(Event::Of(KeyEvent{keys::kEnter, 0})), EntryDialog::Outcome::Accepted);
  EXPECT_EQ(dialog.Value(), "50");
}

// Twenty nines (past the largest long), Enter, then all but two taken away again.
std::vector<KeyCode> TooBigThenCut() {
  // Twenty digits are too many for a 64-bit long, whose largest value has nineteen. Home is needed
  // before the deleting because Del takes the character at the cursor, and after typing the cursor
  // is past the last one. 20 - 18 leaves 99, which the second Enter accepts.
  std::vector<KeyCode> typed(20, '9');
  typed.push_back(keys::kEnter);
  typed.push_back(keys::kHome);
  typed.insert(typed.end(), 18, keys::kDel);
  typed.push_back(keys::kEnter);
  return typed;
}

// One scripted run of a box. The keys have to end with one that closes the box, since Run goes on
// reading until then, and bells counts refused characters and refused Enters alike.
struct EntryCase {
  const char* name;
  EntryBoxText box;
  std::string initial;
  std::vector<KeyCode> keys;
  bool accepted;
  std::string value;  // what the caller gets (its own initial value when cancelled)
  int bells;
};

TEST(EntryBox, EditingKeysKindsAndRanges) {
  // Each of these boxes isolates one rule. The text box and the whole-number box have 0 to 0,
  // which sets no limits, and the whole-number box takes 22 characters so that the twenty nines
  // fit and are refused for their size, not their length.
  const EntryBoxText text{" Variable 100 ", "Value : ", EntryValue::Text, 5, 0, 0};
  const EntryBoxText real{" Scale ", "Scale?", EntryValue::Real, 10, 0.5, 2.5};
  const EntryBoxText whole{" Any ", "Number?", EntryValue::LongInteger, 22, 0, 0};
  const KeyCode enter = keys::kEnter, bs = keys::kBackspace;
  const std::vector<EntryCase> cases = {
      {"the first key typed replaces the initial value", Override(), "100", {'2', '5', '0', enter}, true, "250", 0},
      {"5 is refused in 10 to 1000, then corrected",
       Override(),
       "100",
       {'5', enter, bs, '1', '5', enter},
       true,
       "15",
       1},
      {"the ends of the range are inside it", Override(), "100", {'1', '0', enter}, true, "10", 0},
      {"one past the top is refused", Override(), "100", {'1', '0', '0', '1', enter, bs, enter}, true, "100", 1},
      {"End keeps the initial value to add to it", Override(), "100", {keys::kEnd, '0', enter}, true, "1000", 0},
      {"Home and Del", Override(), "100", {keys::kHome, keys::kDel, '2', enter}, true, "200", 0},
      {"Left and Backspace", Override(), "100", {keys::kLeft, bs, enter}, true, "10", 0},
      {"Backspace on the selection clears it", Override(), "100", {bs, '7', '0', enter}, true, "70", 0},
      {"Right stops at the end",
       Override(),
       "15",
       {keys::kRight, keys::kRight, keys::kRight, '0', enter},
       true,
       "150",
       0},
      {"an empty number is refused", Override(), "100", {keys::kDel, enter, '2', '0', enter}, true, "20", 1},
      {"Esc cancels and the value stays", Override(), "100", {'7', '7', keys::kEsc}, false, "100", 0},
      {"letters are not typed into a whole number", Override(), "100", {'1', 'a', '2', enter}, true, "12", 1},
      {"the maximum length holds", Override(), "", {'1', '0', '0', '0', '0', enter}, true, "1000", 1},
      {"a sign alone is no number", whole, "", {'-', enter, '4', enter}, true, "-4", 1},
      {"0 to 0 is no range", whole, "7", {'-', '9', '9', enter}, true, "-99", 0},
      {"a whole number too big for a long is refused", whole, "", TooBigThenCut(), true, "99", 1},
      {"a real inside its range", real, "1", {'1', '.', '2', '5', enter}, true, "1.25", 0},
      {"a real outside its range", real, "1", {'3', enter, bs, '0', '.', '5', enter}, true, "0.5", 1},
      {"a real that does not read is refused", real, "1", {'1', 'e', enter, bs, enter}, true, "1", 1},
      {"text takes any character", text, "old", {'a', ' ', '#', '~', enter}, true, "a #~", 0},
      {"text may be empty", text, "old", {bs, enter}, true, "", 0},
      {"text stops at its length", text, "", {'a', 'b', 'c', 'd', 'e', 'f', enter}, true, "abcde", 1},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    // Copied before the dialog exists, to compare with the screen after Run: closing the box has
    // to put back each cell it covered.
    const TextScreen before = rig.screen;
    for (KeyCode key : c.keys) rig.terminal.PushKey(key);
    // Run writes its answer through this variable. It starts as the initial value, so a cancelled
    // run that wrote the 77 typed so far would show up against the expected 100.
    std::string value = c.initial;
    EntryDialog dialog(rig.loop, rig.palette, c.box, c.initial);
    EXPECT_EQ(dialog.Run(value), c.accepted);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(rig.terminal.bells, c.bells);
    // Keys left over would mean the box closed too early, for instance by accepting the 5 at the
    // first Enter of a script that goes on to correct it.
    EXPECT_TRUE(rig.terminal.ScriptDone());
    EXPECT_EQ(FirstDifference(rig.screen, before), "");
    EXPECT_FALSE(rig.screen.CursorShown());
  }
}

// The box is of the text kind, which takes any plain character, so it can only be the modifier
// that keeps x and y out.
TEST(EntryBox, CtrlAndAltKeysTypeNothing) {
  WidgetRig rig;
  EntryDialog dialog(rig.loop, rig.palette, {"T", "P", EntryValue::Text, 10, 0, 0}, "");
  dialog.Handle(Event::Of(KeyEvent{'x', modifier::kCtrl}));
  dialog.Handle(Event::Of(KeyEvent{'y', modifier::kAlt}));
  EXPECT_EQ(dialog.Value(), "");
}

TEST(EntryBox, DrawsTitlePromptSelectedValueAndCursor) {
  WidgetRig rig;
  EntryDialog dialog(rig.loop, rig.palette,
                     {" Automated Production ", "Cycles to run?", EntryValue::LongInteger, 5, 1, 99999}, "1");
  dialog.Draw();
  const Rect b = dialog.Bounds();
  // Columns count from 1, so left - 1 is the free space on one side and kScreenColumns - right
  // that on the other. They may differ by one, because an odd remainder cannot be halved.
  EXPECT_LE(std::abs((b.left - 1) - (kScreenColumns - b.right)), 1);
  EXPECT_GT(rig.ColumnOf(b.top, " Automated Production "), b.left);
  const int row = dialog.FieldRow();
  const int prompt = rig.ColumnOf(row, "Cycles to run?");
  ASSERT_GT(prompt, b.left);
  EXPECT_EQ(rig.screen.At(prompt, row).attribute, rig.Attr(Role::FieldLabel));
  // The prompt has 14 characters and one blank follows it, which puts the field 15 columns on. The
  // field is one cell wider than the 5 characters allowed, so the cursor has a place after a full
  // value.
  EXPECT_EQ(dialog.FieldColumn(), prompt + 15);
  EXPECT_EQ(dialog.FieldWidth(), 6);
  EXPECT_EQ(rig.screen.At(dialog.FieldColumn(), row).code, '1');
  EXPECT_EQ(rig.screen.At(dialog.FieldColumn(), row).attribute, rig.Attr(Role::WindowSelected));
  // The selection covers just the value's one character; the empty rest of the field keeps the
  // normal colour.
  EXPECT_EQ(rig.screen.At(dialog.FieldColumn() + 1, row).attribute, rig.Attr(Role::Field));
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_EQ(rig.screen.CursorColumn(), dialog.FieldColumn() + 1);
  EXPECT_EQ(rig.screen.CursorRow(), row);
}

TEST(EntryBox, ALongValueScrollsInsideANarrowField) {
  WidgetRig rig;
  const std::string prompt(60, 'p');
  EntryDialog dialog(rig.loop, rig.palette, {"T", prompt, EntryValue::Text, 40, 0, 0}, "");
  dialog.Draw();
  const int width = dialog.FieldWidth();
  // The field has to be narrower than the twenty letters typed below, or nothing would scroll. It
  // also keeps the start position given to substr within the string.
  ASSERT_LT(width, 20);
  EXPECT_LE(dialog.Bounds().right, kScreenColumns);
  // Types A to T. The last cell of the field is kept for the cursor, so width - 1 letters stay in
  // view: with a width of 10 these would be the last nine, L to T, taken from index 20 - 9 = 11.
  for (char c = 'A'; c < 'A' + 20; ++c) dialog.Handle(Event::Of(KeyEvent{static_cast<KeyCode>(c), 0}));
  EXPECT_EQ(rig.screen.CursorColumn(), dialog.FieldColumn() + width - 1);
  EXPECT_LT(rig.screen.CursorColumn(), dialog.Bounds().right);
  // The last characters typed are the ones in view, and the frame is whole.
  EXPECT_EQ(rig.screen.TextAt(dialog.FieldColumn(), dialog.FieldRow(), width - 1),
            std::string("ABCDEFGHIJKLMNOPQRST").substr(20 - (width - 1)));
  EXPECT_EQ(rig.screen.At(dialog.Bounds().right, dialog.FieldRow()).code, 186);
  // Home has to bring the view back along with the cursor, so that the first letters show again.
  dialog.Handle(Event::Of(KeyEvent{keys::kHome, 0}));
  EXPECT_EQ(rig.screen.TextAt(dialog.FieldColumn(), dialog.FieldRow(), 3), "ABC");
}

}  // namespace
}  // namespace moltrane
