#pragma once
// A modal entry box for one value: a long integer, a real or a line of text, with a title, a
// prompt, a maximum length and, for numbers, a range. The initial value is selected, so the
// first key typed replaces it; Backspace, Del, Home, End, Left and Right edit it. Enter accepts
// a value that reads as a number of the kind asked and lies in the range; any other is refused:
// the terminal's bell sounds, the box stays with the value kept for correction and a line names
// the range. Esc cancels.
#include <cstdint>
#include <string>

#include "tui/event_loop.h"
#include "tui/palette.h"
#include "tui/rect.h"

namespace moltrane {

enum class EntryValue : std::uint8_t { Text, LongInteger, Real };

struct EntryBoxText {
  std::string title;
  std::string prompt;
  EntryValue kind = EntryValue::Text;
  std::size_t max_length = 20;
  double min = 0;  // numbers only; a range of 0 to 0 means none
  double max = 0;
};

// The text is a value the box accepts: for numbers, one of its kind inside the range.
bool EntryAcceptable(const EntryBoxText& box, const std::string& text);

class EntryDialog {
 public:
  enum class Outcome : std::uint8_t { Open, Accepted, Cancelled };

  EntryDialog(EventLoop& loop, const Palette& palette, EntryBoxText box, std::string initial);

  // Shows the box and waits. Accepted: true with `value` set to the text entered; cancelled:
  // false, `value` unchanged. What was under the box is put back either way.
  bool Run(std::string& value);

  void Draw() const;
  Outcome Handle(const Event& event);
  const std::string& Value() const { return value_; }
  bool Refused() const { return refused_; }
  const Rect& Bounds() const { return bounds_; }
  // The first cell of the field and its width.
  int FieldColumn() const { return field_column_; }
  int FieldRow() const { return bounds_.top + 2; }
  int FieldWidth() const { return field_width_; }

 private:
  void Layout();
  bool Allowed(char c) const;
  void Type(char c);
  void Erase(bool before_cursor);
  std::string HintText() const;

  EventLoop& loop_;
  const Palette& palette_;
  EntryBoxText box_;
  std::string value_;
  std::string prompt_;  // as far as it fits
  std::size_t cursor_ = 0;
  std::size_t scroll_ = 0;  // the first character shown in the field
  bool selected_ = true;
  bool refused_ = false;
  Rect bounds_;
  int field_column_ = 0;
  int field_width_ = 0;
};

}  // namespace moltrane
