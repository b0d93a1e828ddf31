// The edit window as a program source: its program start, the counter moving through the text
// to its end, going to a line, and the cursor the operator moved becoming the line that runs.
#include "ui/editor_source.h"

#include <gtest/gtest.h>

#include "edit_window_rig.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::EditWindowRig;
using testing::TempDir;

// Runs an EditorSource against an edit window that holds the text and the cursor, while the
// source's counter says which line runs next. Reset, Advance, GoToLine and TakeCursorLine move
// that counter, and CurrentLine, CurrentText and AtEnd read it back. A file has to be loaded into
// the window before the source has lines to give. The two table tests build a new rig for each
// case, so no counter, flag or text carries over from the case before.
struct EditorSourceTest : ::testing::Test, EditWindowRig {
  TempDir dir;
  // Base classes are constructed before members, so the rig's window and problem already exist
  // when the source is bound to them.
  EditorSource source{window, problem};

  void Open(const std::string& content) {
    dir.Write("S.CNC", content);
    ASSERT_EQ(window.Load(dir.File("S.CNC")), ResultCode::Ok);
  }
};

TEST_F(EditorSourceTest, ResetAppliesTheProgramStartMarkerRule) {
  struct Case {
    const char* name;
    std::string content;
    SourceReset result;
    int line;
  };
  const Case cases[] = {
      {"plain", "G90\nG0 X1\n", SourceReset::Ready, 1},
      {"marker", "{qorvex3.0}\nhead\n{Program Start}\nG0 X1\n", SourceReset::Ready, 4},
      {"marker in upper case between blanks", " {QORVEX3.0} \n{PROGRAM START}\nG0\n", SourceReset::Ready, 3},
      {"the marker elsewhere than line 1 counts for nothing", "G0\n{qorvex3.0}\n", SourceReset::Ready, 1},
      {"no program start", "{qorvex3.0}\nG0 X1\nM30\n", SourceReset::NoProgramStart, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindowRig rig;
    EditorSource s{rig.window, rig.problem};
    dir.Write("S.CNC", c.content);
    // Loading such a text already opens a box, so the Enter that closes it must be queued before
    // Load runs.
    if (c.result != SourceReset::Ready) rig.Keys({keys::kEnter});  // the load's box
    ASSERT_EQ(rig.window.Load(dir.File("S.CNC")), ResultCode::Ok);
    rig.window.SetProgramCounter(2);
    s.jumped_flag = true;
    EXPECT_EQ(s.Reset(), c.result);
    EXPECT_EQ(s.CurrentLine(), c.line);
    EXPECT_FALSE(s.jumped_flag);
    if (c.result == SourceReset::NoProgramStart) {
      EXPECT_EQ(rig.problem.Text(), "Could not find \"{program start}\" phrase.");
    }
  }
  // With no file loaded Reset fails, and the source reads as ended with an empty text.
  EditWindowRig closed;
  EditorSource s{closed.window, closed.problem};
  EXPECT_EQ(s.Reset(), SourceReset::Failed);
  EXPECT_TRUE(s.AtEnd());
  EXPECT_EQ(s.CurrentText(), "");
}

TEST_F(EditorSourceTest, AdvancesToThePastTheLastLineAndReadsTheEditorsText) {
  Open("G90\nG0 X1\nM30\n");
  EXPECT_EQ(source.Name(), dir.File("S.CNC"));
  EXPECT_TRUE(source.Rereadable());
  EXPECT_EQ(source.CurrentText(), "G90");
  source.Advance();
  EXPECT_EQ(source.CurrentLine(), 2);
  EXPECT_EQ(window.Editor()->CursorLine(), 2);
  // The text is the buffer's as it is now, edits included.
  Press({KeyEvent{keys::kEnd, 0}, KeyEvent{'5', 0}});
  EXPECT_EQ(source.CurrentText(), "G0 X15");
  source.Advance();
  EXPECT_EQ(source.CurrentText(), "M30");
  EXPECT_FALSE(source.AtEnd());
  source.Advance();
  EXPECT_TRUE(source.AtEnd());
  // The end is one past the last line, so 4 for three lines; the final line break adds no line. A
  // further Advance stays there.
  EXPECT_EQ(source.CurrentLine(), 4);
  EXPECT_EQ(source.CurrentText(), "");
  source.Advance();
  EXPECT_EQ(source.CurrentLine(), 4);
  ASSERT_EQ(source.Reset(), SourceReset::Ready);
  EXPECT_FALSE(source.AtEnd());
  EXPECT_EQ(source.CurrentLine(), 1);
}

TEST_F(EditorSourceTest, GoToLine) {
  struct Case {
    const char* name;
    int from, to;
    // The counter expected after the jump. The text has 8 lines, so a jump to 12 stops at 9, one
    // past the last, and only there is at_end true.
    int line;
    bool at_end;
  };
  // Lines 1 to 3 are the header; the program starts at line 4 of 8.
  const Case cases[] = {
      {"forward", 4, 6, 6, false},
      {"back", 7, 5, 5, false},
      {"back before the program start lands on it", 6, 2, 4, false},
      {"the same line", 5, 5, 5, false},
      {"the last line", 4, 8, 8, false},
      {"beyond the last line is the end", 4, 12, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindowRig rig;
    EditorSource s{rig.window, rig.problem};
    dir.Write("S.CNC", "{qorvex3.0}\nhead\n{Program Start}\nN1\nN2\nN3\nN4\nN5\n");
    ASSERT_EQ(rig.window.Load(dir.File("S.CNC")), ResultCode::Ok);
    ASSERT_EQ(rig.window.SetProgramCounter(c.from), ResultCode::Ok);
    s.GoToLine(c.to);
    EXPECT_EQ(s.CurrentLine(), c.line);
    EXPECT_EQ(s.AtEnd(), c.at_end);
  }
}

TEST_F(EditorSourceTest, AMovedCursorBecomesTheProgramCounter) {
  Open("N1\nN2\nN3\nN4\n");
  source.Advance();
  EXPECT_FALSE(source.TakeCursorLine());  // the cursor is where the counter put it
  EXPECT_EQ(source.CurrentLine(), 2);
  Press({KeyEvent{keys::kDown, 0}, KeyEvent{keys::kDown, 0}});
  ASSERT_TRUE(source.TakeCursorLine());
  EXPECT_EQ(source.CurrentLine(), 4);
  EXPECT_EQ(source.CurrentText(), "N4");
  // Taking the line made counter and cursor agree again, so a second call finds nothing to take.
  EXPECT_FALSE(source.TakeCursorLine());
  // Also from the end of the text.
  source.Advance();
  ASSERT_TRUE(source.AtEnd());
  Press({KeyEvent{keys::kHome, modifier::kCtrl}});
  ASSERT_TRUE(source.TakeCursorLine());
  EXPECT_FALSE(source.AtEnd());
  EXPECT_EQ(source.CurrentText(), "N1");
}

}  // namespace
}  // namespace moltrane
