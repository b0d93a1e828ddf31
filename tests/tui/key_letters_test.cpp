// What keys mean to the widgets: typed characters, Alt+letter in both of its forms, Shift+Tab.
#include "tui/hot_keys.h"

#include <gtest/gtest.h>

namespace moltrane {
namespace {

TEST(KeyLetters, TypedCharactersAndAltLetters) {
  struct Case {
    const char* name;
    KeyEvent key;
    // Both expectations are spelled out in each row: 0 means that TypedChar or AltLetter must find
    // no character in the key.
    char typed;
    char alt;
  };
  // A typed character sits in the low byte, as 0x61 in 0x1E61. Alt words such as 0x1800 have a
  // zero low byte, so the high byte decides the letter. Ctrl+N has 0x0E in its low byte and still
  // must not count as typed.
  const Case cases[] = {
      {"a letter", {0x1E61, 0}, 'a', 0},
      {"a blank", {keys::kSpace, 0}, ' ', 0},
      {"a code page 437 character", {0x00F8, 0}, static_cast<char>(0xF8), 0},
      {"Enter", {keys::kEnter, 0}, 0, 0},
      {"Esc", {keys::kEsc, 0}, 0, 0},
      {"Backspace", {keys::kBackspace, 0}, 0, 0},
      {"Ctrl+N", {0x310E, modifier::kCtrl}, 0, 0},
      {"Alt+O as the PC gives it", {0x1800, modifier::kAlt}, 0, 'O'},
      {"Alt+O without the modifier", {0x1800, 0}, 0, 'O'},
      {"Alt+Q, first of its row", {0x1000, 0}, 0, 'Q'},
      {"Alt+M, last of its row", {0x3200, 0}, 0, 'M'},
      {"Alt+L", {0x2600, 0}, 0, 'L'},
      {"Alt+3", {0x7A00, 0}, 0, '3'},
      {"Alt+0", {0x8100, 0}, 0, '0'},
      {"a letter with the Alt modifier", {'o', modifier::kAlt}, 0, 'O'},
      {"F2 is no letter", {keys::kF2, 0}, 0, 0},
      {"Up is no letter", {keys::kUp, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedChar(c.key), c.typed) << c.name;
    EXPECT_EQ(AltLetter(c.key), c.alt) << c.name;
  }
  // Shift+Tab comes either as its own word, 0x0F00, or as Tab with the Shift modifier; plain Tab
  // must stay apart.
  EXPECT_TRUE(IsBackTab({0x0F00, modifier::kShift}));
  EXPECT_TRUE(IsBackTab({keys::kTab, modifier::kShift}));
  EXPECT_FALSE(IsBackTab({keys::kTab, 0}));
}

}  // namespace
}  // namespace moltrane
