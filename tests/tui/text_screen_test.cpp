// The text screen: writes, labels, frames, damage and the box-text helpers.
#include "tui/text_screen.h"

#include <gtest/gtest.h>

namespace moltrane {
namespace {

TEST(TextScreen, WritesAreCutAtTheRowEndAndMarkOnlyWhatChanged) {
  TextScreen screen;
  screen.ClearDamage();
  screen.Write(78, 3, "ABCD", Attribute(colour::kYellow, colour::kRed));
  EXPECT_EQ(screen.TextAt(78, 3, 3), "ABC");
  EXPECT_EQ(screen.At(79, 3).attribute, 0x4E);
  EXPECT_EQ(screen.At(1, 4).code, ' ');
  EXPECT_TRUE(screen.Damaged(80, 3));
  EXPECT_FALSE(screen.Damaged(77, 3));
  screen.ClearDamage();
  screen.Write(78, 3, "ABC", 0x4E);  // the same again: nothing to send
  EXPECT_FALSE(screen.AnyDamage());
}

TEST(TextScreen, ALabelHighlightsItsMarkedLetter) {
  TextScreen screen;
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
  EXPECT_EQ(screen.TextAt(13, 5, 4), " Hi ");
  EXPECT_EQ(BoxLines("a|b||c"), (std::vector<std::string>{"a", "b", "", "c"}));
}

}  // namespace
}  // namespace moltrane
