/*
 * Ties the saved cells to an object's lifetime: the constructor copies them and the destructor
 * writes them back in the same order. The screen must outlive the object, and overlapping windows
 * must close in reverse order of opening.
 */
#include "tui/saved_cells.h"

namespace moltrane {

SavedCells::SavedCells(TextScreen& screen, int left, int top, int right, int bottom)
    : screen_(screen), left_(left), top_(top), right_(right), bottom_(bottom),
      cursor_shown_(screen.CursorShown()), cursor_column_(screen.CursorColumn()), cursor_row_(screen.CursorRow()) {
  for (int row = top_; row <= bottom_; ++row)
    for (int column = left_; column <= right_; ++column) cells_.push_back(screen_.At(column, row));
}

SavedCells::~SavedCells() {
  std::size_t i = 0;
  for (int row = top_; row <= bottom_; ++row)
    for (int column = left_; column <= right_; ++column, ++i)
      screen_.PutCell(column, row, cells_[i]);
  if (cursor_shown_) screen_.ShowCursor(cursor_column_, cursor_row_);
  else screen_.HideCursor();
}

}  // namespace moltrane
