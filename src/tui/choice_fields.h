#pragma once
// The form's choice fields: a value that cycles through a list of texts, a radio group and a
// check box. Each edits a copy of its value (an index into its choices, or a flag); Commit hands
// the copy back. Index-valued fields take any integer, enumeration or bool variable.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tui/form_field.h"

namespace moltrane {

// A choice shown as its text: Space, Right or a click step to the next, Left to the one before.
class CycleField final : public LabelledField {
 public:
  template <class Index>
  CycleField(FieldPlace place, std::string label, Index* value, std::vector<std::string> choices)
      : CycleField(place, std::move(label), static_cast<int>(*value), std::move(choices),
                   [value](int index) { *value = static_cast<Index>(index); }) {}

  int Index() const { return index_; }
  void SetIndex(int index);
  const std::vector<std::string>& Choices() const { return choices_; }

  void Draw(const FormCanvas& canvas, bool focused) const override;
  FieldReply Key(const KeyEvent& key) override;
  FieldReply Click(int column, int row, bool double_click) override;
  std::optional<std::pair<int, int>> Cursor() const override { return std::pair{ValueColumn(), Row()}; }
  void Commit() override { store_(index_); }

 protected:
  int ValueWidth() const override { return width_; }

 private:
  CycleField(FieldPlace place, std::string label, int index, std::vector<std::string> choices,
             std::function<void(int)> store);
  void Step(int by);

  std::vector<std::string> choices_;
  int index_;
  int width_;
  std::function<void(int)> store_;
};

enum class RadioLayout : std::uint8_t { Vertical, Horizontal };

// A radio group: "( )" before each choice and a dot in the chosen one. The choices stand one
// under the other from the value column or side by side on the label's row. Space and Right
// choose the next, Left the one before, a click or a choice's "~" letter that choice; Up and
// Down leave the group like any field.
class RadioField final : public LabelledField {
 public:
  template <class Index>
  RadioField(FieldPlace place, std::string label, Index* value, std::vector<std::string> choices,
             RadioLayout layout = RadioLayout::Vertical)
      : RadioField(place, std::move(label), static_cast<int>(*value), std::move(choices), layout,
                   [value](int index) { *value = static_cast<Index>(index); }) {}

  int Index() const { return index_; }
  void SetIndex(int index);

  void Draw(const FormCanvas& canvas, bool focused) const override;
  bool Contains(int column, int row) const override;
  FieldReply Key(const KeyEvent& key) override;
  FieldReply Click(int column, int row, bool double_click) override;
  std::optional<std::pair<int, int>> Cursor() const override;
  void Commit() override { store_(index_); }

 protected:
  int ValueWidth() const override { return 0; }

 private:
  RadioField(FieldPlace place, std::string label, int index, std::vector<std::string> choices, RadioLayout layout,
             std::function<void(int)> store);
  // Where choice `i` starts (its "(") and how many cells it takes.
  std::pair<int, int> ChoiceAt(int i) const;
  int ChoiceWidth(int i) const;
  int ChoiceUnder(int column, int row) const;

  std::vector<std::string> choices_;
  RadioLayout layout_;
  int index_;
  std::function<void(int)> store_;
};

// A check box "[X]" at the value column: Space or a click turns it over.
class CheckField final : public LabelledField {
 public:
  CheckField(FieldPlace place, std::string label, bool* value)
      : LabelledField(place, std::move(label)), value_(value), checked_(*value) {}

  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }

  void Draw(const FormCanvas& canvas, bool focused) const override;
  FieldReply Key(const KeyEvent& key) override;
  FieldReply Click(int column, int row, bool double_click) override;
  std::optional<std::pair<int, int>> Cursor() const override { return std::pair{ValueColumn() + 1, Row()}; }
  void Commit() override { *value_ = checked_; }

 protected:
  int ValueWidth() const override { return 3; }

 private:
  bool* value_;
  bool checked_;
};

// "Normal |Invert " as its choices: "|" separates them.
std::vector<std::string> ChoiceList(std::string_view texts);

}  // namespace moltrane
