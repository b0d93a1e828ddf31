// The editor window on the memory screen: its frame and cells, scrolling, find, line access,
// the owner's key hook and close handler, and its modal run in the event loop.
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

std::string Lines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "N" + std::to_string(n) + "\n";
  return text;
}

TEST(EditorWindow, DrawsFrameTitleTextStatusAndCursor) {
  EditorRig rig;
  rig.editor.SetContent("G90\tG21\nM30\n");
  rig.editor.Draw();
  const Palette& p = rig.palette;
  EXPECT_EQ(rig.screen.At(1, 2).code, 201);
  EXPECT_EQ(rig.screen.At(50, 20).code, 188);
  EXPECT_EQ(rig.screen.At(1, 2).attribute, p[Role::WindowFrame]);
  EXPECT_EQ(rig.screen.TextAt(21, 2, 10), " TEST.CNC ");
  EXPECT_EQ(rig.screen.TextAt(2, 3, 8), "G90 G21 ");  // a tab shows as a blank
  EXPECT_EQ(rig.screen.TextAt(2, 4, 4), "M30 ");
  EXPECT_EQ(rig.screen.TextAt(2, 5, 48), std::string(48, ' '));
  EXPECT_EQ(rig.AttributeAt(2, 3), p[Role::WindowText]);
  EXPECT_EQ(rig.screen.TextAt(3, 20, 5), " 1:1 ");
  EXPECT_EQ(rig.AttributeAt(4, 20), p[Role::WindowStatus]);
  EXPECT_EQ(rig.screen.At(2, 20).code, 205);  // not modified
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_EQ(rig.screen.CursorColumn(), 2);
  EXPECT_EQ(rig.screen.CursorRow(), 3);

  rig.Press({Key(keys::kDown), Key(keys::kEnd), Key(keys::kIns)});
  rig.Type("X");
  EXPECT_EQ(rig.screen.TextAt(2, 4, 5), "M30X ");
  EXPECT_EQ(rig.screen.TextAt(3, 20, 5), " 2:5 ");
  EXPECT_EQ(rig.screen.At(2, 20).code, '*');
  EXPECT_EQ(rig.screen.TextAt(45, 20, 5), " Ovr ");
  EXPECT_EQ(rig.screen.CursorColumn(), 6);
  EXPECT_EQ(rig.screen.CursorRow(), 4);
}

TEST(EditorWindow, LongLinesScrollSideways) {
  std::string digits;
  for (int n = 0; n < 10; ++n) digits += "0123456789";
  EditorRig rig;
  rig.editor.SetContent(digits + "\nabc\n");
  rig.Press({Key(keys::kEnd)});
  // Column 101 shows in the last of the 48 text columns: the view starts at column 54.
  EXPECT_EQ(rig.screen.CursorColumn(), 49);
  EXPECT_EQ(rig.screen.TextAt(2, 3, 48), digits.substr(53) + " ");
  EXPECT_EQ(rig.screen.TextAt(2, 4, 48), std::string(48, ' '));  // the short line is out of view
  rig.Press({Key(keys::kDown)});  // onto the short line's end: the view follows the cursor
  EXPECT_EQ(rig.screen.TextAt(2, 4, 4), "abc ");
  EXPECT_EQ(rig.screen.TextAt(2, 3, 10), "0123456789");
  EXPECT_EQ(rig.screen.CursorColumn(), 5);
}

TEST(EditorWindow, TheViewFollowsTheCursorDown) {
  EditorRig rig;
  rig.editor.SetContent(Lines(30));
  rig.Press(std::vector<KeyEvent>(17, Key(keys::kDown)));
  EXPECT_EQ(rig.editor.CursorLine(), 18);
  EXPECT_EQ(rig.editor.TopLine(), 2);
  EXPECT_EQ(rig.screen.TextAt(2, 3, 3), "N2 ");
  EXPECT_EQ(rig.screen.TextAt(2, 19, 3), "N18");
  EXPECT_EQ(rig.screen.CursorRow(), 19);
}

TEST(EditorWindow, MarkedTextShowsInItsColour) {
  EditorRig rig;
  rig.editor.SetContent("G01 X1\nG02\n");
  rig.Press({Key(keys::kRight), Shift(keys::kRight), Shift(keys::kRight)});
  const std::uint8_t text = rig.palette[Role::WindowText], marked = rig.palette[Role::WindowSelected];
  EXPECT_EQ(rig.AttributeAt(2, 3), text);
  EXPECT_EQ(rig.AttributeAt(3, 3), marked);
  EXPECT_EQ(rig.AttributeAt(4, 3), marked);
  EXPECT_EQ(rig.AttributeAt(5, 3), text);
  EXPECT_EQ(rig.editor.SelectedText(), "01");
  // Marked on into the next line: the cell after the line's text stands for its end.
  rig.Press({Shift(keys::kDown)});
  EXPECT_EQ(rig.AttributeAt(8, 3), marked);
  EXPECT_EQ(rig.AttributeAt(9, 3), text);
  EXPECT_EQ(rig.AttributeAt(2, 4), marked);
  EXPECT_EQ(rig.AttributeAt(4, 4), marked);
  EXPECT_EQ(rig.AttributeAt(5, 4), text);
  EXPECT_EQ(rig.editor.SelectedText(), "01 X1\nG02");
  rig.Press({Key(keys::kLeft)});
  EXPECT_FALSE(rig.editor.HasSelection());
  EXPECT_EQ(rig.AttributeAt(3, 3), text);
}

TEST(EditorWindow, FindStartsAfterTheCursorLineWithoutWrappingOrCase) {
  const std::string program = "G00 X0\nG01 X1 F100\n(Comment)\nM30\ng01 y2\n";
  struct Case {
    const char* name;
    int cursor_line;
    std::string text;
    bool found;
    int line, column, top;
  };
  const Case cases[] = {
      {"the next line", 1, "G01", true, 2, 1, 2},
      {"not the cursor line itself", 2, "G01", true, 5, 1, 5},
      {"letters without regard to case", 1, "comMENT", true, 3, 2, 3},
      {"inside a line", 1, "x1 f1", true, 2, 5, 2},
      {"no wrapping to the top", 5, "G00", false, 5, 1, 1},
      {"only above the cursor", 3, "F100", false, 3, 1, 1},
      {"nowhere", 1, "M31", false, 1, 1, 1},
      {"an empty text", 1, "", false, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    rig.editor.SetContent(program);
    rig.editor.SetCursorLine(c.cursor_line);
    EXPECT_EQ(rig.editor.Find(c.text), c.found);
    EXPECT_EQ(rig.editor.CursorLine(), c.line);
    EXPECT_EQ(rig.editor.CursorColumn(), c.column);
    EXPECT_EQ(rig.editor.TopLine(), c.top);
  }
}

TEST(EditorWindow, TheKeyHookSeesEveryKeyFirst) {
  EditorRig rig;
  rig.editor.SetContent("G00 X0\nM30\n");
  std::vector<KeyCode> seen;
  rig.editor.SetKeyHook([&](const KeyEvent& key) {
    seen.push_back(key.key);
    if (key.key == 0x1F13 || key.key == 'q') return HandlerResult::Handled;  // Ctrl+S, q
    if (key.key == 0x2106) {  // Ctrl+F: the owner searches and the window shows the result
      rig.editor.Find("m30");
      return HandlerResult::Handled;
    }
    return HandlerResult::Ignored;
  });
  rig.Press({Key(0x1F13), Key('q'), Key(keys::kEnd), Key('1'), Key(keys::kEnter), Key(0x2106)});
  EXPECT_EQ(seen, (std::vector<KeyCode>{0x1F13, 'q', keys::kEnd, '1', keys::kEnter, 0x2106}));
  EXPECT_EQ(rig.editor.Content(), "G00 X01\n\nM30\n");
  EXPECT_EQ(rig.editor.CursorLine(), 3);
  EXPECT_EQ(rig.screen.TextAt(2, 3, 4), "M30 ");  // the found line at the top
  EXPECT_EQ(rig.screen.CursorRow(), 3);
}

TEST(EditorWindow, TheCloseHandlerMayRefuse) {
  for (const bool allow : {false, true}) {
    SCOPED_TRACE(allow ? "allowed" : "refused");
    EditorRig rig;
    int asked = 0;
    rig.editor.SetCloseHandler([&] {
      ++asked;
      return allow;
    });
    rig.terminal.PushKey(keys::kF3, modifier::kAlt);
    rig.terminal.PushKey(keys::kF10);
    const std::optional<Event> left = rig.editor.Run();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rig.editor.IsOpen(), !allow);
    // A refused close goes on taking keys until one the window does not take.
    EXPECT_EQ(left.has_value(), !allow);
    if (left) {
      EXPECT_TRUE(left->IsKey(keys::kF10));
    }
    EXPECT_EQ(rig.editor.HandleEvent(Event::Of(Key('x'))), allow ? HandlerResult::Ignored : HandlerResult::Handled);
    if (allow) {
      EXPECT_FALSE(rig.screen.CursorShown());
    }
  }
}

TEST(EditorWindow, RunsInTheEventLoopUntilAKeyItDoesNotTake) {
  EditorRig rig;
  rig.editor.SetContent("M30\n");
  rig.terminal.PushText("G90 ");
  rig.terminal.PushKey(keys::kEsc);
  const std::optional<Event> left = rig.editor.Run();
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->IsKey(keys::kEsc));
  EXPECT_EQ(rig.editor.Content(), "G90 M30\n");
  EXPECT_TRUE(rig.editor.IsOpen());
  EXPECT_TRUE(rig.terminal.ScriptDone());
}

TEST(EditorWindow, LineAccessForTheProgram) {
  EditorRig rig;
  rig.editor.SetContent(Lines(40));
  EXPECT_EQ(rig.editor.LineCount(), 40);
  EXPECT_EQ(rig.editor.LineText(25), "N25");
  EXPECT_EQ(rig.editor.LineText(0), "");
  EXPECT_EQ(rig.editor.LineText(41), "");

  rig.editor.SetCursorLine(25);  // below the view: scrolled just far enough
  EXPECT_EQ(rig.editor.CursorLine(), 25);
  EXPECT_EQ(rig.editor.TopLine(), 9);

  // A top line first, then a cursor inside the view: the view stays.
  rig.editor.SetTopLine(17);
  rig.editor.SetCursorLine(25);
  EXPECT_EQ(rig.editor.TopLine(), 17);
  rig.editor.Draw();
  EXPECT_EQ(rig.screen.TextAt(2, 11, 3), "N25");
  EXPECT_EQ(rig.screen.CursorRow(), 11);

  rig.editor.SetTopLine(1);  // the cursor out of view is not shown
  rig.editor.Draw();
  EXPECT_FALSE(rig.screen.CursorShown());
  rig.editor.BringIntoView(40);
  EXPECT_EQ(rig.editor.TopLine(), 24);
  rig.editor.BringIntoView(3);
  EXPECT_EQ(rig.editor.TopLine(), 3);
  EXPECT_EQ(rig.editor.CursorLine(), 25);

  rig.editor.SetCursor(99, 99);  // clamped to the text
  EXPECT_EQ(rig.editor.CursorLine(), 40);
  EXPECT_EQ(rig.editor.CursorColumn(), 4);
  EXPECT_FALSE(rig.editor.Modified());
}

TEST(EditorWindow, LinesAddedFirstAndLastMarkTheTextModified) {
  EditorRig rig;
  rig.editor.SetContent("X1\r\nY1");
  rig.editor.SetCursorLine(2);
  rig.editor.InsertLine(1, "G90");
  rig.editor.InsertLine(rig.editor.LineCount() + 1, "M30");
  EXPECT_EQ(rig.editor.Content(), "G90\r\nX1\r\nY1\r\nM30");
  EXPECT_EQ(rig.editor.CursorLine(), 3);  // still on Y1
  EXPECT_TRUE(rig.editor.Modified());
}

TEST(EditorWindow, AClickPutsTheCursorOnItsCell) {
  EditorRig rig;
  rig.editor.SetContent("G01 X1\nM30\n");
  rig.Press({Shift(keys::kRight)});
  struct Case {
    int column, row;
    HandlerResult result;
    int line, line_column;
  };
  const Case cases[] = {
      {6, 3, HandlerResult::Handled, 1, 5},
      {40, 4, HandlerResult::Handled, 2, 4},   // past the text of the line: its end
      {10, 12, HandlerResult::Handled, 2, 4},  // below the text: the last line
      {1, 3, HandlerResult::Handled, 2, 4},    // on the frame: taken, nothing moves
      {60, 3, HandlerResult::Ignored, 2, 4},   // outside the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
    EXPECT_EQ(rig.editor.HandleEvent(Event::Of(MouseEvent{MouseButton::Left, true, c.column, c.row})), c.result);
    EXPECT_EQ(rig.editor.CursorLine(), c.line);
    EXPECT_EQ(rig.editor.CursorColumn(), c.line_column);
  }
  EXPECT_FALSE(rig.editor.HasSelection());
}

}  // namespace
}  // namespace moltrane
