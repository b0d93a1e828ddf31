#pragma once
// Tells a double click from two single ones: a second left press on the same cell soon after the
// first, on the terminal's clock.
#include <cstdint>

#include "tui/events.h"

namespace moltrane {

class DoubleClick {
 public:
  static constexpr std::uint64_t kIntervalMs = 400;

  // Whether this press completes a double click. A third press starts a new pair.
  bool Press(const MouseEvent& press, std::uint64_t now_ms) {
    const bool second = pending_ && press.column == column_ && press.row == row_ && now_ms - at_ms_ <= kIntervalMs;
    pending_ = !second;
    column_ = press.column;
    row_ = press.row;
    at_ms_ = now_ms;
    return second;
  }

 private:
  bool pending_ = false;
  int column_ = 0, row_ = 0;
  std::uint64_t at_ms_ = 0;
};

}  // namespace moltrane
