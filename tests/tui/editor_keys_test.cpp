// The editor's key bindings: one table, read whatever form a key arrives in.
#include "tui/editor_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace moltrane {
namespace {

using modifier::kAlt;
using modifier::kCtrl;
using modifier::kShift;
using A = EditorAction;

TEST(EditorKeys, EveryKeyFormFindsItsAction) {
  struct Case {
    KeyCode key;
    std::uint8_t modifiers;
    // No value means that the key is not an editing command: it is typed text or a key left to the
    // window's owner. The second member of a command, when true, makes the movement mark text.
    std::optional<EditorCommand> command;
  };
  // A key code holds the scan code in the high byte and the character in the low one. Ctrl+X
  // therefore arrives as 0x2D18, as 0x0018, or as the letter 0x2D78 with the modifier set, and all
  // three must cut. 0x7300 already means Ctrl+Left, so Shift alone turns it into a marking word
  // movement.
  const Case cases[] = {
      {keys::kHome, kCtrl, EditorCommand{A::TextStart}},
      {0x7700, 0, EditorCommand{A::TextStart}},  // the PC's Ctrl+Home
      {0x7500, 0, EditorCommand{A::TextEnd}},
      {0x7300, kShift, EditorCommand{A::WordLeft, true}},
      {keys::kRight, kCtrl | kShift, EditorCommand{A::WordRight, true}},
      {keys::kLeft, kShift, EditorCommand{A::CharLeft, true}},
      {keys::kPgDn, kShift, EditorCommand{A::PageDown, true}},
      {0x4BE0, 0, EditorCommand{A::CharLeft}},  // the grey Left key
      {0x2D18, 0, EditorCommand{A::Cut}},       // Ctrl+X as the PC gave it
      {0x0018, 0, EditorCommand{A::Cut}},       // as a bare control character
      {0x2D78, kCtrl, EditorCommand{A::Cut}},   // as the letter with Ctrl held
      {keys::kDel, kShift, EditorCommand{A::Cut}},
      {keys::kDel, 0, EditorCommand{A::DeleteRight}},
      {0x9200, 0, EditorCommand{A::Copy}},
      {keys::kIns, kCtrl, EditorCommand{A::Copy}},
      {0x2E03, kCtrl, EditorCommand{A::Copy}},
      {keys::kIns, kShift, EditorCommand{A::Paste}},
      {0x2F16, 0, EditorCommand{A::Paste}},
      {keys::kIns, 0, EditorCommand{A::ToggleOverwrite}},
      {keys::kEnter, 0, EditorCommand{A::NewLine}},
      {0x000D, 0, EditorCommand{A::NewLine}},
      {0x0008, 0, EditorCommand{A::DeleteLeft}},
      {0x6A00, 0, EditorCommand{A::Close}},
      {keys::kF3, kAlt, EditorCommand{A::Close}},
      {0x1E61, 0, std::nullopt},          // a typed letter
      {0x1F13, kCtrl, std::nullopt},      // Ctrl+S: the owner's
      {0x6B00, 0, std::nullopt},          // Alt+F4: the owner's
      {keys::kEsc, 0, std::nullopt},
      {keys::kEnter, kShift, std::nullopt},  // Shift marks movements only
      {keys::kF3, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // The cast to int matters: a std::uint8_t would be printed as a character.
    SCOPED_TRACE(testing::Message() << std::hex << c.key << " modifiers " << int(c.modifiers));
    EXPECT_EQ(EditorCommandFor(KeyEvent{c.key, c.modifiers}), c.command);
  }
}

// The lookup must return each row's own action, so no row may be hidden by another. The expected
// command carries no mark: marking comes from Shift at lookup and not from rows of its own.
TEST(EditorKeys, EachBindingIsReachedAndHeldOnce) {
  std::set<std::pair<KeyCode, std::uint8_t>> seen;
  for (const EditorBinding& binding : EditorBindings()) {
    EXPECT_TRUE(seen.insert({binding.key, binding.modifiers}).second) << std::hex << binding.key;
    EXPECT_EQ(EditorCommandFor(KeyEvent{binding.key, binding.modifiers}), EditorCommand{binding.action})
        << std::hex << binding.key;
  }
}

TEST(EditorKeys, WhatAKeyTypes) {
  struct Case {
    KeyCode key;
    std::uint8_t modifiers;
    // 0 when the key types nothing.
    char typed;
  };
  // The low byte is the character, and codes above 0x7F are typed like letters. 0xE0 needs care:
  // in 0x4BE0 it only marks a grey key, but with a high byte of 0 it is the character alpha.
  // Control characters, 0x7F and letters held with Ctrl or Alt type nothing.
  const Case cases[] = {
      {0x1E61, 0, 'a'},           {0x1E41, kShift, 'A'},       {keys::kSpace, 0, ' '},
      {0x00F8, 0, '\xF8'},        {0x00E0, 0, '\xE0'},         // degree sign, alpha: typed
      {0x1E00, 0, 0},             {0x1E61, kAlt, 0},           // Alt+A
      {0x0018, 0, 0},             {0x2D78, kCtrl, 0},          // Ctrl+X
      {keys::kEsc, 0, 0},         {keys::kEnter, 0, 0},        {keys::kTab, 0, 0},
      {0x007F, 0, 0},             {keys::kLeft, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.key);
    EXPECT_EQ(TypedCharacter(KeyEvent{c.key, c.modifiers}), c.typed);
  }
}

}  // namespace
}  // namespace moltrane
