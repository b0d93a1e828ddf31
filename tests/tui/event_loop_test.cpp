#include "tui/event_loop.h"

#include <gtest/gtest.h>

#include "tui/memory_terminal.h"
#include "tui/text_screen.h"

namespace moltrane {
namespace {

struct Loop {
  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop{screen, terminal};
};

// Dropped is what has arrived: the queued events and the terminal's input up to the next
// pause; what the script gives after a pause comes later and is kept.
TEST(EventLoop, DroppingWaitingInputKeepsWhatComesLater) {
  Loop l;
  l.loop.PushKey(keys::kF8);
  l.terminal.PushKey(keys::kRight);
  l.terminal.PushKey(keys::kRight);
  l.terminal.PushPause(300);
  l.terminal.PushKey(keys::kEnter);
  l.loop.DropWaitingInput();
  EXPECT_FALSE(l.loop.Poll());  // the pause passes
  const std::optional<Event> next = l.loop.Poll();
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->IsKey(keys::kEnter));
  EXPECT_TRUE(l.terminal.ScriptDone());
}

}  // namespace
}  // namespace moltrane
