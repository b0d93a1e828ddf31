#pragma once
// The subroutine return stack: twenty entries of return information (for the disk source the
// calling line's number). `top` is the number of the next free entry, 1 to 21.
#include <array>
#include <cstdint>

namespace moltrane {

class ReturnStack {
 public:
  static constexpr int kDepth = 20;

  void Clear() {
    entries_.fill(0);
    top_ = 1;
  }
  // Does nothing when full.
  void Push(std::int32_t entry) {
    if (Full()) return;
    entries_[static_cast<std::size_t>(top_ - 1)] = entry;
    ++top_;
  }
  // 0 and no change when empty.
  std::int32_t Pop() {
    if (Empty()) return 0;
    --top_;
    return entries_[static_cast<std::size_t>(top_ - 1)];
  }
  bool Empty() const { return top_ <= 1; }
  bool Full() const { return top_ > kDepth; }
  int Top() const { return top_; }

 private:
  std::array<std::int32_t, kDepth> entries_{};
  int top_ = 1;
};

}  // namespace moltrane
