// The key check screen on the memory terminal: key names and codes, mouse reports, the 256
// characters and the 16 colours; Alt+X or a shut-down request leaves.
#include "ui/key_check_screen.h"

#include <gtest/gtest.h>

#include "tui/memory_terminal.h"

namespace moltrane {
namespace {

using modifier::kAlt;
using modifier::kCtrl;
using modifier::kShift;

std::string Trimmed(const TextScreen& screen, int row) {
  std::string text = screen.RowText(row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct Fixture {
  Fixture() { terminal.on_unanswered = [] { ADD_FAILURE() << "a wait was not answered"; }; }
  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop{screen, terminal};
  ShutdownRequest shutdown;
};

TEST(KeyCheckScreen, NamesEachKeyWithItsCode) {
  const struct {
    KeyEvent key;
    const char* key_row;
    const char* modifier_row;
  } cases[] = {
      {{keys::kF2, 0}, " Key: F2  code: 3C00", " Modifiers: none"},
      {{0x6900, kAlt}, " Key: Alt+F2  code: 6900", " Modifiers: Alt"},
      {{0x5F00, kCtrl}, " Key: Ctrl+F2  code: 5F00", " Modifiers: Ctrl"},
      {{0x5500, kShift}, " Key: Shift+F2  code: 5500", " Modifiers: Shift"},
      {{0x310E, kCtrl}, " Key: Ctrl+N  code: 310E", " Modifiers: Ctrl"},
      {{keys::kEsc, 0}, " Key: Esc  code: 011B", " Modifiers: none"},
      {{keys::kUp, kShift}, " Key: Shift+Up  code: 4800", " Modifiers: Shift"},
      {{0x9800, kAlt | kCtrl}, " Key: Alt+Up  code: 9800", " Modifiers: Ctrl Alt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key_row);
    Fixture f;
    f.terminal.PushKey(c.key.key, c.key.modifiers);
    f.terminal.PushKey(keys::kAltX, kAlt);
    RunKeyCheck(f.loop, f.shutdown, "tmux, 16 colours, UTF-8");
    EXPECT_EQ(Trimmed(f.screen, 3), c.key_row);
    EXPECT_EQ(Trimmed(f.screen, 4), c.modifier_row);
    EXPECT_TRUE(f.terminal.ScriptDone());
  }
}

TEST(KeyCheckScreen, MouseCharactersAndColours) {
  Fixture f;
  f.terminal.PushMouse(12, 7);
  f.terminal.PushEvent(Event::Of(MouseEvent{MouseButton::Right, true, 80, 25}));
  f.terminal.PushKey(keys::kAltX, kAlt);
  RunKeyCheck(f.loop, f.shutdown, "xterm, 8 colours, bright as bold, UTF-8");
  EXPECT_EQ(Trimmed(f.screen, 5), " Mouse: Right at column 80, row 25");
  EXPECT_EQ(Trimmed(f.screen, 6), " Released: Left at column 12, row 7");
  EXPECT_EQ(Trimmed(f.screen, 7), " Terminal: xterm, 8 colours, bright as bold, UTF-8");
  EXPECT_EQ(Trimmed(f.screen, 3), " Key:");  // Alt+X only leaves
  // All 256 codes, 32 a row, with a blank between.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(f.screen.At(6 + 2 * (code % 32), 10 + code / 32).code, code);
  }
  EXPECT_EQ(f.screen.TextAt(2, 10, 2), "00");
  EXPECT_EQ(f.screen.TextAt(2, 17, 2), "E0");
  // Each colour as a swatch of full blocks on black, with its number and name.
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    const int column = 2 + 20 * (c % 4), row = 20 + c / 4;
    EXPECT_EQ(f.screen.At(column, row).code, 219);
    EXPECT_EQ(f.screen.At(column + 1, row).attribute, Attribute(static_cast<std::uint8_t>(c), colour::kBlack));
  }
  EXPECT_EQ(Trimmed(f.screen, 23), " \xdb\xdb 12 Light red     \xdb\xdb 13 Light magenta \xdb\xdb 14 Yellow        "
                                   "\xdb\xdb 15 White");
  EXPECT_EQ(Trimmed(f.screen, 25), " Alt+X Leave");
}

TEST(KeyCheckScreen, AShutdownRequestLeaves) {
  Fixture f;
  // The request comes while the screen waits for a key, as a signal would.
  f.loop.AddIdleHandler([&] { f.shutdown.Raise(); });
  f.terminal.PushPause(200);
  RunKeyCheck(f.loop, f.shutdown, "tmux");
  EXPECT_TRUE(f.shutdown.Requested());
  EXPECT_EQ(f.terminal.unanswered, 0);
}

}  // namespace
}  // namespace moltrane
