// Message boxes: the drawing (title, lines, highlighted text, buttons, centring), every way of
// answering, Esc apart from the buttons, and the screen put back afterwards.
#include "tui/message_box.h"

#include <gtest/gtest.h>

#include <functional>

#include "tui/hot_keys.h"
#include "widget_fixture.h"

namespace moltrane {
namespace {

// Builds message boxes over an in-memory screen and checks both sides of them: the cells that
// Draw() leaves, and the answer that Run() returns for events queued beforehand. The drawing tests
// measure from Bounds(), so they hold wherever the box is centred. The answer table makes a new
// rig and box for each case, and its scripts must queue their events before Run() starts. The
// three-button box built here serves both, so a change to its labels or their order also changes
// the expected columns, hot keys and button indexes.
MessageBoxText ConfirmBox() {
  MessageBoxText box;
  box.title = "Confirm";
  box.text = "Ready to Execute A.NC|Use ~Start~ to run from the beginning|~Resume~ runs from the current position";
  box.buttons = {" ~S~tart ", " ~R~esume ", " Cancel "};
  return box;
}

TEST(MessageBox, DrawsTitleLinesHighlightAndButtonsCentred) {
  WidgetRig rig;
  const MessageBox box(rig.loop, rig.palette, ConfirmBox());
  box.Draw();
  const Rect b = box.Bounds();
  // Centred: the blanks left and right (above and below) differ by one at most.
  EXPECT_LE(std::abs((b.left - 1) - (kScreenColumns - b.right)), 1);
  EXPECT_LE(std::abs((b.top - 1) - (kScreenRows - b.bottom)), 1);
  EXPECT_EQ(b.Height(), 3 + 5);  // three lines, the frame, two blank rows and the buttons
  // Sized from the text: the longest line with two blanks each side.
  EXPECT_EQ(b.Width(), static_cast<int>(std::string("Resume runs from the current position").size()) + 4 + 2);
  EXPECT_EQ(rig.screen.At(b.left, b.top).code, 201);
  // The search leaves out the two corners. With a width of 43 there are 41 columns between them,
  // and the seven letters of the title start after (41 - 7) / 2 = 17.
  EXPECT_EQ(rig.screen.TextAt(b.left + 1, b.top, b.Width() - 2).find("Confirm"), (b.Width() - 2 - 7) / 2);
  EXPECT_EQ(rig.screen.TextAt(b.left + 3, b.top + 2, 21), "Ready to Execute A.NC");
  // The tildes take up no columns: the line is 35 characters without them, and the last three of
  // the 38 read are blanks.
  EXPECT_EQ(rig.screen.TextAt(b.left + 3, b.top + 3, 38), "Use Start to run from the beginning   ");
  EXPECT_EQ(rig.screen.At(b.left + 3, b.top + 3).attribute, rig.Attr(Role::BoxText));
  // "Use " fills left + 3 to left + 6, so the marked word covers left + 7 to left + 11 and the
  // normal colour must be back at left + 12.
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(rig.screen.At(b.left + 7 + c, b.top + 3).attribute, rig.Attr(Role::BoxHighlight));
  EXPECT_EQ(rig.screen.At(b.left + 12, b.top + 3).attribute, rig.Attr(Role::BoxText));
  EXPECT_EQ(rig.screen.At(b.left + 3, b.top + 4).attribute, rig.Attr(Role::BoxHighlight));

  const int row = b.bottom - 1;
  const int start = rig.ColumnOf(row, " Start ");
  const int resume = rig.ColumnOf(row, " Resume ");
  const int cancel = rig.ColumnOf(row, " Cancel ");
  ASSERT_GT(start, 0);
  // Each step is the label's own width plus a gap of two: " Start " is 7 columns and " Resume " is
  // 8.
  EXPECT_EQ(resume, start + 7 + 2);
  EXPECT_EQ(cancel, resume + 8 + 2);
  // The buttons in the middle of the box.
  EXPECT_LE(std::abs((start - b.left - 1) - (b.right - 1 - (cancel + 7))), 1);
  // The first button has the focus, so its marked letter has a colour of its own, different from
  // the letter of a button without the focus.
  EXPECT_EQ(rig.screen.At(start, row).attribute, rig.Attr(Role::ButtonFocused));
  EXPECT_EQ(rig.screen.At(start + 1, row).attribute, rig.Attr(Role::ButtonFocusedLetter));
  EXPECT_EQ(rig.screen.At(resume + 1, row).attribute, rig.Attr(Role::ButtonLetter));
  EXPECT_EQ(rig.screen.At(resume + 2, row).attribute, rig.Attr(Role::Button));
  // Cancel has no tildes in its label, so its first letter keeps the plain button colour.
  EXPECT_EQ(rig.screen.At(cancel + 1, row).attribute, rig.Attr(Role::Button));
}

TEST(MessageBox, ALineTooLongForTheScreenIsCutInsideTheFrame) {
  WidgetRig rig;
  MessageBoxText text;
  text.title = " Problem ";
  text.text = std::string(100, 'x') + "|~" + std::string(90, 'y') + "~";
  text.buttons = {"   ~O~K   "};
  const MessageBox box(rig.loop, rig.palette, text);
  box.Draw();
  const Rect b = box.Bounds();
  // The 100-character line would ask for 106 columns, so the width stops at that of the screen.
  EXPECT_EQ(b.Width(), kScreenColumns);
  EXPECT_EQ(rig.screen.At(b.right, b.top + 2).code, 186);
  EXPECT_EQ(rig.screen.At(b.right, b.top + 3).code, 186);
  EXPECT_EQ(rig.screen.At(b.right - 1, b.top + 2).code, ' ');
  // The closing tilde lies beyond the cut, yet the highlight must reach the last columns of text
  // that remain.
  EXPECT_EQ(rig.screen.At(b.right - 3, b.top + 3).attribute, rig.Attr(Role::BoxHighlight));
}

// One row of the answer table. `setup` changes the text before the box is built from it; `script`
// runs after that, because the place to click is known only once the box has its bounds.
struct AnswerCase {
  const char* name;
  std::function<void(MessageBoxText&)> setup;
  std::function<void(MemoryTerminal&, const MessageBox&, WidgetRig&)> script;
  int answer;
};

// Pushes the press of a click on the button whose label text is `label`.
void ClickButton(MemoryTerminal& terminal, const MessageBox& box, WidgetRig& rig, const std::string& label) {
  // ColumnOf looks for the label on the screen, so the box has to be drawn first. The column found
  // is that of the label's leading blank, and one more is its first letter.
  box.Draw();
  const int row = box.Bounds().bottom - 1;
  terminal.PushEvent(Event::Of(MouseEvent{MouseButton::Left, true, rig.ColumnOf(row, label) + 1, row}));
}

TEST(MessageBox, AnswersByLetterAltClickEnterExtraKeysAndEsc) {
  const auto none = [](MessageBoxText&) {};
  const auto no_escape = [](MessageBoxText& t) { t.escape_allowed = false; };
  // Makes a script that only types keys. The list is captured by copy, as the parameter is gone by
  // the time the script runs.
  const auto keys = [](std::vector<KeyEvent> list) {
    return [list](MemoryTerminal& t, const MessageBox&, WidgetRig&) {
      for (const KeyEvent& k : list) t.PushKey(k.key, k.modifiers);
    };
  };
  const KeyEvent enter{keys::kEnter, 0}, esc{keys::kEsc, 0}, tab{keys::kTab, 0};
  const std::vector<AnswerCase> cases = {
      {"the letter, either case", none, keys({{'r', 0}}), 1},
      {"the letter upper case", none, keys({{'S', 0}}), 0},
      {"Alt with the letter as the PC's key word", none, keys({{AltKey('R'), modifier::kAlt}}), 1},
      {"Alt with the letter as a character", none, keys({{'r', modifier::kAlt}}), 1},
      {"Ctrl with the letter is no hot key", none, keys({{0x1312, modifier::kCtrl}, esc}), MessageBox::kEscaped},
      {"Enter on the first focus", none, keys({enter}), 0},
      {"Enter on a focus given", [](MessageBoxText& t) { t.focused = 2; }, keys({enter}), 2},
      {"Tab moves the focus", none, keys({tab, enter}), 1},
      {"Shift+Tab wraps to the last", none, keys({{keys::kTab, modifier::kShift}, enter}), 2},
      {"Shift+Tab as its own key word", none, keys({{0x0F00, 0}, enter}), 2},
      {"Right wraps round", none, keys({{keys::kRight, 0}, {keys::kRight, 0}, {keys::kRight, 0}, enter}), 0},
      {"Left and Up go back", none, keys({{keys::kLeft, 0}, {keys::kUp, 0}, enter}), 1},
      {"Esc apart from every button", none, keys({esc}), MessageBox::kEscaped},
      {"a button without a letter has no hot key", none, keys({{'c', 0}, {'C', modifier::kAlt}, esc}),
       MessageBox::kEscaped},
      {"Esc ignored where it is not allowed", no_escape, keys({esc, {'r', 0}}), 1},
      {"an extra key answers as its button, either case",
       [](MessageBoxText& t) { t.extra_keys = {'X', 'y'}; }, keys({{'Y', 0}}), 1},
      {"an extra key with a scan code must match it",
       [](MessageBoxText& t) { t.extra_keys = {keys::kF2}; }, keys({{keys::kF3, 0}, {keys::kF2, 0}}), 0},
      {"Esc as an extra key answers even where Esc is not allowed",
       [](MessageBoxText& t) { t.escape_allowed = false; t.extra_keys = {'x', keys::kEsc}; }, keys({esc}), 1},
      {"a click on a button",
       none, [](MemoryTerminal& t, const MessageBox& b, WidgetRig& r) { ClickButton(t, b, r, " Cancel "); }, 2},
      {"a click beside the buttons does nothing",
       none,
       [](MemoryTerminal& t, const MessageBox& b, WidgetRig&) {
         // One click between the frame and the first button, one on the text. The Esc behind them
         // ends the run, and its answer shows that neither click chose a button.
         t.PushMouse(b.Bounds().left + 1, b.Bounds().bottom - 1);
         t.PushMouse(b.Bounds().left + 3, b.Bounds().top + 2);
         t.PushKey(keys::kEsc);
       },
       MessageBox::kEscaped},
      {"a release alone chooses nothing",
       none,
       [](MemoryTerminal& t, const MessageBox& b, WidgetRig& r) {
         const int row = b.Bounds().bottom - 1;
         b.Draw();
         t.PushEvent(Event::Of(MouseEvent{MouseButton::Left, false, r.ColumnOf(row, " Cancel ") + 1, row}));
         // Neither the release nor the right button's press on Cancel may choose it or move the
         // focus there: the Enter that follows must still answer 0, not 2.
         t.PushEvent(Event::Of(MouseEvent{MouseButton::Right, true, r.ColumnOf(row, " Cancel ") + 1, row}));
         t.PushKey(keys::kEnter);
       },
       0},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    // Taken before the script runs, because the click scripts draw the box themselves.
    const TextScreen before = rig.screen;
    MessageBoxText text = ConfirmBox();
    c.setup(text);
    MessageBox box(rig.loop, rig.palette, text);
    c.script(rig.terminal, box, rig);
    // Wipes out what a script has drawn. Otherwise Run() would start over a picture of the box,
    // and the comparison at the end could not tell whether the covered cells came back.
    rig.screen = before;
    EXPECT_EQ(box.Run(), c.answer);
    // An event still queued would mean the box answered too early, for example on the first key of
    // a case that expects it to be ignored.
    EXPECT_TRUE(rig.terminal.ScriptDone());
    EXPECT_EQ(FirstDifference(rig.screen, before), "");
  }
}

TEST(MessageBox, ABoxWithoutButtonsClosesOnEnterOrEscEvenWhereEscIsNotAllowed) {
  for (const KeyCode key : {keys::kEnter, keys::kEsc}) {
    WidgetRig rig;
    // No buttons and no extra keys; the `false` forbids Esc.
    MessageBoxText text{" Notice ", "Done.", {}, {}, false, 0};
    MessageBox box(rig.loop, rig.palette, text);
    rig.terminal.PushKey(key);
    // With no button there is no index to return, so Enter gives kEscaped just as Esc does.
    EXPECT_EQ(box.Run(), MessageBox::kEscaped);
  }
}

}  // namespace
}  // namespace moltrane
