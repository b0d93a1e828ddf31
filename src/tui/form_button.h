#pragma once
// A form's button: its label marks a hot key between "~" (Alt+letter anywhere in the form, the
// plain letter while no edit field has focus). Enter or Space on it, a click or its hot key
// press it.
#include <cstdint>
#include <functional>
#include <string>

#include "tui/form_field.h"

namespace moltrane {

enum class ButtonKind : std::uint8_t {
  Accept,   // OK, Done: the form hands its values back and closes
  Cancel,   // the form closes and keeps nothing, whatever the fields hold
  Command,  // closes without handing values back, unless its press handler keeps the form open
};

// What a press handler decides: close the form as the button's kind says, or stay open (a check
// that failed, or a command such as Defaults that only changed fields).
enum class ButtonOutcome : std::uint8_t { Close, Stay };

class ButtonField final : public FormField {
 public:
  using PressHandler = std::function<ButtonOutcome(Form& form)>;

  ButtonField(int column, int row, std::string label, int id, ButtonKind kind, PressHandler on_press = {})
      : column_(column), row_(row), label_(std::move(label)), id_(id), kind_(kind), on_press_(std::move(on_press)) {}

  ButtonKind Kind() const { return kind_; }
  const std::string& Label() const { return label_; }

  void Draw(const FormCanvas& canvas, bool focused) const override;
  bool Contains(int column, int row) const override;
  FieldReply Key(const KeyEvent& key) override;
  FieldReply Click(int, int, bool) override { return FieldReply::Activated; }
  FormStep Activate(Form& form) override;
  bool NeedsValidFocus() const override { return kind_ != ButtonKind::Cancel; }
  int Id() const override { return id_; }
  char HotLetter() const override { return LabelLetter(label_); }
  bool ActsOnHotLetter() const override { return true; }

 private:
  int column_, row_;
  std::string label_;
  int id_;
  ButtonKind kind_;
  PressHandler on_press_;
};

}  // namespace moltrane
