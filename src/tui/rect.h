#pragma once
// A rectangle of screen cells, corners included: what a window or box covers.
namespace moltrane {

struct Rect {
  int left = 1, top = 1, right = 1, bottom = 1;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Contains(int column, int row) const {
    return column >= left && column <= right && row >= top && row <= bottom;
  }
  bool operator==(const Rect&) const = default;
};

// A rectangle of `width` x `height` cells in the middle of the 80 x 25 screen.
Rect CentredRect(int width, int height);

}  // namespace moltrane
