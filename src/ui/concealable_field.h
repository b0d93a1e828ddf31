#pragma once
// A form field that can be taken off the form while it stays in the focus order: concealed, it
// draws nothing, takes no focus and no click. The I/O line dialog shows its home switch fields
// only for the home switch lines this way.
#include <memory>
#include <optional>
#include <utility>

#include "tui/form_field.h"

namespace moltrane {

class ConcealableField final : public FormField {
 public:
  explicit ConcealableField(std::unique_ptr<FormField> inner) : inner_(std::move(inner)) {}

  void SetShown(bool shown) { shown_ = shown; }
  bool Shown() const { return shown_; }

  bool Focusable() const override { return shown_ && inner_->Focusable(); }
  void Draw(const FormCanvas& canvas, bool focused) const override {
    if (shown_) inner_->Draw(canvas, focused);
  }
  bool Contains(int column, int row) const override { return shown_ && inner_->Contains(column, row); }
  FieldReply Key(const KeyEvent& key) override { return inner_->Key(key); }
  FieldReply Click(int column, int row, bool double_click) override {
    return inner_->Click(column, row, double_click);
  }
  void Enter() override { inner_->Enter(); }
  bool Leave() override { return inner_->Leave(); }
  FormStep Activate(Form& form) override { return inner_->Activate(form); }
  int Id() const override { return inner_->Id(); }
  bool NeedsValidFocus() const override { return inner_->NeedsValidFocus(); }
  void Commit() override { inner_->Commit(); }
  char HotLetter() const override { return inner_->HotLetter(); }
  bool ActsOnHotLetter() const override { return inner_->ActsOnHotLetter(); }
  bool TakesText() const override { return inner_->TakesText(); }
  std::optional<std::pair<int, int>> Cursor() const override { return inner_->Cursor(); }

 private:
  std::unique_ptr<FormField> inner_;
  bool shown_ = true;
};

// Adds `Field` to the form inside a concealable wrapper; returns both.
template <class Field, class FormType, class... Args>
std::pair<ConcealableField*, Field*> AddConcealable(FormType& form, Args&&... args) {
  auto inner = std::make_unique<Field>(std::forward<Args>(args)...);
  Field* field = inner.get();
  ConcealableField& wrapper = form.template Add<ConcealableField>(std::move(inner));
  return {&wrapper, field};
}

}  // namespace moltrane
