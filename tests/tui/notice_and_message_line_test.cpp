// The notice window and the message line: where they stand, their colours, and what closing
// the notice puts back.
#include <gtest/gtest.h>

#include "tui/message_line.h"
#include "tui/notice_view.h"

namespace moltrane {
namespace {

TEST(NoticeView, CentresItsLinesInAWhiteOnBlueFrameAndPutsBackWhatItCovered) {
  TextScreen screen;
  Palette palette;
  screen.Fill(1, 1, 80, 25, 176, 0x71);
  NoticeView notice;
  notice.Show(screen, palette, " Active I/O Line ", "Line is ~ACTIVE~,|or Press ~SPACE~");
  EXPECT_EQ(screen.At(10, 5).code, 201);
  EXPECT_EQ(screen.At(65, 15).code, 188);
  EXPECT_EQ(screen.At(9, 5).code, 176);
  EXPECT_EQ(screen.At(66, 15).code, 176);
  EXPECT_EQ(screen.At(30, 10).attribute, 0x1F);  // white on blue
  EXPECT_NE(screen.RowText(5).find(" Active I/O Line "), std::string::npos);
  // Two lines about the middle of the nine inside rows: rows 9 and 10, each centred.
  const std::string first = "Line is ACTIVE,";
  EXPECT_EQ(screen.TextAt(11 + (54 - static_cast<int>(first.size())) / 2, 9, static_cast<int>(first.size())), first);
  EXPECT_NE(screen.RowText(10).find("or Press SPACE"), std::string::npos);
  const int active = static_cast<int>(screen.RowText(9).find("ACTIVE")) + 1;
  EXPECT_EQ(screen.At(active, 9).attribute, 0x1E);  // the marked word stands out, yellow on blue
  EXPECT_EQ(screen.At(active - 2, 9).attribute, 0x1F);
  notice.Close(screen);
  for (int row = 5; row <= 15; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, static_cast<char>(176)));
  EXPECT_EQ(screen.At(30, 10).attribute, 0x71);
}

TEST(MessageLine, ClearsRow24AndWritesFromColumnTwo) {
  TextScreen screen;
  Palette palette;
  ShowMessageLine(screen, palette, "Variable 5: 12.5", Attribute(colour::kYellow, colour::kRed));
  EXPECT_EQ(screen.RowText(24), " Variable 5: 12.5" + std::string(63, ' '));
  EXPECT_EQ(screen.At(1, 24).attribute, 0x17);  // light grey on blue
  EXPECT_EQ(screen.At(2, 24).attribute, 0x4E);  // yellow on red
  EXPECT_EQ(screen.At(18, 24).attribute, 0x17);
  ClearMessageLine(screen, palette);
  EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
  EXPECT_EQ(screen.At(2, 24).attribute, 0x17);
}

}  // namespace
}  // namespace moltrane
