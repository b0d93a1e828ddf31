#pragma once
// The notice window: columns 10 to 65, rows 5 to 15, white on blue, its title in the top border
// and its "|"-separated lines centred one below the other about the window's middle. It stays on
// screen while the core works (a countdown, a wait on an input) and waits for no key; closing it
// puts back what it covered. Showing it again while open rewrites it in place.
#include <array>
#include <string_view>

#include "tui/palette.h"
#include "tui/text_screen.h"

namespace moltrane {

class NoticeView {
 public:
  static constexpr int kLeft = 10, kTop = 5, kRight = 65, kBottom = 15;

  void Show(TextScreen& screen, const Palette& palette, std::string_view title, std::string_view text);
  void Close(TextScreen& screen);
  bool Open() const { return open_; }

 private:
  static constexpr int kWidth = kRight - kLeft + 1, kHeight = kBottom - kTop + 1;
  std::array<Cell, kWidth * kHeight> under_{};
  bool open_ = false;
};

}  // namespace moltrane
