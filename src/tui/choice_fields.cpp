/*
 * Form fields for picking a value: one that steps through its choices in place, a group of radio
 * buttons, and a check box. Key and Click change only the index or the flag held in the field,
 * without calling the store function, and Draw paints from it. The two fields with choices keep
 * their index on an existing choice, or at 0 when there are none.
 */
#include "tui/choice_fields.h"

#include <algorithm>

#include "tui/hot_keys.h"

namespace moltrane {

namespace {
constexpr std::uint8_t kRadioDot = 7;  // the bullet of code page 437
constexpr int kRadioGap = 2;          // blanks between choices side by side

bool IsSpace(const KeyEvent& key) { return TypedChar(key) == ' '; }
}  // namespace

std::vector<std::string> ChoiceList(std::string_view texts) { return BoxLines(texts); }

// --- CycleField ---

CycleField::CycleField(FieldPlace place, std::string label, int index, std::vector<std::string> choices,
                       std::function<void(int)> store)
    : LabelledField(place, std::move(label)), choices_(std::move(choices)), index_(0), width_(1),
      store_(std::move(store)) {
  // The widest choice sets the width, at least 1, so the field keeps its size while stepping. The
  // loop reads the member because the parameter has been moved from.
  for (const std::string& choice : choices_) width_ = std::max(width_, static_cast<int>(choice.size()));
  SetIndex(index);
}

void CycleField::SetIndex(int index) {
  const int count = static_cast<int>(choices_.size());
  // An empty list is handled apart, as clamp would get an upper limit of -1, below its lower one.
  index_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

void CycleField::Step(int by) {
  const int count = static_cast<int>(choices_.size());
  // The remainder of a negative number is negative in C++, so count is added before the second
  // one: from index 0 of 3, a step of -1 gives -1, then 2, which wraps to the last choice.
  if (count > 0) index_ = ((index_ + by) % count + count) % count;
}

FieldReply CycleField::Key(const KeyEvent& key) {
  if (IsSpace(key) || key.key == keys::kRight) Step(1);
  else if (key.key == keys::kLeft) Step(-1);
  else return FieldReply::Ignored;
  return FieldReply::Handled;
}

FieldReply CycleField::Click(int column, int, bool) {
  if (column >= ValueColumn()) Step(1);  // a click on the label only focuses
  return FieldReply::Handled;
}

void CycleField::Draw(const FormCanvas& canvas, bool focused) const {
  DrawLabel(canvas);
  // The conditional yields a temporary string, which the reference keeps alive until Draw ends.
  const std::string& shown = choices_.empty() ? std::string() : choices_[static_cast<std::size_t>(index_)];
  canvas.WritePadded(ValueColumn(), Row(), shown, width_, ValueRole(focused));
}

// --- RadioField ---

RadioField::RadioField(FieldPlace place, std::string label, int index, std::vector<std::string> choices,
                       RadioLayout layout, std::function<void(int)> store)
    : LabelledField(place, std::move(label)), choices_(std::move(choices)), layout_(layout), index_(0),
      store_(std::move(store)) {
  SetIndex(index);
}

void RadioField::SetIndex(int index) {
  const int count = static_cast<int>(choices_.size());
  index_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

// Four cells for the brackets, the mark between them and a blank, then the label.
int RadioField::ChoiceWidth(int i) const { return 4 + LabelWidth(choices_[static_cast<std::size_t>(i)]); }

// Gives the cell of the opening bracket. Side by side, the choices before it are added up: after a
// label 3 wide, the next choice starts 4 + 3 + 2 = 9 columns further right.
std::pair<int, int> RadioField::ChoiceAt(int i) const {
  if (layout_ == RadioLayout::Vertical) return {ValueColumn(), Row() + i};
  int column = ValueColumn();
  for (int k = 0; k < i; ++k) column += ChoiceWidth(k) + kRadioGap;
  return {column, Row()};
}

// Returns -1 for the gaps between choices and for cells outside them.
int RadioField::ChoiceUnder(int column, int row) const {
  for (int i = 0; i < static_cast<int>(choices_.size()); ++i) {
    const auto [c, r] = ChoiceAt(i);
    if (row == r && column >= c && column < c + ChoiceWidth(i)) return i;
  }
  return -1;
}

// Adds the choices to the area of the base field, so that a click on any row of a vertical group
// belongs to it.
bool RadioField::Contains(int column, int row) const {
  return LabelledField::Contains(column, row) || ChoiceUnder(column, row) >= 0;
}

FieldReply RadioField::Key(const KeyEvent& key) {
  const int count = static_cast<int>(choices_.size());
  if (count == 0) return FieldReply::Ignored;
  if (IsSpace(key) || key.key == keys::kRight) {
    index_ = (index_ + 1) % count;
    return FieldReply::Handled;
  }
  if (key.key == keys::kLeft) {
    // Adding count first keeps the dividend from going negative: index 0 of 3 gives 2, the last
    // choice.
    index_ = (index_ + count - 1) % count;
    return FieldReply::Handled;
  }
  // A letter selects the first choice whose label letter equals it; later choices with the same
  // letter can't be reached this way. A result of 0 is not looked up.
  if (const char c = UpperLetter(TypedChar(key)); c != 0) {
    for (int i = 0; i < count; ++i) {
      if (LabelLetter(choices_[static_cast<std::size_t>(i)]) == c) {
        index_ = i;
        return FieldReply::Handled;
      }
    }
  }
  return FieldReply::Ignored;
}

FieldReply RadioField::Click(int column, int row, bool) {
  // A click on the label or a gap leaves the selection alone but still counts as handled.
  if (const int i = ChoiceUnder(column, row); i >= 0) index_ = i;
  return FieldReply::Handled;
}

void RadioField::Draw(const FormCanvas& canvas, bool focused) const {
  DrawLabel(canvas);
  const Role text = Enabled() ? Role::FieldLabel : Role::FieldDisabled;
  const Role letter = Enabled() ? Role::BoxHighlight : Role::FieldDisabled;
  for (int i = 0; i < static_cast<int>(choices_.size()); ++i) {
    const auto [column, row] = ChoiceAt(i);
    // Only the selected button shows the focus; the others are drawn as if unfocused.
    const Role mark = i == index_ ? ValueRole(focused) : ValueRole(false);
    canvas.Put(column, row, '(', mark);
    canvas.Put(column + 1, row, i == index_ ? kRadioDot : ' ', mark);
    canvas.Put(column + 2, row, ')', mark);
    canvas.Put(column + 3, row, ' ', text);
    canvas.Label(column + 4, row, choices_[static_cast<std::size_t>(i)], text, letter);
  }
}

std::optional<std::pair<int, int>> RadioField::Cursor() const {
  if (choices_.empty()) return std::nullopt;
  const auto [column, row] = ChoiceAt(index_);
  // One column past the bracket, on the mark itself.
  return std::pair{column + 1, row};
}

// --- CheckField ---

FieldReply CheckField::Key(const KeyEvent& key) {
  if (!IsSpace(key)) return FieldReply::Ignored;
  checked_ = !checked_;
  return FieldReply::Handled;
}

// The position is ignored, so a click on the label toggles the box too, unlike in CycleField.
FieldReply CheckField::Click(int, int, bool) {
  checked_ = !checked_;
  return FieldReply::Handled;
}

void CheckField::Draw(const FormCanvas& canvas, bool focused) const {
  DrawLabel(canvas);
  const Role role = ValueRole(focused);
  canvas.Put(ValueColumn(), Row(), '[', role);
  canvas.Put(ValueColumn() + 1, Row(), checked_ ? 'X' : ' ', role);
  canvas.Put(ValueColumn() + 2, Row(), ']', role);
}

}  // namespace moltrane
