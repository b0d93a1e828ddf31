#pragma once
// The form's edit fields: a line of text with a maximum length shown through a narrower window
// that scrolls with the cursor, a single letter, and whole and real numbers with a width, a
// number of decimals and a range (0 to 0: no range). Each edits a copy of its value; Commit
// hands the copy back. A number that does not parse or lies outside its range cannot be left.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include "tui/form_field.h"

namespace moltrane {

// A line of editable text: typing inserts at the cursor, Backspace and Del delete, Left, Right,
// Home and End move, a click puts the cursor on the character clicked; the shown window of
// `width` cells follows the cursor. A field of one character takes a typed one in its place.
class EditField : public LabelledField {
 public:
  EditField(FieldPlace place, std::string label, std::string text, int max_length, int width);

  const std::string& Text() const { return text_; }
  // Replaces the text and puts the cursor after it. A longer text than the maximum is kept whole
  // (nothing of a value is lost by showing it); only typing stops at the maximum.
  void SetText(std::string text);
  // The text is offered whole, as a suggestion: the first character typed replaces it, while any
  // other key (a cursor key, Backspace) keeps it for editing. Until the next key or SetText.
  void OfferWhole() { offered_whole_ = true; }
  int CursorIndex() const { return cursor_; }
  int FirstShown() const { return first_; }

  void Draw(const FormCanvas& canvas, bool focused) const override;
  FieldReply Key(const KeyEvent& key) override;
  FieldReply Click(int column, int row, bool double_click) override;
  void Enter() override;
  bool TakesText() const override { return true; }
  std::optional<std::pair<int, int>> Cursor() const override;

 protected:
  int ValueWidth() const override { return width_; }
  // Whether `c` may be typed at index `at` of the text.
  virtual bool Accepts(char /*c*/, int /*at*/) const { return true; }

 private:
  void Scroll();

  std::string text_;
  int max_length_;
  int width_;
  int cursor_ = 0;  // index in text_, 0..size
  int first_ = 0;   // index of the first character shown
  bool offered_whole_ = false;
};

class TextField final : public EditField {
 public:
  TextField(FieldPlace place, std::string label, std::string* value, int max_length, int width)
      : EditField(place, std::move(label), *value, max_length, width), value_(value) {}
  void Commit() override { *value_ = Text(); }

 private:
  std::string* value_;
};

// One letter, digit or sign: typing replaces it, Backspace and Del empty it ('\0').
class LetterField final : public LabelledField {
 public:
  LetterField(FieldPlace place, std::string label, char* value, bool upper_case = true)
      : LabelledField(place, std::move(label)), value_(value), letter_(Normal(*value, upper_case)),
        upper_(upper_case) {}

  char Letter() const { return letter_; }
  void SetLetter(char letter) { letter_ = Normal(letter, upper_); }

  void Draw(const FormCanvas& canvas, bool focused) const override;
  FieldReply Key(const KeyEvent& key) override;
  bool TakesText() const override { return true; }
  std::optional<std::pair<int, int>> Cursor() const override { return std::pair{ValueColumn(), Row()}; }
  void Commit() override { *value_ = letter_; }

 protected:
  int ValueWidth() const override { return 1; }

 private:
  static char Normal(char c, bool upper);
  char* value_;
  char letter_;
  bool upper_;
};

// A whole number of at most `width` characters (a sign included).
class WholeField final : public EditField {
 public:
  template <class Integer>
    requires std::is_integral_v<Integer>
  WholeField(FieldPlace place, std::string label, Integer* value, int width, std::int64_t min = 0, std::int64_t max = 0)
      : EditField(place, std::move(label), std::to_string(*value), width, width),
        min_(min), max_(max),
        type_min_(static_cast<std::int64_t>(std::numeric_limits<Integer>::min())),
        type_max_(static_cast<std::int64_t>(std::numeric_limits<Integer>::max())),
        store_([value](std::int64_t v) { *value = static_cast<Integer>(v); }),
        last_good_(static_cast<std::int64_t>(*value)) {}

  // The value typed, or the last acceptable one while the text is not.
  std::int64_t Value() const;
  void SetValue(std::int64_t value) { SetText(std::to_string(value)); }
  bool HasRange() const { return !(min_ == 0 && max_ == 0); }

  bool Leave() override;
  void Commit() override { store_(Value()); }

 protected:
  bool Accepts(char c, int at) const override;

 private:
  std::optional<std::int64_t> Parsed() const;

  std::int64_t min_, max_;
  std::int64_t type_min_, type_max_;
  std::function<void(std::int64_t)> store_;
  std::int64_t last_good_;
};

// A real number of at most `width` characters, shown with `decimals` places. The value keeps
// the precision it came with or was typed with; the places are how it is shown.
class RealField final : public EditField {
 public:
  RealField(FieldPlace place, std::string label, double* value, int width, int decimals, double min = 0,
            double max = 0);

  double Value() const;
  void SetValue(double value);
  bool HasRange() const { return !(min_ == 0 && max_ == 0); }

  bool Leave() override;
  void Commit() override { *value_ = Value(); }

 protected:
  bool Accepts(char c, int at) const override;

 private:
  std::optional<double> Parsed() const;
  std::optional<double> Current() const;
  std::string Format(double value) const;

  double* value_;
  int decimals_;
  double min_, max_;
  double exact_;  // the value the text shows, at full precision
};

}  // namespace moltrane
