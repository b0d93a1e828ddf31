/*
 * Plays a queue of scripted steps as terminal input. Read takes events from its front, lets pauses
 * pass as virtual time, and answers a wait on an empty queue with Esc.
 */
#include "tui/memory_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>

namespace moltrane {

namespace {
constexpr int kUnansweredLimit = 1000;
}  // namespace

void MemoryTerminal::Flush(TextScreen& screen) {
  ++flushes;
  screen.ClearDamage();
}

// The cast through unsigned char keeps bytes above 127 from turning into negative key codes.
void MemoryTerminal::PushText(const std::string& text) {
  for (char c : text) PushKey(static_cast<KeyCode>(static_cast<unsigned char>(c)));
}

void MemoryTerminal::PushMouse(int column, int row, MouseButton button) {
  PushEvent(Event::Of(MouseEvent{button, true, column, row}));
  PushEvent(Event::Of(MouseEvent{button, false, column, row}));
}

void MemoryTerminal::DropWaitingInput() {
  while (!script_.empty() && script_.front().kind == Step::Kind::Event) script_.pop_front();
}

std::optional<Event> MemoryTerminal::Read(int timeout_ms) {
  if (!script_.empty()) {
    // A step of either kind ends the run of unanswered waits, so only waits in a row count towards
    // the limit.
    unanswered_in_a_row_ = 0;
    Step& step = script_.front();
    if (step.kind == Step::Kind::Event) {
      const Event event = step.event;
      script_.pop_front();
      return event;
    }
    // A pause: time passes in rounds of the wait, so idle handlers see it go by.
    const std::uint64_t passed = std::min<std::uint64_t>(step.ms, timeout_ms > 0 ? timeout_ms : step.ms);
    // A pause of 250 read with a timeout of 100 takes three reads: 100, 100 and 50. Without a
    // positive timeout the whole rest passes in one read.
    now_ms_ += passed;
    step.ms -= passed;
    if (step.ms == 0) script_.pop_front();
    return std::nullopt;
  }
  if (timeout_ms == 0) return std::nullopt;  // a poll finds nothing: no wait
  ++unanswered;
  if (on_unanswered) on_unanswered();
  // The 1001st unanswered wait in a row aborts.
  if (++unanswered_in_a_row_ > kUnansweredLimit) {
    std::fputs("The script of the memory terminal left a wait unanswered.\n", stderr);
    std::abort();
  }
  return Event::Of(KeyEvent{keys::kEsc, 0});
}

}  // namespace moltrane
