#pragma once
// A modal message box: a title in the frame, lines of text ("|" starts a line, text between "~"
// marks is drawn highlighted) and up to three buttons, centred on the screen and sized from its
// text. A button is chosen by its "~" letter (alone or with Alt), by a hidden extra key, by a
// click on it, or by Enter on the focused one; Tab and the arrows move the focus. Esc is an
// answer of its own, apart from every button, and does nothing where Esc is not allowed.
#include <optional>
#include <string>
#include <vector>

#include "tui/event_loop.h"
#include "tui/palette.h"
#include "tui/rect.h"

namespace moltrane {

struct MessageBoxText {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;  // the first three are shown
  std::vector<KeyCode> extra_keys;   // extra_keys[i] answers as button i; a character alone matches either case
  bool escape_allowed = true;
  int focused = 0;                   // the button that has the focus at first
};

class MessageBox {
 public:
  static constexpr int kEscaped = -1;
  static constexpr int kMaxButtons = 3;

  MessageBox(EventLoop& loop, const Palette& palette, MessageBoxText text);

  // Shows the box, waits for an answer, puts back what was under the box. The index of the
  // button chosen, or kEscaped.
  int Run();

  // The parts of the box, for drawing without waiting.
  void Draw() const;
  // The answer an event gives, if any; moves the focus on Tab and the arrows.
  std::optional<int> Handle(const Event& event);
  const Rect& Bounds() const { return bounds_; }
  int Focused() const { return focused_; }

 private:
  struct Button {
    std::string label;
    int column = 0;  // of its first cell
    int width = 0;
  };
  void Layout();
  std::optional<int> HandleKey(const KeyEvent& key);
  std::optional<int> HandleMouse(const MouseEvent& mouse) const;

  EventLoop& loop_;
  const Palette& palette_;
  MessageBoxText text_;
  std::vector<std::string> lines_;
  std::vector<Button> buttons_;
  Rect bounds_;
  int buttons_row_ = 0;
  int focused_ = 0;
};

}  // namespace moltrane
