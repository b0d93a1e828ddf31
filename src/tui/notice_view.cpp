/*
 * Draws a framed notice over the screen and later puts back the cells it covered. The flag open_
 * ties the two together: under_ holds valid cells only while it is set.
 */
#include "tui/notice_view.h"

#include <algorithm>

namespace moltrane {

void NoticeView::Show(TextScreen& screen, const Palette& palette, std::string_view title, std::string_view text) {
  // Saving again while open would store the notice itself, and Close would then put that back.
  if (!open_) {
    for (int row = kTop; row <= kBottom; ++row)
      for (int column = kLeft; column <= kRight; ++column)
        under_[static_cast<std::size_t>((row - kTop) * kWidth + (column - kLeft))] = screen.At(column, row);
    open_ = true;
  }
  const std::uint8_t attribute = palette[Role::Notice];
  screen.Fill(kLeft, kTop, kRight, kBottom, ' ', attribute);
  screen.Frame(kLeft, kTop, kRight, kBottom, attribute, true, title);
  const std::vector<std::string> lines = BoxLines(text);
  const int inside = kHeight - 2;
  const int count = std::min(static_cast<int>(lines.size()), inside);
  // Nine rows lie inside the frame and further lines are dropped. Three lines start at row 5 + 1 +
  // (9 - 3) / 2 = 9.
  const int first = kTop + 1 + (inside - count) / 2;
  // Only the foreground is taken, so highlighted text keeps the notice's background.
  const std::uint8_t highlight = palette[Role::BoxHighlight] & 0x0F;
  for (int n = 0; n < count; ++n) {
    const std::string& line = lines[static_cast<std::size_t>(n)];
    const int width = std::min(LabelWidth(line), kWidth - 2);
    const int column = kLeft + 1 + (kWidth - 2 - width) / 2;
    screen.WriteLabel(column, first + n, line, attribute, static_cast<std::uint8_t>((attribute & 0xF0) | highlight));
  }
}

void NoticeView::Close(TextScreen& screen) {
  if (!open_) return;
  for (int row = kTop; row <= kBottom; ++row)
    for (int column = kLeft; column <= kRight; ++column) {
      const Cell& cell = under_[static_cast<std::size_t>((row - kTop) * kWidth + (column - kLeft))];
      screen.PutCell(column, row, cell);
    }
  open_ = false;
}

}  // namespace moltrane
