/*
 * Implements the fields that hold typed values: a scrolling line of text, a single letter, and
 * whole and real numbers. A typed character passes Accepts, which checks only its form and place;
 * Parsed later reads the full text, and Leave tests the range and rewrites the text in its normal
 * form. Numbers must pass through unfinished states while being typed, so Value falls back to the
 * last good number when the text does not parse.
 */
#include "tui/form_fields.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tui/hot_keys.h"

namespace moltrane {

// --- EditField ---

EditField::EditField(FieldPlace place, std::string label, std::string text, int max_length, int width)
    : LabelledField(place, std::move(label)), max_length_(std::max(max_length, 1)), width_(std::max(width, 1)) {
  SetText(std::move(text));
}

void EditField::SetText(std::string text) {
  // Setting text cancels the offer to replace it whole, so an offer has to be made after this
  // call. max_length_ limits typing only; longer text set here scrolls.
  offered_whole_ = false;
  text_ = std::move(text);
  cursor_ = static_cast<int>(text_.size());
  first_ = 0;
  Scroll();
}

void EditField::Enter() {
  cursor_ = static_cast<int>(text_.size());
  Scroll();
}

// Keeps 0 <= first_ <= cursor_ <= size, which Draw relies on. With width 5, 8 characters and the
// cursor at 8, first_ becomes 8 - 5 + 1 = 4, so the last cell stays free for the cursor.
void EditField::Scroll() {
  const int size = static_cast<int>(text_.size());
  cursor_ = std::clamp(cursor_, 0, size);
  if (size <= width_) {  // all of it fits: never hide the start
    first_ = 0;
    return;
  }
  first_ = std::min(first_, cursor_);
  if (cursor_ - first_ >= width_) first_ = cursor_ - width_ + 1;
}

FieldReply EditField::Key(const KeyEvent& key) {
  const bool replace = offered_whole_;
  offered_whole_ = false;
  // The old text goes before size is taken below, so the length limit and Accepts judge the new
  // character against an empty field.
  if (replace && TypedChar(key) != 0) {
    text_.clear();
    cursor_ = first_ = 0;
  }
  const int size = static_cast<int>(text_.size());
  if (const char c = TypedChar(key); c != 0) {
    if (max_length_ == 1 && size == 1) {  // a one-digit field: the digit typed replaces it
      if (!Accepts(c, 0)) return FieldReply::Refused;
      text_.assign(1, c);
      cursor_ = 1;
      Scroll();
      return FieldReply::Handled;
    }
    if (size >= max_length_ || !Accepts(c, cursor_)) return FieldReply::Refused;
    text_.insert(static_cast<std::size_t>(cursor_), 1, c);
    ++cursor_;
  } else if (key.modifiers & (modifier::kAlt | modifier::kCtrl)) {
    // Tested before the editing keys, so Alt or Ctrl with an arrow or Backspace goes back to the
    // form instead of changing the text.
    return FieldReply::Ignored;
  } else if (key.key == keys::kBackspace || key.key == 0x0E7F) {
    if (cursor_ == 0) return FieldReply::Handled;
    text_.erase(static_cast<std::size_t>(--cursor_), 1);
  } else if (key.key == keys::kDel) {
    if (cursor_ < size) text_.erase(static_cast<std::size_t>(cursor_), 1);
  } else if (key.key == keys::kLeft) {
    // May step to -1, just as the right arrow may step past the end; Scroll brings the cursor back
    // into range.
    --cursor_;
  } else if (key.key == keys::kRight) {
    ++cursor_;
  } else if (key.key == keys::kHome) {
    cursor_ = 0;
  } else if (key.key == keys::kEnd) {
    cursor_ = size;
  } else {
    return FieldReply::Ignored;
  }
  Scroll();
  return FieldReply::Handled;
}

FieldReply EditField::Click(int column, int, bool) {
  offered_whole_ = false;
  if (column >= ValueColumn()) {
    // With first_ at 4, a click on the third value cell gives 4 + 2 = 6. A click beyond the text
    // ends up at its end through Scroll.
    cursor_ = first_ + column - ValueColumn();
    Scroll();
  }
  return FieldReply::Handled;
}

void EditField::Draw(const FormCanvas& canvas, bool focused) const {
  DrawLabel(canvas);
  const std::string_view shown = std::string_view(text_).substr(static_cast<std::size_t>(first_));
  canvas.WritePadded(ValueColumn(), Row(), shown, width_, ValueRole(focused));
  // Marked as the editor marks text: what typing will replace.
  if (focused && offered_whole_)
    canvas.Write(ValueColumn(), Row(), shown.substr(0, static_cast<std::size_t>(width_)), Role::WindowSelected);
}

std::optional<std::pair<int, int>> EditField::Cursor() const {
  // When the text exactly fills the field, the cursor behind its last character would fall one
  // cell outside, so it is shown on the last cell.
  return std::pair{ValueColumn() + std::min(cursor_ - first_, width_ - 1), Row()};
}

// --- LetterField ---

char LetterField::Normal(char c, bool upper) {
  // 0 stands for no letter, so typing a blank clears the field just as Backspace and Del do.
  if (c == ' ') return 0;
  return upper ? UpperLetter(c) : c;
}

FieldReply LetterField::Key(const KeyEvent& key) {
  if (const char c = TypedChar(key); c != 0) {
    letter_ = Normal(c, upper_);
    return FieldReply::Handled;
  }
  if (key.modifiers & (modifier::kAlt | modifier::kCtrl)) return FieldReply::Ignored;
  if (key.key == keys::kBackspace || key.key == 0x0E7F || key.key == keys::kDel) {
    letter_ = 0;
    return FieldReply::Handled;
  }
  return FieldReply::Ignored;
}

void LetterField::Draw(const FormCanvas& canvas, bool focused) const {
  DrawLabel(canvas);
  canvas.Put(ValueColumn(), Row(), letter_ != 0 ? static_cast<std::uint8_t>(letter_) : ' ', ValueRole(focused));
}

// --- WholeField ---

bool WholeField::Accepts(char c, int at) const {
  if (c >= '0' && c <= '9') return true;
  // A sign only in front, and only where the range (or its absence) lets the value be negative.
  const bool negatives = !HasRange() ? type_min_ < 0 : min_ < 0;
  return c == '-' && at == 0 && negatives && Text().find('-') == std::string::npos;
}

std::optional<std::int64_t> WholeField::Parsed() const {
  const std::string& text = Text();
  // Empty text needs its own test: strtoll would return 0 with end at the terminator, which passes
  // as a complete number.
  if (text.empty() || text == "-") return std::nullopt;
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Leftover characters matter because Accepts allows a digit typed in front of a sign: "-5" can
  // become "3-5", where strtoll stops at the "-".
  if (errno == ERANGE || end == nullptr || *end != 0) return std::nullopt;
  if (value < type_min_ || value > type_max_) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

// The range is not applied here: with a range of 10 to 50 the text "5" gives 5, though Leave
// refuses it.
std::int64_t WholeField::Value() const { return Parsed().value_or(last_good_); }

bool WholeField::Leave() {
  const std::optional<std::int64_t> value = Parsed();
  if (!value || (HasRange() && (*value < min_ || *value > max_))) return false;
  last_good_ = *value;
  SetText(std::to_string(*value));  // "007" reads back as "7"
  return true;
}

// --- RealField ---

RealField::RealField(FieldPlace place, std::string label, double* value, int width, int decimals, double min,
                     double max)
    : EditField(place, std::move(label), {}, width, width), value_(value), decimals_(std::clamp(decimals, 0, 15)),
      min_(min), max_(max), exact_(*value) {
  // The text is set only now because Format reads decimals_, which does not exist yet while the
  // EditField base is being built.
  SetText(Format(*value));
}

std::string RealField::Format(double value) const {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals_, value);
  return text;
}

bool RealField::Accepts(char c, int at) const {
  if (c >= '0' && c <= '9') return true;
  if (c == '.') return Text().find('.') == std::string::npos;
  const bool negatives = !HasRange() || min_ < 0;
  return c == '-' && at == 0 && negatives && Text().find('-') == std::string::npos;
}

std::optional<double> RealField::Parsed() const {
  const std::string& text = Text();
  if (text.empty() || text == "-" || text == "." || text == "-.") return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == nullptr || *end != 0 || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The text stands for the exact value as long as it reads as that value's picture, so a value
// with more decimals than the field shows comes back unchanged when the operator did not edit it.
std::optional<double> RealField::Current() const {
  // With two decimals, 1.23456 shows as "1.23" and reads back as 1.23456; edited to "1.24" it
  // reads as 1.24.
  if (Text() == Format(exact_)) return exact_;
  return Parsed();
}

double RealField::Value() const { return Current().value_or(exact_); }

void RealField::SetValue(double value) {
  exact_ = value;
  SetText(Format(value));
}

bool RealField::Leave() {
  const std::optional<double> value = Current();
  if (!value || (HasRange() && (*value < min_ || *value > max_))) return false;
  // The parsed value is kept before it is formatted: "1.239" typed with two decimals then shows
  // "1.24" but still counts as 1.239.
  SetValue(*value);
  return true;
}

}  // namespace moltrane
