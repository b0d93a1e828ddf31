// The read-only browse window and the reading of the files it shows: line ends, tabs, finding a
// help file whatever the case of its name, and scrolling.
#include "tui/browse_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "tui/text_lines.h"
#include "widget_rig.h"

namespace moltrane {
namespace {

using testing::Repeat;
using testing::Script;
using testing::TempDir;
using testing::WidgetRig;

// A line end closes a line and does not open another, so "a\nb" and "a\nb\n" both give two lines.
// Tab stops count from the line's start: in "ab\tc\td" the first tab fills columns 3 to 8 and the
// second fills 10 to 16, which puts d in column 17.
TEST(TextLines, LineEndsAndTabs) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF", "G0 X1\r\nM30\r\n", {"G0 X1", "M30"}},
      {"LF", "G0 X1\nM30\n", {"G0 X1", "M30"}},
      {"a last line without an end", "a\nb", {"a", "b"}},
      {"empty lines kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"an empty text has no lines", "", {}},
      {"a tab goes to the next stop of eight", "\tx", {"        x"}},
      {"a tab after text", "ab\tc\td", {"ab      c       d"}},
      {"a tab at a stop takes a whole stop", "12345678\tx", {"12345678        x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.name;
}

// The name on disk is in mixed case and is asked for in upper and in lower case. Both must give
// the path as it is spelled on disk, because that path is what gets opened on a file system that
// tells cases apart.
TEST(TextLines, ReadsAFileAndFindsItWhateverTheCaseOfItsName) {
  TempDir tmp;
  tmp.Write("Gref.qhf", "G00\tRapid\r\nG01\tFeed\r\n");
  std::filesystem::create_directory(tmp.Path() / "MREF.QHF");  // a directory is no help file
  std::vector<std::string> lines;
  const std::optional<std::string> found = FindFileAnyCase(tmp.Path().string(), "GREF.QHF");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, tmp.File("Gref.qhf"));
  EXPECT_TRUE(ReadTextLines(*found, lines));
  // Tabs are already expanded when the lines come back: "G00" takes 3 columns, so 5 blanks follow
  // it up to the stop.
  EXPECT_EQ(lines, (std::vector<std::string>{"G00     Rapid", "G01     Feed"}));
  EXPECT_EQ(FindFileAnyCase(tmp.Path().string(), "gref.qhf"), tmp.File("Gref.qhf"));
  EXPECT_EQ(FindFileAnyCase(tmp.Path().string(), "MREF.QHF"), std::nullopt);
  EXPECT_EQ(FindFileAnyCase(tmp.Path().string(), "INTRO.QHF"), std::nullopt);
  // A folder that does not exist counts as "not found" and must not throw.
  EXPECT_EQ(FindFileAnyCase(tmp.File("missing"), "GREF.QHF"), std::nullopt);
  EXPECT_FALSE(ReadTextLines(tmp.File("missing.qhf"), lines));
  // On POSIX systems a directory can be opened for reading, so a successful open alone does not
  // prove there is a file to show.
  EXPECT_FALSE(ReadTextLines(tmp.File("MREF.QHF"), lines));
}

std::vector<std::string> Lines(int count, int long_line = -1) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back("Line " + std::to_string(n));
  if (long_line >= 0) lines[static_cast<std::size_t>(long_line)] = std::string(90, '-') + "end";
  return lines;
}

// The window fills rows 2 to 24: 21 lines of text from row 3, 78 columns from column 2.
TEST(BrowseWindow, Scrolling) {
  struct Case {
    const char* name;
    int lines;
    std::vector<KeyCode> keys;
    int top;
    int first_column;
  };
  // The limits follow from the sizes. With 100 lines and 21 rows the last top is 100 - 21 = 79, so
  // five PgDn (105) stop there. The longest line has 93 characters and 78 fit, so Right stops at
  // 15. With 10 lines the last top is 0 and no key scrolls.
  const Case cases[] = {
      {"Down by a line", 100, Script(keys::kDown, keys::kDown), 2, 0},
      {"Up at the top stays", 100, Script(keys::kUp), 0, 0},
      {"PgDn by a page", 100, Script(keys::kPgDn), 21, 0},
      {"PgDn stops at the last page", 100, Script(Repeat(keys::kPgDn, 5)), 79, 0},
      {"PgUp after PgDn", 100, Script(keys::kPgDn, keys::kPgDn, keys::kPgUp), 21, 0},
      {"End shows the last page", 100, Script(keys::kEnd), 79, 0},
      {"Home after End", 100, Script(keys::kEnd, keys::kHome), 0, 0},
      {"a text shorter than the window does not scroll", 10, Script(keys::kDown, keys::kPgDn, keys::kEnd), 0, 0},
      {"Right over a long line", 100, Script(keys::kRight, keys::kRight), 0, 2},
      {"Right stops where the longest line ends", 100, Script(Repeat(keys::kRight, 30)), 0, 15},
      {"Left back", 100, Script(keys::kRight, keys::kLeft, keys::kLeft), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    BrowseWindow window(" Browsing GREF.QHF Reference ", Lines(c.lines, 1));
    rig.Keys(c.keys);
    // The look is taken between the keys under test and Esc, while the window is still open; the
    // whole script must be queued before Run, which returns only after Esc.
    rig.Look();
    rig.Keys({keys::kEsc});
    window.Run(rig.loop, rig.palette);
    EXPECT_EQ(window.TopLine(), c.top);
    EXPECT_EQ(window.FirstColumn(), c.first_column);
    const TextScreen& look = rig.LastLook();
    const std::string first = c.top == 1 ? std::string(90, '-') + "end" : "Line " + std::to_string(c.top + 1);
    std::string shown = first.size() > static_cast<std::size_t>(c.first_column) ? first.substr(c.first_column) : "";
    shown.resize(78, ' ');
    EXPECT_EQ(look.TextAt(2, 3, 78), shown);
    EXPECT_TRUE(rig.terminal.ScriptDone());
  }
}

TEST(BrowseWindow, WhatItShowsAndTheScreenBehind) {
  WidgetRig rig;
  // A pattern unlike anything the window draws, so the last two checks can tell that the cells
  // behind it came back after Run.
  rig.screen.Fill(1, 2, 80, 24, 176, 0x71);
  BrowseWindow window(" Browsing GREF.QHF Reference ", SplitTextLines("G00\tRapid move\r\nG01\tFeed\r\n"));
  rig.Look();
  rig.Keys({keys::kEsc});
  window.Run(rig.loop, rig.palette);
  const TextScreen& look = rig.LastLook();
  EXPECT_EQ(look.At(1, 2).code, 201);
  EXPECT_EQ(look.At(80, 24).code, 188);
  EXPECT_EQ(look.At(1, 2).attribute, rig.palette[Role::WindowFrame]);
  // The title is centred: 29 characters in 80 columns leave 51, so 25 cells come before it and it
  // starts in column 26.
  EXPECT_EQ(look.TextAt(26, 2, 29), " Browsing GREF.QHF Reference ");
  EXPECT_EQ(look.TextAt(2, 3, 20), "G00     Rapid move  ");
  EXPECT_EQ(look.TextAt(2, 4, 12), "G01     Feed");
  EXPECT_EQ(look.TextAt(2, 5, 78), std::string(78, ' '));
  EXPECT_EQ(look.At(2, 3).attribute, rig.palette[Role::WindowText]);
  EXPECT_EQ(look.TextAt(73, 24, 5), " 1/2 ");
  EXPECT_EQ(look.At(74, 24).attribute, rig.palette[Role::WindowStatus]);
  EXPECT_FALSE(look.CursorShown());
  EXPECT_EQ(rig.screen.At(40, 10).code, 176);
  EXPECT_EQ(rig.screen.At(40, 10).attribute, 0x71);
}

TEST(BrowseWindow, AnotherPlaceAndOtherKeysIgnored) {
  WidgetRig rig;
  BrowseWindow window(" Notes ", Lines(30));
  window.Place(10, 5, 50, 15);  // 9 lines of text
  EXPECT_EQ(window.PageHeight(), 9);
  // Events are handed straight to the window here, without a loop, so the reply itself can be
  // checked: Ignored leaves the event to the caller, and Close only asks for the end, as the
  // window can still be drawn after it.
  EXPECT_EQ(window.Handle(Event::Of(KeyEvent{keys::kF2, 0})), BrowseWindow::Reply::Ignored);
  EXPECT_EQ(window.Handle(Event::Of(MouseEvent{})), BrowseWindow::Reply::Ignored);
  EXPECT_EQ(window.Handle(Event::Of(KeyEvent{keys::kEnd, 0})), BrowseWindow::Reply::Handled);
  EXPECT_EQ(window.TopLine(), 21);
  EXPECT_EQ(window.Handle(Event::Of(KeyEvent{keys::kEsc, 0})), BrowseWindow::Reply::Close);
  window.Draw(rig.screen, rig.palette);
  EXPECT_EQ(rig.screen.TextAt(11, 6, 7), "Line 22");
  EXPECT_EQ(rig.screen.TextAt(11, 14, 7), "Line 30");
}

}  // namespace
}  // namespace moltrane
