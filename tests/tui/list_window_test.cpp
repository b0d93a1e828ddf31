// List windows: moving the selection with the keys and the mouse, jumping by letter, choosing
// and cancelling, and what the window shows.
#include "tui/list_window.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "widget_rig.h"

namespace moltrane {
namespace {

using testing::Script;
using testing::WidgetRig;

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> items;
  for (int n = 1; n <= count; ++n) {
    char text[16];
    std::snprintf(text, sizeof text, "Item %02d", n);
    items.emplace_back(text);
  }
  return items;
}

// Thirty lines in a window that shows twenty: the frame from row 2 to row 23, the lines from
// row 3; 15 columns wide from column 33 (its width set by the title), the lines from column 34,
// each with a blank in front.
TEST(ListWindow, KeysMoveTheSelectionAndScroll) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int selected;
    int top;
  };
  const Case cases[] = {
      {"Down three lines", Script(keys::kDown, keys::kDown, keys::kDown), 3, 0},
      {"Up at the top stays", Script(keys::kUp), 0, 0},
      {"End shows the last page", Script(keys::kEnd), 29, 10},
      {"Home after End", Script(keys::kEnd, keys::kHome), 0, 0},
      {"Down past the window scrolls by one", Script(std::vector<KeyCode>(20, keys::kDown)), 20, 1},
      {"PgDn moves a page", Script(keys::kPgDn), 20, 10},
      {"PgDn twice stops at the last line", Script(keys::kPgDn, keys::kPgDn), 29, 10},
      {"PgUp after PgDn", Script(keys::kPgDn, keys::kPgUp), 0, 0},
      {"Down at the end stays", Script(keys::kEnd, keys::kDown), 29, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    ListWindow window(" Variables ", Numbered(30));
    rig.Keys(c.keys);
    rig.Look();
    rig.Keys({keys::kEnter});
    EXPECT_EQ(window.Run(rig.loop, rig.palette), c.selected);
    EXPECT_EQ(window.View().Top(), c.top);
    const TextScreen& look = rig.LastLook();
    const int row = 3 + c.selected - c.top;
    EXPECT_EQ(look.TextAt(34, row, 9), " Item " + std::string(c.selected < 9 ? "0" : "") +
                                           std::to_string(c.selected + 1) + " ");
    EXPECT_EQ(look.At(38, row).attribute, rig.palette[Role::ListSelected]);
    EXPECT_EQ(look.TextAt(35, 3, 7), Numbered(30)[static_cast<std::size_t>(c.top)]);
    EXPECT_EQ(look.At(38, row == 3 ? 4 : 3).attribute, rig.palette[Role::ListText]);
  }
}

TEST(ListWindow, ALetterJumpsToTheNextLineStartingWithIt) {
  struct Case {
    const char* name;
    std::string typed;
    int selected;
  };
  const std::vector<std::string> items{"Apple", "banana", "Avocado", "  cherry", "Cress"};
  const Case cases[] = {
      {"the next one", "a", 2},
      {"and round to the first", "aa", 0},
      {"case-blind, blanks in front do not count", "C", 3},
      {"the one after the selected", "cc", 4},
      {"no line with it: the selection stays", "z", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetRig rig;
    ListWindow window(" Pick ", items);
    rig.Type(c.typed);
    rig.Keys({keys::kEnter});
    EXPECT_EQ(window.Run(rig.loop, rig.palette), c.selected);
  }
}

TEST(ListWindow, TheMouseSelectsAndADoubleClickChooses) {
  // Five lines: the frame from row 10 to 16, the lines on rows 11 to 15.
  WidgetRig rig;
  ListWindow window(" Pick ", Numbered(5));
  EXPECT_EQ(window.Top(), 10);
  rig.Click(40, 13);  // a single click selects the third line
  rig.Look();
  rig.terminal.PushPause(1000);
  rig.Click(40, 12);  // a click on the frame or outside does nothing
  rig.Click(window.Left(), 12);
  rig.Click(5, 5);
  rig.terminal.PushPause(1000);
  rig.Click(40, 14);
  rig.Click(40, 14);  // twice at once: chosen
  EXPECT_EQ(window.Run(rig.loop, rig.palette), 3);
  EXPECT_EQ(rig.LastLook().At(40, 13).attribute, rig.palette[Role::ListSelected]);
}

TEST(ListWindow, TwoClicksApartInTimeAreNoDoubleClick) {
  WidgetRig rig;
  ListWindow window(" Pick ", Numbered(5));
  rig.Click(40, 14);
  rig.terminal.PushPause(DoubleClick::kIntervalMs + 100);
  rig.Click(40, 14);
  rig.Keys({keys::kDown, keys::kEnter});
  EXPECT_EQ(window.Run(rig.loop, rig.palette), 4);
}

TEST(ListWindow, EscCancelsAndTheScreenBehindComesBack) {
  WidgetRig rig;
  rig.screen.Write(30, 12, "behind the list", 0x1E);
  ListWindow window(" Variables ", {"   1 = 10", "  12 = abc"});
  rig.Look();
  rig.Keys({keys::kDown, keys::kEsc});
  EXPECT_EQ(window.Run(rig.loop, rig.palette), std::nullopt);
  const TextScreen& look = rig.LastLook();
  // 15 cells wide from column 33, rows 11 to 14.
  EXPECT_EQ(look.At(33, 11).code, 218);
  EXPECT_EQ(look.At(47, 14).code, 217);
  EXPECT_EQ(look.TextAt(35, 11, 11), " Variables ");
  EXPECT_EQ(look.TextAt(34, 12, 13), "    1 = 10   ");
  EXPECT_EQ(look.TextAt(34, 13, 13), "   12 = abc  ");
  EXPECT_EQ(look.At(35, 12).attribute, rig.palette[Role::ListSelected]);
  EXPECT_EQ(look.At(35, 13).attribute, rig.palette[Role::ListText]);
  EXPECT_EQ(rig.screen.TextAt(30, 12, 15), "behind the list");
}

TEST(ListWindow, AnEmptyListChoosesNothing) {
  WidgetRig rig;
  ListWindow window(" Variables ", {});
  rig.Keys({keys::kEnter, keys::kDown, keys::kEsc});
  EXPECT_EQ(window.Run(rig.loop, rig.palette), std::nullopt);
  EXPECT_EQ(window.View().Selected(), -1);
}

}  // namespace
}  // namespace moltrane
