#pragma once
// One field of a form and what the form asks of it: draw, take a key or a click, gain and leave
// focus (leaving may be refused), act when chosen, hand back its edited copy. Positions inside a
// form count from its frame's top-left corner, so (1, 1) is the first cell inside the border.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tui/events.h"
#include "tui/palette.h"
#include "tui/text_screen.h"

namespace moltrane {

class Form;

// The screen as a form's fields see it: positions relative to the form, colours by role.
struct FormCanvas {
  TextScreen& screen;
  const Palette& palette;
  int left;  // the frame's top-left corner on the screen
  int top;

  void Put(int column, int row, std::uint8_t code, Role role) const;
  void Write(int column, int row, std::string_view text, Role role) const;
  // `width` cells: the text, cut or padded with blanks.
  void WritePadded(int column, int row, std::string_view text, int width, Role role) const;
  int Label(int column, int row, std::string_view label, Role role, Role letter) const;
};

// What a field did with a key or a click.
enum class FieldReply : std::uint8_t {
  Ignored,    // the form's to handle (Tab, Enter, hot keys)
  Handled,    // taken; the value may have changed
  Refused,    // taken but not allowed (a character too many, one a number cannot hold): a bell
  Activated,  // the field was chosen: the form calls Activate
};

// What choosing a field does to the form.
enum class FormStep : std::uint8_t { Stay, Close, CloseAccepted };

class FormField {
 public:
  virtual ~FormField() = default;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Whether Tab and clicks can give it focus.
  virtual bool Focusable() const { return enabled_; }

  virtual void Draw(const FormCanvas& canvas, bool focused) const = 0;
  virtual bool Contains(int column, int row) const = 0;
  virtual FieldReply Key(const KeyEvent&) { return FieldReply::Ignored; }
  virtual FieldReply Click(int /*column*/, int /*row*/, bool /*double_click*/) { return FieldReply::Handled; }

  // Focus arrives. Leaving is refused (false) while the edited value is not acceptable.
  virtual void Enter() {}
  virtual bool Leave() { return true; }

  virtual FormStep Activate(Form&) { return FormStep::Stay; }
  // What the form reports when choosing the field closed it (a button's identifier).
  virtual int Id() const { return 0; }
  // Whether choosing it needs the focused field to be left first (Cancel does not).
  virtual bool NeedsValidFocus() const { return true; }
  // Hands the edited copy back to the value it was made from.
  virtual void Commit() {}

  // The letter between "~" in its label (upper case), 0 for none: Alt+letter focuses the field,
  // and chooses it where ActsOnHotLetter says so.
  virtual char HotLetter() const { return 0; }
  virtual bool ActsOnHotLetter() const { return false; }
  // A field that takes typed characters keeps plain letters from being hot keys.
  virtual bool TakesText() const { return false; }
  // Where the text cursor stands while the field has focus, if it shows one.
  virtual std::optional<std::pair<int, int>> Cursor() const { return std::nullopt; }

 private:
  bool enabled_ = true;
};

// Where a labelled field sits: its label at (column, row) and its value from `value_column` on
// the same row (0: one blank after the label).
struct FieldPlace {
  FieldPlace(int column_, int row_, int value_column_ = 0) : column(column_), row(row_), value_column(value_column_) {}
  int column;
  int row;
  int value_column;
};

// A field with a label before its value.
class LabelledField : public FormField {
 public:
  LabelledField(FieldPlace place, std::string label);

  const std::string& LabelText() const { return label_; }
  int Row() const { return place_.row; }
  int ValueColumn() const { return value_column_; }
  char HotLetter() const override;
  bool Contains(int column, int row) const override;

 protected:
  // Cells the value takes on the row from ValueColumn().
  virtual int ValueWidth() const = 0;
  void DrawLabel(const FormCanvas& canvas) const;
  // The value's colour: focused, plain or disabled.
  Role ValueRole(bool focused) const;

 private:
  FieldPlace place_;
  std::string label_;
  int value_column_;
};

}  // namespace moltrane
