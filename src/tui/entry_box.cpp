/*
 * Runs a small dialog around one string, with a cursor, a scroll offset and an all-or-nothing
 * selection. The constructor settles the value and the geometry, which then stay fixed in size and
 * place while Run feeds events to Handle. Handle edits through Type and Erase, brings the cursor
 * back into the field and redraws. Enter is checked by EntryAcceptable, which needs no dialog and
 * so can test a text by itself.
 */
#include "tui/entry_box.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "tui/label_fit.h"
#include "tui/saved_area.h"

namespace moltrane {

namespace {

constexpr int kMargin = 2;
constexpr int kMinInnerWidth = 20;
constexpr int kMinFieldWidth = 6;
// The frame's two rows, a blank row, the prompt with the field, the line that names the range.
constexpr int kRows = 5;

bool HasRange(const EntryBoxText& box) { return !(box.min == 0 && box.max == 0); }

// Strips blanks at both ends, so "  12 " becomes "12". ReadNumber depends on this, as it demands
// that the number reach the end of the string.
std::string Trimmed(const std::string& text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

std::optional<double> ReadNumber(EntryValue kind, const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  // The conversions set errno on a range error but do not clear it on success, so an old ERANGE
  // would refuse a good number.
  errno = 0;
  double value = 0;
  // Base 10 is fixed: "010" is ten, and "0x1F" stops at the x and is refused below.
  if (kind == EntryValue::LongInteger) value = static_cast<double>(std::strtol(t.c_str(), &end, 10));
  else value = std::strtod(t.c_str(), &end);
  // The end test refuses leftovers such as "12a" or "1e", and ERANGE refuses overflow. The finite
  // test is for words like "inf" and "nan", which strtod reads as numbers.
  if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string NumberText(EntryValue kind, double value) {
  char text[32];
  // The "%g" form drops trailing zeros, so 2.50 shows as 2.5.
  std::snprintf(text, sizeof text, kind == EntryValue::LongInteger ? "%.0f" : "%g", value);
  return text;
}

}  // namespace

// Both ends of the range belong to it: for 1 to 10, "10" passes and "11" does not. An empty text
// passes for the Text kind but not for a number.
bool EntryAcceptable(const EntryBoxText& box, const std::string& text) {
  if (box.kind == EntryValue::Text) return true;
  const std::optional<double> value = ReadNumber(box.kind, text);
  if (!value) return false;
  return !HasRange(box) || (*value >= box.min && *value <= box.max);
}

EntryDialog::EntryDialog(EventLoop& loop, const Palette& palette, EntryBoxText box, std::string initial)
    : loop_(loop), palette_(palette), box_(std::move(box)), value_(std::move(initial)) {
  // Comes before the cut and before Layout, since both work from max_length.
  if (box_.max_length == 0) box_.max_length = 1;
  if (value_.size() > box_.max_length) value_.resize(box_.max_length);
  cursor_ = value_.size();
  // An empty value has nothing to select.
  selected_ = !value_.empty();
  Layout();
}

// Layout measures this text in advance, so the box is already wide enough when a refusal makes
// Draw show it.
std::string EntryDialog::HintText() const {
  if (box_.kind == EntryValue::Text) return "";
  if (!HasRange(box_)) return box_.kind == EntryValue::LongInteger ? "A whole number" : "A number";
  return "Range: " + NumberText(box_.kind, box_.min) + " to " + NumberText(box_.kind, box_.max);
}

// Fits the prompt first, then the field, then the box around them. A prompt of 10 cells and a
// max_length of 20 want a field of 21 and an inner width of 4 + 10 + 1 + 21 = 36, if the screen
// has room and neither title nor hint needs more. The field then starts at left + 14.
void EntryDialog::Layout() {
  constexpr int kMaxInner = kScreenColumns - 2;
  // Holding back the smallest field here keeps the upper bound of the clamp below from falling
  // under its lower one.
  const int prompt_room = kMaxInner - 2 * kMargin - 1 - kMinFieldWidth;
  prompt_ = FitLabel(box_.prompt, prompt_room);
  const int prompt_width = LabelWidth(prompt_);
  const int wanted_field = static_cast<int>(box_.max_length) + 1;  // room for the cursor after the last
  field_width_ = std::clamp(wanted_field, kMinFieldWidth, kMaxInner - 2 * kMargin - prompt_width - 1);
  int inner = std::max(kMinInnerWidth, static_cast<int>(box_.title.size()) + 2);
  inner = std::max(inner, 2 * kMargin + prompt_width + 1 + field_width_);
  inner = std::max(inner, 2 * kMargin + static_cast<int>(HintText().size()));
  inner = std::min(inner, kMaxInner);
  bounds_ = CentredRect(inner + 2, kRows);
  // Without a prompt there is no gap cell either, and the field begins right at the margin.
  field_column_ = bounds_.left + 1 + kMargin + prompt_width + (prompt_width > 0 ? 1 : 0);
}

void EntryDialog::Draw() const {
  TextScreen& screen = loop_.Screen();
  const std::uint8_t text = palette_[Role::BoxText];
  // The fill also wipes the hint line of an earlier draw once refused_ is cleared.
  screen.Fill(bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, ' ', text);
  screen.Frame(bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, palette_[Role::BoxFrame], true,
               box_.title);
  const int row = FieldRow();
  screen.WriteLabel(bounds_.left + 1 + kMargin, row, prompt_, palette_[Role::FieldLabel], palette_[Role::BoxHighlight]);
  for (int i = 0; i < field_width_; ++i) {
    const std::size_t at = scroll_ + static_cast<std::size_t>(i);
    const bool filled = at < value_.size();
    const std::uint8_t code = filled ? static_cast<std::uint8_t>(value_[at]) : ' ';
    screen.Put(field_column_ + i, row, code, palette_[filled && selected_ ? Role::WindowSelected : Role::Field]);
  }
  if (refused_) screen.Write(bounds_.left + 1 + kMargin, row + 1, HintText(), palette_[Role::BoxHighlight]);
  // The subtraction is unsigned and needs scroll_ <= cursor_, which Handle restores after each
  // edit or move.
  screen.ShowCursor(field_column_ + static_cast<int>(cursor_ - scroll_), row);
}

// Judges single characters, not the number they form: "1-2" can be typed, and Enter then refuses
// it.
bool EntryDialog::Allowed(char c) const {
  const bool digit = c >= '0' && c <= '9';
  switch (box_.kind) {
    case EntryValue::Text: return true;
    case EntryValue::LongInteger: return digit || c == '-' || c == '+';
    case EntryValue::Real: return digit || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
  }
  return false;
}

// The order of the checks matters. A character that is not allowed rings before the selection is
// cleared, so the old value survives; the length is tested after clearing, so with a max_length of
// 3 a selected "123" can still be replaced by "7".
void EntryDialog::Type(char c) {
  if (!Allowed(c)) {
    loop_.Term().Bell();
    return;
  }
  if (selected_) {
    value_.clear();
    cursor_ = 0;
    selected_ = false;
  }
  if (value_.size() >= box_.max_length) {
    loop_.Term().Bell();
    return;
  }
  value_.insert(cursor_++, 1, c);
}

void EntryDialog::Erase(bool before_cursor) {
  // With the selection on, Backspace and Del both clear the whole value, wherever the cursor is.
  if (selected_) {
    value_.clear();
    cursor_ = 0;
    selected_ = false;
  } else if (before_cursor && cursor_ > 0) {
    value_.erase(--cursor_, 1);
  } else if (!before_cursor && cursor_ < value_.size()) {
    value_.erase(cursor_, 1);
  }
}

// Mouse events and keys without a use here return Open early, leaving value, selection and hint
// unchanged and drawing nothing.
EntryDialog::Outcome EntryDialog::Handle(const Event& event) {
  if (event.kind != Event::Kind::Key) return Outcome::Open;
  const KeyEvent& key = event.key;
  const char c = KeyChar(key.key);
  if (key.key == keys::kEsc) return Outcome::Cancelled;
  if (key.key == keys::kEnter) {
    if (EntryAcceptable(box_, value_)) return Outcome::Accepted;
    loop_.Term().Bell();
    refused_ = true;
    // Dropping the selection lets the next character correct the refused value instead of
    // replacing it.
    selected_ = false;
    Draw();
    return Outcome::Open;
  }
  const bool typed = c >= ' ' && c != 0x7F && (key.modifiers & (modifier::kAlt | modifier::kCtrl)) == 0;
  if (key.key == keys::kBackspace || c == 0x08 || c == 0x7F) Erase(true);
  else if (key.key == keys::kDel) Erase(false);
  else if (key.key == keys::kHome) cursor_ = 0;
  else if (key.key == keys::kEnd) cursor_ = value_.size();
  else if (key.key == keys::kLeft) cursor_ = cursor_ > 0 ? cursor_ - 1 : 0;
  else if (key.key == keys::kRight) cursor_ = std::min(cursor_ + 1, value_.size());
  else if (typed) Type(c);
  else return Outcome::Open;
  if (!typed) selected_ = false;  // moving or erasing ends the selection; Type handles its own
  refused_ = false;
  // Keep the cursor inside the field.
  const std::size_t width = static_cast<std::size_t>(field_width_);
  if (cursor_ < scroll_) scroll_ = cursor_;
  // With a width of 6 and scroll_ at 0, a cursor at 9 gives 9 - 6 + 1 = 4, so characters 4 to 9
  // show and the cursor is in the last cell.
  if (cursor_ >= scroll_ + width) scroll_ = cursor_ - width + 1;
  Draw();
  return Outcome::Open;
}

bool EntryDialog::Run(std::string& value) {
  TextScreen& screen = loop_.Screen();
  // Must be taken before the first Draw, or it would save the box itself.
  const SavedArea under(screen, bounds_);
  Draw();
  Outcome outcome = Outcome::Open;
  while (outcome == Outcome::Open) outcome = Handle(loop_.Next());
  under.Restore(screen);
  if (outcome != Outcome::Accepted) return false;
  // The text is handed over as typed, including blanks around a number that the check had ignored.
  value = value_;
  return true;
}

}  // namespace moltrane
