#pragma once
// A list as a field of a form: the lines scroll inside the field, Up and Down move the selection
// instead of the focus, typed letters jump, and Enter or a double click chooses the selected line.
#include <functional>
#include <string>
#include <vector>

#include "tui/form_button.h"
#include "tui/form_field.h"
#include "tui/list_view.h"

namespace moltrane {

class ListField final : public FormField {
 public:
  // Told of the line chosen; Close ends the form with the field's identifier.
  using ChooseHandler = std::function<ButtonOutcome(Form& form, int index)>;
  // Told of every move of the selection.
  using MoveHandler = std::function<void(int index)>;

  ListField(int column, int row, int width, int height, int id, ChooseHandler on_choose, MoveHandler on_move = {})
      : column_(column), row_(row), id_(id), view_(width, height), on_choose_(std::move(on_choose)),
        on_move_(std::move(on_move)) {}

  ListView& View() { return view_; }
  const ListView& View() const { return view_; }

  void Draw(const FormCanvas& canvas, bool focused) const override;
  bool Contains(int column, int row) const override;
  FieldReply Key(const KeyEvent& key) override;
  FieldReply Click(int column, int row, bool double_click) override;
  FormStep Activate(Form& form) override;
  int Id() const override { return id_; }
  bool TakesText() const override { return true; }

 private:
  FieldReply From(ListView::Reply reply);

  int column_, row_;
  int id_;
  ListView view_;
  ChooseHandler on_choose_;
  MoveHandler on_move_;
};

}  // namespace moltrane
