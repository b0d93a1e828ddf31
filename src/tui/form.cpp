/*
 * Runs a modal dialog over the fields it owns: Run saves the cells behind it, picks the first
 * focus, then draws, waits for one event and handles it until a handler answers Flow::Closed.
 * Except for Esc, a key is offered to the focused field first, and its answer goes through Reply,
 * which runs the change handler, rings the bell or passes the field to Choose. focus_ is an index
 * into fields_, with -1 for no focus. loop_ is set only while Run is active, so it doubles as the
 * sign that the form is open.
 */
#include "tui/form.h"

#include <algorithm>

#include "tui/hot_keys.h"
#include "tui/saved_cells.h"

namespace moltrane {

// The minimum of 3 leaves one cell inside the border. Cells count from 1: on an 80-column screen a
// width of 40 gives left_ = (80 - 40) / 2 + 1 = 21, and the frame spans 21 to 60.
Form::Form(std::string title, int width, int height)
    : title_(std::move(title)),
      width_(std::clamp(width, 3, kScreenColumns)),
      height_(std::clamp(height, 3, kScreenRows)),
      left_((kScreenColumns - width_) / 2 + 1), top_((kScreenRows - height_) / 2 + 1) {}

void Form::MoveTo(int left, int top) {
  left_ = std::clamp(left, 1, kScreenColumns - width_ + 1);
  top_ = std::clamp(top, 1, kScreenRows - height_ + 1);
}

ButtonField& Form::AddButton(int column, int row, std::string label, int id, ButtonKind kind,
                             ButtonField::PressHandler on_press) {
  return Add<ButtonField>(column, row, std::move(label), id, kind, std::move(on_press));
}

int Form::AddText(int column, int row, std::string text) {
  texts_.push_back({column, row, std::move(text)});
  return static_cast<int>(texts_.size()) - 1;
}

void Form::SetText(int index, std::string text) {
  if (index < 0 || index >= static_cast<int>(texts_.size())) return;
  texts_[static_cast<std::size_t>(index)].text = std::move(text);
}

// A field that is not in this form gives -1, and Run then falls back to the first focusable field.
void Form::StartAt(const FormField& field) { start_ = IndexOf(field); }

int Form::IndexOf(const FormField& field) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].get() == &field) return static_cast<int>(i);
  return -1;
}

void Form::Commit() {
  for (const auto& field : fields_) field->Commit();
}

void Form::Draw(TextScreen& screen, const Palette& palette) const {
  const int right = left_ + width_ - 1, bottom = top_ + height_ - 1;
  screen.Fill(left_ + 1, top_ + 1, right - 1, bottom - 1, ' ', palette[Role::BoxText]);
  screen.Frame(left_, top_, right, bottom, palette[Role::BoxFrame], true, title_);
  const FormCanvas canvas{screen, palette, left_, top_};
  for (const Text& text : texts_) canvas.Label(text.column, text.row, text.text, Role::BoxText, Role::BoxHighlight);
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->Draw(canvas, static_cast<int>(i) == focus_);
  const FormField* focused = Focused();
  const auto cursor = focused ? focused->Cursor() : std::nullopt;
  if (cursor) screen.ShowCursor(left_ + cursor->first, top_ + cursor->second);
  else screen.HideCursor();
}

FormResult Form::Run(EventLoop& loop, const Palette& palette) {
  TextScreen& screen = loop.Screen();
  // The saved rectangle is fixed here from the form's present place and size, so MoveTo belongs
  // before Run.
  const SavedCells behind(screen, left_, top_, left_ + width_ - 1, top_ + height_ - 1);
  loop_ = &loop;
  result_ = {};
  focus_ = -1;
  if (start_ >= 0 && fields_[static_cast<std::size_t>(start_)]->Focusable()) focus_ = start_;
  else MoveFocus(1);
  if (FormField* field = Focused()) field->Enter();
  for (;;) {
    Draw(screen, palette);
    const Event event = loop.Next();
    Flow flow = Flow::Open;
    if (event.kind == Event::Kind::Key) flow = HandleKey(event.key);
    else if (event.IsClick()) flow = HandleClick(event.mouse);
    if (flow == Flow::Closed) break;
  }
  loop_ = nullptr;
  return result_;
}

Form::Flow Form::HandleKey(const KeyEvent& key) {
  if (key.key == keys::kEsc) {
    result_ = {true, false, 0};
    return Flow::Closed;
  }
  // The focused field sees the key before the form does, so an edit field can use up plain letters
  // that would otherwise be hot keys. Only an Ignored reply lets the key go on to navigation.
  if (FormField* field = Focused()) {
    const FieldReply reply = field->Key(key);
    if (reply != FieldReply::Ignored) return Reply(*field, reply);
  }
  if (IsBackTab(key) || key.key == keys::kUp) {
    MoveFocus(-1);
  } else if (key.key == keys::kTab || key.key == keys::kDown) {
    MoveFocus(1);
  } else if (key.key == keys::kEnter) {
    if (FormField* button = DefaultButton()) return Choose(*button);
  } else if (const char letter = AltLetter(key); letter != 0) {
    return HotKey(letter);
  } else if (const char c = TypedChar(key); c != 0 && c != ' ') {
    return HotKey(UpperLetter(c));
  }
  return Flow::Open;
}

Form::Flow Form::HandleClick(const MouseEvent& press) {
  // Every press is recorded, even one that hits no field, so the double-click state follows the
  // real sequence of clicks.
  const bool twice = double_click_.Press(press, loop_->Term().NowMs());
  const int column = press.column - left_, row = press.row - top_;
  for (const auto& owned : fields_) {
    FormField& field = *owned;
    if (!field.Focusable() || !field.Contains(column, row)) continue;
    if (!field.NeedsValidFocus()) return Choose(field);  // Cancel: whatever the focused field holds
    if (&field != Focused() && !FocusOn(field)) return Flow::Open;
    return Reply(field, field.Click(column, row, twice));
  }
  return Flow::Open;
}

Form::Flow Form::Reply(FormField& field, FieldReply reply) {
  switch (reply) {
    case FieldReply::Ignored:
      break;
    case FieldReply::Handled:
      Changed();
      break;
    case FieldReply::Refused:
      loop_->Term().Bell();
      break;
    case FieldReply::Activated:
      return Choose(field);
  }
  return Flow::Open;
}

Form::Flow Form::Choose(FormField& field) {
  if (!field.Focusable()) return Flow::Open;
  // The value being edited is left first, as if the focus moved to the button: a number out of
  // its range stops OK, never Cancel.
  if (field.NeedsValidFocus() && !LeaveFocused()) return Flow::Open;
  switch (field.Activate(*this)) {
    case FormStep::Stay:
      Changed();
      return Flow::Open;
    case FormStep::CloseAccepted:
      // Activate runs first because a button's press handler may still keep the form open; the
      // values are handed back only once closing is certain.
      Commit();
      result_ = {false, true, field.Id()};
      return Flow::Closed;
    case FormStep::Close:
      result_ = {false, false, field.Id()};
      return Flow::Closed;
  }
  return Flow::Open;
}

Form::Flow Form::HotKey(char letter) {
  for (const auto& owned : fields_) {
    FormField& field = *owned;
    if (!field.Focusable() || field.HotLetter() != letter) continue;
    if (field.ActsOnHotLetter()) return Choose(field);
    FocusOn(field);
    return Flow::Open;
  }
  return Flow::Open;
}

bool Form::LeaveFocused() {
  FormField* field = Focused();
  if (field == nullptr || field->Leave()) return true;
  loop_->Term().Bell();
  return false;
}

// While the form is closed no field is asked to leave, but Run resets focus_ anyway, so the
// opening focus is chosen with StartAt. Focusing the field that already has the focus succeeds
// without a Leave or Enter.
bool Form::FocusOn(const FormField& field) {
  const int index = IndexOf(field);
  if (index < 0 || !field.Focusable()) return false;
  if (index == focus_) return true;
  if (loop_ != nullptr && !LeaveFocused()) return false;
  focus_ = index;
  fields_[static_cast<std::size_t>(index)]->Enter();
  return true;
}

void Form::MoveFocus(int direction) {
  const int count = static_cast<int>(fields_.size());
  if (count == 0) return;
  if (focus_ >= 0 && loop_ != nullptr && !LeaveFocused()) return;
  int index = focus_;
  for (int n = 0; n < count; ++n) {
    // Steps one field with wrap-around. From no focus (-1) with 4 fields, forward gives (-1 + 1 +
    // 4) % 4 = 0 and backward gives (0 - 1 + 4) % 4 = 3.
    index = ((index < 0 && direction < 0 ? 0 : index) + direction + count) % count;
    if (fields_[static_cast<std::size_t>(index)]->Focusable()) {
      focus_ = index;
      fields_[static_cast<std::size_t>(index)]->Enter();
      return;
    }
  }
  focus_ = -1;
}

void Form::Changed() {
  if (on_change_) on_change_(*this);
  // The dialog may have disabled the field that had the focus.
  if (FormField* field = Focused(); field != nullptr && !field->Focusable()) {
    const int from = focus_;
    // Leave is not asked here: a disabled field with an unacceptable value could otherwise hold
    // the focus. The search goes on from the next field and wraps, and focus_ stays -1 if no field
    // can take it.
    focus_ = -1;
    const int count = static_cast<int>(fields_.size());
    for (int n = 1; n <= count; ++n) {
      const int index = (from + n) % count;
      if (fields_[static_cast<std::size_t>(index)]->Focusable()) {
        focus_ = index;
        fields_[static_cast<std::size_t>(index)]->Enter();
        break;
      }
    }
  }
}

// The first match is returned even when it is disabled; Choose then does nothing, so Enter does
// not fall through to another Accept button. An explicit default whose id matches no button also
// leaves Enter without effect.
FormField* Form::DefaultButton() const {
  for (const auto& field : fields_) {
    const auto* button = dynamic_cast<const ButtonField*>(field.get());
    if (button == nullptr) continue;
    if (has_default_ ? button->Id() == default_id_ : button->Kind() == ButtonKind::Accept) return field.get();
  }
  return nullptr;
}

}  // namespace moltrane
