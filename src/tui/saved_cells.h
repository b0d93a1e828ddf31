#pragma once
// What a modal window covers: the cells of its rectangle and the cursor, taken when it opens and
// put back when it closes, so the screen behind reappears as it was.
#include <vector>

#include "tui/text_screen.h"

namespace moltrane {

class SavedCells {
 public:
  SavedCells(TextScreen& screen, int left, int top, int right, int bottom);
  ~SavedCells();
  SavedCells(const SavedCells&) = delete;
  SavedCells& operator=(const SavedCells&) = delete;

 private:
  TextScreen& screen_;
  int left_, top_, right_, bottom_;
  std::vector<Cell> cells_;
  bool cursor_shown_;
  int cursor_column_, cursor_row_;
};

}  // namespace moltrane
