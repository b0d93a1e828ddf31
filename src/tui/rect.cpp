/*
 * Centres a box after clamping it to the screen; an odd spare column goes right, so width 55
 * starts at column 13.
 */
#include "tui/rect.h"

#include <algorithm>

#include "tui/text_screen.h"

namespace moltrane {

Rect CentredRect(int width, int height) {
  width = std::clamp(width, 1, kScreenColumns);
  height = std::clamp(height, 1, kScreenRows);
  const int left = (kScreenColumns - width) / 2 + 1;
  const int top = (kScreenRows - height) / 2 + 1;
  return {left, top, left + width - 1, top + height - 1};
}

}  // namespace moltrane
