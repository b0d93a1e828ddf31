/*
 * Draws a group's border cell by cell on the form's canvas: the sides first, then the four
 * corners, then the title.
 */
#include "ui/spindle_speed_frame.h"

namespace moltrane {

namespace {
constexpr std::uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr std::uint8_t kHorizontal = 0xC4, kVertical = 0xB3;
}  // namespace

void GroupFrame::Draw(const FormCanvas& canvas, bool) const {
  // The far edges count the border itself: column 2 with width 20 ends at 21. The title goes last
  // because it overwrites part of the top side, starting one cell right of the corner.
  const int right = column_ + width_ - 1, bottom = row_ + height_ - 1;
  for (int column = column_ + 1; column < right; ++column) {
    canvas.Put(column, row_, kHorizontal, Role::BoxText);
    canvas.Put(column, bottom, kHorizontal, Role::BoxText);
  }
  for (int row = row_ + 1; row < bottom; ++row) {
    canvas.Put(column_, row, kVertical, Role::BoxText);
    canvas.Put(right, row, kVertical, Role::BoxText);
  }
  canvas.Put(column_, row_, kTopLeft, Role::BoxText);
  canvas.Put(right, row_, kTopRight, Role::BoxText);
  canvas.Put(column_, bottom, kBottomLeft, Role::BoxText);
  canvas.Put(right, bottom, kBottomRight, Role::BoxText);
  canvas.Write(column_ + 1, row_, title_, Role::BoxText);
}

}  // namespace moltrane
