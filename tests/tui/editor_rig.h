#pragma once
// An editor window over the memory terminal, at the edit window's place (columns 1 to 50, rows 2
// to 20: 48 columns and 17 rows of text), and the keys to drive it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/editor_window.h"
#include "tui/event_loop.h"
#include "tui/memory_terminal.h"
#include "tui/palette.h"
#include "tui/text_screen.h"

namespace moltrane::testing {

inline KeyEvent Key(KeyCode key, std::uint8_t modifiers = 0) { return KeyEvent{key, modifiers}; }
inline KeyEvent Shift(KeyCode key) { return KeyEvent{key, modifier::kShift}; }
inline KeyEvent Ctrl(KeyCode key) { return KeyEvent{key, modifier::kCtrl}; }
// Ctrl with a letter as the PC gave it: the control character alone.
inline KeyEvent CtrlLetter(char letter) { return KeyEvent{static_cast<KeyCode>(letter - 'A' + 1), 0}; }

struct EditorRig {
  static constexpr EditorWindow::Area kArea{1, 2, 50, 20};

  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop{screen, terminal};
  Palette palette;
  EditorWindow editor{loop, palette, kArea, "TEST.CNC"};

  EditorRig() {
    terminal.on_unanswered = [] { ADD_FAILURE() << "the editor waited for a key the test did not give"; };
  }

  // Keys go to the window one by one, as the main loop routes them.
  void Press(const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) editor.HandleEvent(Event::Of(key));
  }
  void Type(const std::string& text) {
    for (char c : text) editor.HandleEvent(Event::Of(KeyEvent{static_cast<KeyCode>(static_cast<unsigned char>(c)), 0}));
  }
  std::uint8_t AttributeAt(int column, int row) const { return screen.At(column, row).attribute; }
};

}  // namespace moltrane::testing
