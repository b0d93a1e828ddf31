#pragma once
// The toolkit's one event loop: the screen, the terminal behind it and the queue of events, with
// chains of key and idle handlers. Every modal window runs its own wait through Next(), which
// shows the screen, runs the idle handlers while nothing comes and gives each event to the key
// handlers first; the core polls through Poll() without waiting. A key can be pushed into the
// queue as if typed.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "tui/events.h"
#include "tui/terminal.h"
#include "tui/text_screen.h"

namespace moltrane {

// What a handler did with an event.
enum class HandlerResult : std::uint8_t { Ignored, Handled };

class EventLoop {
 public:
  using KeyHandler = std::function<HandlerResult(const Event& event)>;
  using IdleHandler = std::function<void()>;
  using HandlerId = int;

  EventLoop(TextScreen& screen, Terminal& terminal) : screen_(screen), terminal_(terminal) {}

  TextScreen& Screen() { return screen_; }
  Terminal& Term() { return terminal_; }

  void Push(const Event& event) { queue_.push_back(event); }
  // From now on every wait ends at once with Event::Closing(): the program is shutting down
  // (a signal, the terminal gone) and each open dialog closes as on Esc.
  void BeginClosing() { closing_ = true; }
  bool Closing() const { return closing_; }
  void PushKey(KeyCode key, std::uint8_t modifiers = 0) { Push(Event::Of(KeyEvent{key, modifiers})); }

  // Handlers added later are asked first; a handled event goes no further.
  HandlerId AddKeyHandler(KeyHandler handler);
  HandlerId AddIdleHandler(IdleHandler handler);
  void Remove(HandlerId id);

  // Shows the screen and waits for the next event that no key handler took.
  Event Next();
  // The next such event if one is there, waiting at most `timeout_ms` for the first input
  // (0: not at all). Input that a handler took ends the wait.
  std::optional<Event> Poll(int timeout_ms = 0);
  // Forgets the events queued and the terminal's waiting input.
  void DropWaitingInput();
  // Shows the screen now.
  void Show() { terminal_.Flush(screen_); }

 private:
  std::optional<Event> Take(int timeout_ms);
  bool Handled(const Event& event);
  void RunIdle();

  struct Entry {
    HandlerId id;
    KeyHandler key;
    IdleHandler idle;
  };
  TextScreen& screen_;
  Terminal& terminal_;
  std::deque<Event> queue_;
  bool closing_ = false;
  std::vector<Entry> handlers_;
  HandlerId next_id_ = 1;
};

}  // namespace moltrane
