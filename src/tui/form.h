#pragma once
// A form: a framed dialog of labelled fields, static texts and buttons. It edits copies of the
// values its fields were made from and hands them back only when an Accept button closes it.
//
// Keys: Tab and Down go to the next field, Shift+Tab and Up to the one before (disabled fields
// are skipped); Enter on a button presses it, Enter elsewhere presses the default button; Esc
// closes without handing anything back; Alt+letter goes to the field or presses the button whose
// label marks that letter, and so does the plain letter while no edit field has focus. A field
// whose value does not parse or lies outside its range cannot be left: the bell rings and it
// keeps the focus. A click focuses a field (and presses a button); clicks outside are ignored.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tui/double_click.h"
#include "tui/event_loop.h"
#include "tui/form_button.h"
#include "tui/form_field.h"
#include "tui/palette.h"

namespace moltrane {

struct FormResult {
  bool escaped = false;   // Esc closed it
  bool accepted = false;  // an Accept button closed it and the values were handed back
  int button = 0;         // the identifier of the field that closed it (0 after Esc)
};

class Form {
 public:
  // A form of `width` x `height` cells, frame included, centred on the screen.
  Form(std::string title, int width, int height);
  void MoveTo(int left, int top);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Adds a field (any FormField) in focus order and returns it, for the dialog to read and set.
  template <class Field, class... Args>
  Field& Add(Args&&... args) {
    auto field = std::make_unique<Field>(std::forward<Args>(args)...);
    Field& added = *field;
    fields_.push_back(std::move(field));
    return added;
  }
  ButtonField& AddButton(int column, int row, std::string label, int id, ButtonKind kind,
                         ButtonField::PressHandler on_press = {});
  // A static text ("~" marks a highlighted letter); returns its index for SetText.
  int AddText(int column, int row, std::string text);
  void SetText(int index, std::string text);
  // The button that Enter presses while the focus is not on a button (default: the first Accept).
  void SetDefaultButton(int id) {
    default_id_ = id;
    has_default_ = true;
  }
  // Called after every key or click a field took and every press that kept the form open, so a
  // dialog can update texts and enable or disable fields from the values being edited.
  void OnChange(std::function<void(Form&)> handler) { on_change_ = std::move(handler); }
  // The field that has the focus when the form opens (default: the first that can).
  void StartAt(const FormField& field);

  // Shows the form and runs its own wait until it closes; the screen behind is restored.
  FormResult Run(EventLoop& loop, const Palette& palette);
  // Hands every field's edited copy back (an Accept button does this itself).
  void Commit();

  void Draw(TextScreen& screen, const Palette& palette) const;
  FormField* Focused() const { return focus_ < 0 ? nullptr : fields_[static_cast<std::size_t>(focus_)].get(); }
  // Moves the focus to `field` when the focused one can be left; false (and a bell) if not.
  bool FocusOn(const FormField& field);

 private:
  struct Text {
    int column, row;
    std::string text;
  };
  enum class Flow : std::uint8_t { Open, Closed };

  Flow HandleKey(const KeyEvent& key);
  Flow HandleClick(const MouseEvent& press);
  Flow Reply(FormField& field, FieldReply reply);
  Flow Choose(FormField& field);
  Flow HotKey(char letter);
  bool LeaveFocused();
  void MoveFocus(int direction);
  int IndexOf(const FormField& field) const;
  void Changed();
  FormField* DefaultButton() const;

  std::string title_;
  int width_, height_, left_, top_;
  std::vector<std::unique_ptr<FormField>> fields_;
  std::vector<Text> texts_;
  int default_id_ = 0;
  bool has_default_ = false;
  std::function<void(Form&)> on_change_;
  int focus_ = -1;
  int start_ = -1;
  EventLoop* loop_ = nullptr;
  FormResult result_;
  DoubleClick double_click_;
};

}  // namespace moltrane
