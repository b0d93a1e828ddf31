/*
 * Draws a button, tells which cells and keys press it, and turns a press into the step the form
 * must take.
 */
#include "tui/form_button.h"

#include "tui/hot_keys.h"

namespace moltrane {

void ButtonField::Draw(const FormCanvas& canvas, bool focused) const {
  Role text = focused ? Role::ButtonFocused : Role::Button;
  Role letter = focused ? Role::ButtonFocusedLetter : Role::ButtonLetter;
  if (!Enabled()) text = letter = Role::ButtonDisabled;
  canvas.Label(column_, row_, label_, text, letter);
}

bool ButtonField::Contains(int column, int row) const {
  return row == row_ && column >= column_ && column < column_ + LabelWidth(label_);
}

FieldReply ButtonField::Key(const KeyEvent& key) {
  if (key.key == keys::kEnter || TypedChar(key) == ' ') return FieldReply::Activated;
  return FieldReply::Ignored;
}

FormStep ButtonField::Activate(Form& form) {
  // The handler has the first word, whatever the kind: Stay keeps even a Cancel button's form
  // open. Without a handler the kind alone decides.
  if (on_press_ && on_press_(form) == ButtonOutcome::Stay) return FormStep::Stay;
  switch (kind_) {
    case ButtonKind::Accept:
      return FormStep::CloseAccepted;
    case ButtonKind::Cancel:
    case ButtonKind::Command:
      return FormStep::Close;
  }
  return FormStep::Close;
}

}  // namespace moltrane
