// The editor's editing keys and its clipboard, read back from the text and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_rig.h"

namespace moltrane {
namespace {

using testing::Ctrl;
using testing::CtrlLetter;
using testing::EditorRig;
using testing::Key;
using testing::Shift;

struct EditCase {
  const char* name;
  std::string content;
  // Lines and columns count from 1, and the column after the last character is a valid place: in
  // "G0 X1" the line end is column 6.
  int line, column;             // where the cursor starts
  std::vector<KeyEvent> keys;   // pressed first
  std::string typed;            // then typed
  std::string expected;
  int expected_line, expected_column;
  // Rows that only move, copy or do nothing set this to false, which also proves that such keys
  // leave the flag alone.
  bool modified = true;
};

// Each row gets a new window, so overwrite mode or a mark cannot leak into the next. The cursor is
// set after the content because its place refers to that text, and the keys come before the typing
// so that a row can switch a mode or mark text first.
void RunCases(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    rig.editor.SetContent(c.content);
    rig.editor.SetCursor(c.line, c.column);
    rig.Press(c.keys);
    rig.Type(c.typed);
    EXPECT_EQ(rig.editor.Content(), c.expected);
    EXPECT_EQ(rig.editor.CursorLine(), c.expected_line);
    EXPECT_EQ(rig.editor.CursorColumn(), c.expected_column);
    EXPECT_EQ(rig.editor.Modified(), c.modified);
  }
}

// Line ends are edited as one unit and are never overwritten: typing over at the end of "G0" gives
// "G01" with its line end kept. Enter leaves the text right of the cursor as it is, so "G0 X1"
// split at column 3 gives a second line that starts with the blank. Keys with nothing to delete
// must not set the modified flag.
TEST(EditorEditing, TypingAndDeleting) {
  RunCases({
      {"typing inserts", "G0 X1", 1, 4, {}, "Y2 ", "G0 Y2 X1", 1, 7},
      {"Ins overwrites", "G0 X1", 1, 4, {Key(keys::kIns)}, "Y", "G0 Y1", 1, 5},
      {"overwriting at the line end appends", "G0\n", 1, 3, {Key(keys::kIns)}, "1", "G01\n", 1, 4},
      {"Ins twice inserts again", "G0 X1", 1, 4, {Key(keys::kIns), Key(keys::kIns)}, "Y", "G0 YX1", 1, 5},
      {"Enter splits", "G0 X1\nM30\n", 1, 3, {Key(keys::kEnter)}, "", "G0\n X1\nM30\n", 2, 1},
      {"Enter at the end of a last line without its end", "M30", 1, 4, {Key(keys::kEnter)}, "M2", "M30\nM2", 2, 3},
      {"Backspace deletes left", "G01", 1, 3, {Key(keys::kBackspace)}, "", "G1", 1, 2},
      {"Backspace at column 1 joins", "G0\nX1\n", 2, 1, {Key(keys::kBackspace)}, "", "G0X1\n", 1, 3},
      {"Backspace at the start does nothing", "G0", 1, 1, {Key(keys::kBackspace)}, "", "G0", 1, 1, false},
      {"Del deletes right", "G01", 1, 2, {Key(keys::kDel)}, "", "G1", 1, 2},
      {"Del at a line end joins", "G0\nX1\n", 1, 3, {Key(keys::kDel)}, "", "G0X1\n", 1, 3},
      {"Del at the end does nothing", "G0\n", 1, 3, {Key(keys::kDel)}, "", "G0\n", 1, 3, false},
  });
}

TEST(EditorEditing, CursorMovements) {
  std::string forty;
  for (int n = 1; n <= 40; ++n) forty += "N" + std::to_string(n) + "\n";
  RunCases({
      {"End", "  G0 X1", 1, 4, {Key(keys::kEnd)}, "Y", "  G0 X1Y", 1, 9},
      {"Home", "  G0 X1", 1, 4, {Key(keys::kHome)}, "N", "N  G0 X1", 1, 2},
      {"Right past a line end goes on to the next", "ab\ncd", 1, 2, {Key(keys::kRight), Key(keys::kRight)}, "x", "ab\nxcd", 2, 2},
      {"Left at column 1 goes to the line above's end", "ab\ncd", 2, 1, {Key(keys::kLeft)}, "x", "abx\ncd", 1, 4},
      {"Down through a short line keeps the column", "abcdef\nab\nabcdef", 1, 6, {Key(keys::kDown), Key(keys::kDown)}, "", "abcdef\nab\nabcdef", 3, 6, false},
      {"Down onto a short line stops at its end", "abcdef\nab\n", 1, 6, {Key(keys::kDown)}, "", "abcdef\nab\n", 2, 3, false},
      {"Up on line 1 stays", "ab\ncd", 1, 2, {Key(keys::kUp)}, "", "ab\ncd", 1, 2, false},
      {"Ctrl+End", "a\nb\nc", 2, 1, {Ctrl(keys::kEnd)}, "", "a\nb\nc", 3, 2, false},
      {"Ctrl+Home", "a\nb\nc", 2, 1, {Ctrl(keys::kHome)}, "", "a\nb\nc", 1, 1, false},
      {"word right", "G01 X-10.5  Y3", 1, 1, {Ctrl(keys::kRight)}, "", "G01 X-10.5  Y3", 1, 5, false},
      {"word right over blanks", "G01 X-10.5  Y3", 1, 5, {Ctrl(keys::kRight)}, "", "G01 X-10.5  Y3", 1, 13, false},
      {"word right at a line end", "G01\nX1", 1, 4, {Ctrl(keys::kRight)}, "", "G01\nX1", 2, 1, false},
      {"word left", "G01 X-10.5  Y3", 1, 15, {Ctrl(keys::kLeft), Ctrl(keys::kLeft)}, "", "G01 X-10.5  Y3", 1, 5, false},
      {"word left inside a word", "G01 X-10.5", 1, 8, {Ctrl(keys::kLeft)}, "", "G01 X-10.5", 1, 5, false},
      {"word left at column 1", "G01\nX1", 2, 1, {Ctrl(keys::kLeft)}, "", "G01\nX1", 1, 4, false},
      {"PgDn moves a window of rows", forty, 1, 1, {Key(keys::kPgDn)}, "", forty, 18, 1, false},
      {"PgDn near the end stops on the last line", forty, 30, 1, {Key(keys::kPgDn)}, "", forty, 40, 1, false},
      {"PgUp", forty, 30, 2, {Key(keys::kPgUp)}, "", forty, 13, 2, false},
      {"PgUp near the top stops on line 1", forty, 5, 1, {Key(keys::kPgUp)}, "", forty, 1, 1, false},
  });
}

TEST(EditorEditing, MarkingAndTheClipboard) {
  // These arrive as bare control characters, while the Ins and Del rows use the older key pairs
  // for the same three actions.
  const KeyEvent copy = CtrlLetter('C'), cut = CtrlLetter('X'), paste = CtrlLetter('V');
  RunCases({
      {"copy and paste", "G01 X1", 1, 1,
       {Shift(keys::kRight), Shift(keys::kRight), Shift(keys::kRight), copy, Key(keys::kEnd), paste}, "",
       "G01 X1G01", 1, 10},
      {"copy leaves the text", "G01 X1", 1, 1, {Shift(keys::kEnd), copy}, "", "G01 X1", 1, 7, false},
      {"Shift+Del cuts", "G01 X1\n", 1, 1, {Shift(keys::kEnd), Shift(keys::kDel)}, "", "\n", 1, 1},
      {"cut across lines, marked upwards", "A1\nB2\nC3\n", 2, 2, {Shift(keys::kUp), cut, Key(keys::kEnd), paste}, "",
       "A21\nB\nC3\n", 2, 2},
      {"Ctrl+Ins copies, Shift+Ins pastes", "AB", 1, 1,
       {Shift(keys::kRight), Ctrl(keys::kIns), Key(keys::kEnd), Shift(keys::kIns), Shift(keys::kIns)}, "", "ABAA", 1, 5},
      {"paste replaces the mark", "XY", 1, 1,
       {Shift(keys::kRight), copy, Key(keys::kRight), Shift(keys::kLeft), paste}, "", "XX", 1, 3},
      {"lines pasted into a CR LF text end in CR LF", "A\r\nB\r\n", 1, 1,
       {Shift(keys::kDown), copy, Ctrl(keys::kEnd), paste}, "", "A\r\nBA\r\n\r\n", 3, 1},
      {"typing replaces the mark", "G01 X1", 1, 1, {Shift(keys::kRight), Shift(keys::kRight), Shift(keys::kRight)}, "G0",
       "G0 X1", 1, 3},
      {"Backspace deletes the mark", "G01 X1", 1, 7, {Shift(keys::kHome), Key(keys::kBackspace)}, "", "", 1, 1},
      {"Enter replaces the mark", "G01 X1", 1, 4, {Shift(keys::kRight), Key(keys::kEnter)}, "", "G01\nX1", 2, 1},
      {"marking by words", "A B\nC D\n", 1, 1, {Key(keys::kRight, modifier::kCtrl | modifier::kShift), cut}, "", "B\nC D\n", 1, 1},
      {"a plain movement drops the mark", "G01 X1", 1, 1, {Shift(keys::kRight), Key(keys::kRight), cut, paste}, "",
       "G01 X1", 1, 3, false},
      {"copy without a mark keeps the clipboard empty", "G01", 1, 1, {copy, paste}, "", "G01", 1, 1, false},
  });
}

TEST(EditorEditing, WindowsShareAClipboard) {
  // Declared before the two windows that use it, so it is destroyed after them.
  Clipboard clipboard;
  EditorRig from, to;
  from.editor.UseClipboard(clipboard);
  to.editor.UseClipboard(clipboard);
  from.editor.SetContent("G90 G21\n");
  // Shift+End marks up to the line end but not the line end itself, so the paste below gives one
  // line without a break.
  from.Press({Shift(keys::kEnd), CtrlLetter('C')});
  to.Press({CtrlLetter('V')});
  // The second window was given no content of its own, so the text found here can only have come
  // through the shared clipboard.
  EXPECT_EQ(to.editor.Content(), "G90 G21");
}

}  // namespace
}  // namespace moltrane
