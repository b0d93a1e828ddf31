#pragma once
// The cells under a box or window, taken before it is drawn and put back when it goes, so that
// closing it shows exactly what was there. The cursor is kept with them: a box that shows its
// own cursor leaves the screen's as it found it.
#include <vector>

#include "tui/rect.h"
#include "tui/text_screen.h"

namespace moltrane {

class SavedArea {
 public:
  SavedArea() = default;
  SavedArea(const TextScreen& screen, const Rect& area) { Take(screen, area); }

  void Take(const TextScreen& screen, const Rect& area);
  // Writes the saved cells back (only those that differ now count as changed).
  void Restore(TextScreen& screen) const;
  const Rect& Area() const { return area_; }

 private:
  Rect area_;
  std::vector<Cell> cells_;
  bool cursor_shown_ = false;
  int cursor_column_ = 1, cursor_row_ = 1;
};

}  // namespace moltrane
