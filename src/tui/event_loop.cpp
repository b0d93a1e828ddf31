/*
 * Takes events from one source after another and offers them to the handlers before a caller sees
 * them. Next keeps going until an event is left over, running the idle handlers in between, while
 * Poll gives up once Take finds nothing. Both handler kinds share one list and one id count, and
 * an entry leaves its other function empty, so the walks test before they call.
 */
#include "tui/event_loop.h"

#include <algorithm>

namespace moltrane {

namespace {
// How long a wait sleeps between two rounds of the idle handlers.
constexpr int kIdleRoundMs = 50;
}  // namespace

EventLoop::HandlerId EventLoop::AddKeyHandler(KeyHandler handler) {
  handlers_.push_back({next_id_, std::move(handler), {}});
  return next_id_++;
}

EventLoop::HandlerId EventLoop::AddIdleHandler(IdleHandler handler) {
  handlers_.push_back({next_id_, {}, std::move(handler)});
  return next_id_++;
}

void EventLoop::Remove(HandlerId id) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; }),
                  handlers_.end());
}

std::optional<Event> EventLoop::Take(int timeout_ms) {
  if (closing_ || terminal_.Lost()) {
    // Keeps a lost terminal as a lasting state: later waits end at once too, ahead of events still
    // queued.
    closing_ = true;
    return Event::Closing();
  }
  if (!queue_.empty()) {
    const Event event = queue_.front();
    queue_.pop_front();
    return event;
  }
  return terminal_.Read(timeout_ms);
}

bool EventLoop::Handled(const Event& event) {
  // A copy: a handler may add or remove handlers.
  const std::vector<Entry> chain = handlers_;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it->key && it->key(event) == HandlerResult::Handled) return true;
  }
  return false;
}

void EventLoop::RunIdle() {
  const std::vector<Entry> chain = handlers_;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (it->idle) it->idle();
}

Event EventLoop::Next() {
  for (;;) {
    Show();
    const std::optional<Event> event = Take(kIdleRoundMs);
    if (!event) {
      RunIdle();
      continue;
    }
    // The shut-down's Esc reaches the dialog itself, past every handler.
    if (event->closing || !Handled(*event)) return *event;
  }
}

std::optional<Event> EventLoop::Poll(int timeout_ms) {
  for (;;) {
    const std::optional<Event> event = Take(timeout_ms);
    if (!event) return std::nullopt;
    if (event->closing || !Handled(*event)) return event;
    // Once a handler has used the wait, just input that is already there is looked at.
    timeout_ms = 0;
  }
}

void EventLoop::DropWaitingInput() {
  queue_.clear();
  terminal_.DropWaitingInput();
}

}  // namespace moltrane
