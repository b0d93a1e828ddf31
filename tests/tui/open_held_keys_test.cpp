#include "tui/open_held_keys.h"

#include <gtest/gtest.h>

#include "tui/memory_terminal.h"
#include "tui/text_screen.h"

namespace moltrane {
namespace {

// A keyboard device that cannot be opened leaves the terminal's key repeat, with the waits of
// the settings.
TEST(OpenHeldKeys, FallsBackToTheKeyRepeatWithoutADevice) {
  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop(screen, terminal);
  VirtualTickSource clock;
  PlatformSettings settings;
  settings.held_keys_device = "/nonexistent/event99";
  settings.held_keys_any_terminal = true;
  settings.key_repeat_first_ms = 300;
  std::unique_ptr<HeldKeys> keys = OpenHeldKeys(loop, clock, settings);
  ASSERT_TRUE(keys);
  EXPECT_EQ(keys->Method(), "Held keys: terminal key repeat");
  ASSERT_TRUE(keys->Install(IdentityScanCodeMap()));
  terminal.PushKey(keys::kRight);
  keys->Poll();
  EXPECT_TRUE(keys->Down(scan::kRight));
  clock.Advance(static_cast<std::uint64_t>(0.301 * kTicksPerSecond));
  keys->Poll();
  EXPECT_FALSE(keys->Down(scan::kRight));
  keys->Remove();
}

}  // namespace
}  // namespace moltrane
