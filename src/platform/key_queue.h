#pragma once
// The keyboard buffer: keys typed by the operator (or pushed by a test or the simulated machine)
// wait here until a loop polls them.
#include <deque>
#include <optional>

#include "platform/keys.h"

namespace moltrane {

class KeyQueue {
 public:
  void Push(KeyCode key) { keys_.push_back(key); }
  bool KeyWaiting() const { return !keys_.empty(); }
  std::optional<KeyCode> Pop() {
    if (keys_.empty()) return std::nullopt;
    KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Clear() { keys_.clear(); }

 private:
  std::deque<KeyCode> keys_;
};

}  // namespace moltrane
