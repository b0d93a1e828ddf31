#include "tui/event_loop.h"

#include <gtest/gtest.h>

#include "tui/memory_terminal.h"
#include "tui/message_box.h"
#include "tui/palette.h"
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

// Shutting down, every dialog ends at once, even one the operator may not leave with Esc, and
// no key handler can hold the shut-down's Esc back.
TEST(EventLoop, ClosingEndsEveryWaitPastTheHandlers) {
  Loop l;
  Palette palette;
  l.loop.AddKeyHandler([](const Event&) { return HandlerResult::Handled; });  // takes every key
  l.loop.BeginClosing();
  MessageBoxText text;
  text.title = " Confirm ";
  text.text = "Go on?";
  text.buttons = {"   ~O~K   ", "~C~ontinue"};
  text.escape_allowed = false;
  EXPECT_EQ(MessageBox(l.loop, palette, text).Run(), MessageBox::kEscaped);
  const std::optional<Event> polled = l.loop.Poll();
  ASSERT_TRUE(polled);
  EXPECT_TRUE(polled->closing);
}

// A terminal that hung up closes the dialogs as a shut-down does.
TEST(EventLoop, ALostTerminalBeginsTheClosing) {
  Loop l;
  l.terminal.lost = true;
  EXPECT_TRUE(l.loop.Next().closing);
  EXPECT_TRUE(l.loop.Closing());
}

}  // namespace
}  // namespace moltrane
