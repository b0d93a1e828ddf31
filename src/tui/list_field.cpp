/*
 * Places a scrolling list in a form, shifting drawing and clicks by the field's own column and
 * row. Replies of the list to keys and clicks pass through From, which reports a moved selection
 * to on_move_ and turns a chosen line into Activated. The choose handler runs only in Activate.
 */
#include "tui/list_field.h"

namespace moltrane {

void ListField::Draw(const FormCanvas& canvas, bool) const {
  const Role text = Enabled() ? Role::ListText : Role::FieldDisabled;
  // A disabled field uses one role for both, so its selection does not stand out.
  const Role selected = Enabled() ? Role::ListSelected : Role::FieldDisabled;
  view_.Draw(canvas.screen, canvas.left + column_, canvas.top + row_, canvas.palette[text], canvas.palette[selected]);
}

bool ListField::Contains(int column, int row) const {
  return column >= column_ && column < column_ + view_.Width() && row >= row_ && row < row_ + view_.Height();
}

FieldReply ListField::From(ListView::Reply reply) {
  switch (reply) {
    case ListView::Reply::Ignored:
      return FieldReply::Ignored;
    case ListView::Reply::Handled:
      return FieldReply::Handled;
    case ListView::Reply::Moved:
      if (on_move_) on_move_(view_.Selected());
      return FieldReply::Handled;
    case ListView::Reply::Chosen:
      return FieldReply::Activated;
  }
  return FieldReply::Ignored;
}

FieldReply ListField::Key(const KeyEvent& key) { return From(view_.Key(key)); }

// The list counts lines from its own top, so the field's row is taken off first.
FieldReply ListField::Click(int, int row, bool double_click) { return From(view_.Click(row - row_, double_click)); }

FormStep ListField::Activate(Form& form) {
  // The handler is tested because calling an empty std::function throws.
  if (view_.Selected() < 0 || !on_choose_) return FormStep::Stay;
  return on_choose_(form, view_.Selected()) == ButtonOutcome::Close ? FormStep::Close : FormStep::Stay;
}

}  // namespace moltrane
