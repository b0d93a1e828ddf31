/*
 * Translates positions inside a form to screen cells and gives labelled fields their shared
 * layout, hit test and colours.
 */
#include "tui/form_field.h"

#include <algorithm>

namespace moltrane {

void FormCanvas::Put(int column, int row, std::uint8_t code, Role role) const {
  screen.Put(left + column, top + row, code, palette[role]);
}

void FormCanvas::Write(int column, int row, std::string_view text, Role role) const {
  screen.Write(left + column, top + row, text, palette[role]);
}

void FormCanvas::WritePadded(int column, int row, std::string_view text, int width, Role role) const {
  // A negative width must become 0 before the cast, or it would turn into a huge count and show
  // the whole text. With "abc" and width 5, blanks follow at offsets 3 and 4.
  const std::string_view shown = text.substr(0, static_cast<std::size_t>(std::max(width, 0)));
  Write(column, row, shown, role);
  for (int n = static_cast<int>(shown.size()); n < width; ++n) Put(column + n, row, ' ', role);
}

int FormCanvas::Label(int column, int row, std::string_view label, Role role, Role letter) const {
  return screen.WriteLabel(left + column, top + row, label, palette[role], palette[letter]);
}

// The width is taken from the member label_, since the parameter has been moved from by then. A
// label 5 cells wide at column 2 puts the value at 2 + 5 + 1 = 8.
LabelledField::LabelledField(FieldPlace place, std::string label)
    : place_(place), label_(std::move(label)),
      value_column_(place.value_column > 0 ? place.value_column
                                           : place.column + LabelWidth(label_) + (label_.empty() ? 0 : 1)) {}

char LabelledField::HotLetter() const { return LabelLetter(label_); }

// The blank between label and value belongs to neither, so a click there misses the field.
bool LabelledField::Contains(int column, int row) const {
  if (row != place_.row) return false;
  const bool on_label = column >= place_.column && column < place_.column + LabelWidth(label_);
  const bool on_value = column >= value_column_ && column < value_column_ + ValueWidth();
  return on_label || on_value;
}

void LabelledField::DrawLabel(const FormCanvas& canvas) const {
  if (label_.empty()) return;
  if (Enabled()) canvas.Label(place_.column, place_.row, label_, Role::FieldLabel, Role::BoxHighlight);
  else canvas.Label(place_.column, place_.row, label_, Role::FieldDisabled, Role::FieldDisabled);
}

Role LabelledField::ValueRole(bool focused) const {
  if (!Enabled()) return Role::FieldDisabled;
  return focused ? Role::FieldFocused : Role::Field;
}

}  // namespace moltrane
