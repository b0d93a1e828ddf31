// The text screen: writes, labels, frames, damage and the box-text helpers.
#include "tui/text_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "tui/notice_view.h"
#include "tui/palette.h"
#include "tui/saved_area.h"
#include "tui/saved_cells.h"

namespace moltrane {
namespace {

// Checks what the text screen holds after each way of writing to it, and which cells it marks as
// damaged, the mark that tells what has still to be sent. Columns and rows count from 1. Tests of
// damage call ClearDamage first, so that only the write under test can have left a mark. The last
// test covers a full screen of braille cells in three ways and compares every cell with a copy
// taken beforehand.
TEST(TextScreen, WritesAreCutAtTheRowEndAndMarkOnlyWhatChanged) {
  TextScreen screen;
  screen.ClearDamage();
  screen.Write(78, 3, "ABCD", Attribute(colour::kYellow, colour::kRed));
  EXPECT_EQ(screen.TextAt(78, 3, 3), "ABC");
  EXPECT_EQ(screen.At(79, 3).attribute, 0x4E);
  // The D would need column 81; it is dropped and must not run on into the next row.
  EXPECT_EQ(screen.At(1, 4).code, ' ');
  EXPECT_TRUE(screen.Damaged(80, 3));
  EXPECT_FALSE(screen.Damaged(77, 3));
  screen.ClearDamage();
  screen.Write(78, 3, "ABC", 0x4E);  // the same again: nothing to send
  EXPECT_FALSE(screen.AnyDamage());
}

TEST(TextScreen, ALabelHighlightsItsMarkedLetter) {
  TextScreen screen;
  // Returns the columns drawn, without the tildes: 6 for a label of 8 characters.
  EXPECT_EQ(screen.WriteLabel(2, 1, " ~F~ile ", 0x70, 0x74), 6);
  EXPECT_EQ(screen.TextAt(2, 1, 6), " File ");
  EXPECT_EQ(screen.At(3, 1).attribute, 0x74);
  EXPECT_EQ(screen.At(4, 1).attribute, 0x70);
  EXPECT_EQ(LabelWidth(" ~F~ile "), 6);
  EXPECT_EQ(LabelLetter("~c~ontinue"), 'C');
  EXPECT_EQ(LabelLetter("Abort"), 0);
}

TEST(TextScreen, FramesAndBoxLines) {
  TextScreen screen;
  screen.Frame(10, 5, 20, 8, 0x1F, true, " Hi ");
  EXPECT_EQ(screen.At(10, 5).code, 201);
  EXPECT_EQ(screen.At(20, 8).code, 188);
  EXPECT_EQ(screen.At(10, 6).code, 186);
  // There are 9 columns between the corners and the title takes 4, so it starts (9 - 4) / 2 = 2
  // columns after column 11.
  EXPECT_EQ(screen.TextAt(13, 5, 4), " Hi ");
  // Two separators in a row keep the empty line between them.
  EXPECT_EQ(BoxLines("a|b||c"), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(TextScreen, ABrailleCellIsItsOwnKindOfCell) {
  TextScreen screen;
  screen.Put(5, 5, 0x12, 0x1E);
  screen.ClearDamage();
  screen.PutBraille(5, 5, 0x12, 0x1E);  // the same code as a pattern is another character
  EXPECT_TRUE(screen.Damaged(5, 5));
  EXPECT_TRUE(screen.At(5, 5).braille);
  screen.Put(5, 5, 'A', 0x1E);
  EXPECT_FALSE(screen.At(5, 5).braille);
}

// Whatever covers braille cells for a while (a window, a modal box, a notice) puts them back as
// braille cells, not as the code page 437 characters of their patterns.
TEST(TextScreen, BrailleCellsComeBackFromUnderWhatCoveredThem) {
  const Palette palette;
  struct Case {
    const char* name;
    std::function<void(TextScreen&)> cover_and_uncover;
  };
  const Case cases[] = {
      {"a window's saved area",
       [](TextScreen& screen) {
         const SavedArea under(screen, Rect{1, 1, 80, 25});
         screen.Fill(1, 1, 80, 25, ' ', 0x07);
         under.Restore(screen);
       }},
      {"a modal box's saved cells",
       [](TextScreen& screen) {
         // No call puts the cells back here: that happens when `under` is destroyed at the end of
         // the lambda.
         const SavedCells under(screen, 1, 1, 80, 25);
         screen.Fill(1, 1, 80, 25, ' ', 0x07);
       }},
      {"a notice",
       [&palette](TextScreen& screen) {
         NoticeView notice;
         notice.Show(screen, palette, " Wait ", "A notice over the dots");
         notice.Close(screen);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen screen;
    // The pattern is column plus row, so neighbouring cells differ, and an area put back one row
    // or one column off would be noticed.
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column)
        screen.PutBraille(column, row, static_cast<std::uint8_t>(column + row), 0x1E);
    const TextScreen before = screen;
    c.cover_and_uncover(screen);
    // Counting gives one failure for each case instead of up to 2000.
    int changed = 0;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column)
        changed += screen.At(column, row) == before.At(column, row) ? 0 : 1;
    EXPECT_EQ(changed, 0);
  }
}

}  // namespace
}  // namespace moltrane
