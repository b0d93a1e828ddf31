/*
 * Copies a rectangle of cells and the cursor, and writes them back in the same row-by-row order,
 * so cells_ needs no coordinates. Restore leaves the copy in place and can be repeated; Take
 * replaces it.
 */
#include "tui/saved_area.h"

#include <algorithm>

namespace moltrane {

void SavedArea::Take(const TextScreen& screen, const Rect& area) {
  area_ = area;
  cells_.clear();
  // A negative product would turn into a huge size_t.
  cells_.reserve(static_cast<std::size_t>(std::max(0, area.Width() * area.Height())));
  for (int row = area.top; row <= area.bottom; ++row)
    for (int column = area.left; column <= area.right; ++column) cells_.push_back(screen.At(column, row));
  cursor_shown_ = screen.CursorShown();
  cursor_column_ = screen.CursorColumn();
  cursor_row_ = screen.CursorRow();
}

void SavedArea::Restore(TextScreen& screen) const {
  std::size_t i = 0;
  for (int row = area_.top; row <= area_.bottom; ++row)
    for (int column = area_.left; column <= area_.right; ++column, ++i)
      if (i < cells_.size()) screen.PutCell(column, row, cells_[i]);
  if (cursor_shown_) screen.ShowCursor(cursor_column_, cursor_row_);
  else screen.HideCursor();
}

}  // namespace moltrane
