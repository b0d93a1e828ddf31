#pragma once
// A titled box of single lines drawn inside a dialog around a group of its fields. It takes no
// focus and no clicks; add it before the fields it surrounds.
#include <string>

#include "tui/form_field.h"

namespace moltrane {

class GroupFrame final : public FormField {
 public:
  // The box from (column, row) over `width` x `height` cells, border included.
  GroupFrame(int column, int row, int width, int height, std::string title)
      : column_(column), row_(row), width_(width), height_(height), title_(std::move(title)) {}

  bool Focusable() const override { return false; }
  bool Contains(int, int) const override { return false; }
  void Draw(const FormCanvas& canvas, bool focused) const override;

 private:
  int column_, row_, width_, height_;
  std::string title_;
};

}  // namespace moltrane
