#pragma once
// A form button with two faces at one place, the state choosing which is shown and pressed: the
// offset dialogs' " ~S~et Gage " gives way to " ~C~lr Gage " while the gage reference is set.
// Only the face shown answers its hot key.
#include <functional>
#include <string>
#include <utility>

#include "tui/form_button.h"

namespace moltrane {

class SwapButton final : public FormField {
 public:
  SwapButton(ButtonField off, ButtonField on, std::function<bool()> is_on)
      : off_(std::move(off)), on_(std::move(on)), is_on_(std::move(is_on)) {}

  void Draw(const FormCanvas& canvas, bool focused) const override { Face().Draw(canvas, focused); }
  bool Contains(int column, int row) const override { return Face().Contains(column, row); }
  FieldReply Key(const KeyEvent& key) override { return Face().Key(key); }
  FieldReply Click(int, int, bool) override { return FieldReply::Activated; }
  FormStep Activate(Form& form) override { return Face().Activate(form); }
  int Id() const override { return Face().Id(); }
  char HotLetter() const override { return Face().HotLetter(); }
  bool ActsOnHotLetter() const override { return true; }

 private:
  ButtonField& Face() { return is_on_() ? on_ : off_; }
  const ButtonField& Face() const { return is_on_() ? on_ : off_; }

  ButtonField off_;
  ButtonField on_;
  std::function<bool()> is_on_;
};

}  // namespace moltrane
