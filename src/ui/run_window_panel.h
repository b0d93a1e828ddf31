#pragma once
// The run window's message panel on rows 11 to 15: a title, a message word-wrapped onto rows 13
// to 15 and up to three buttons right-aligned on row 14. A button is chosen by Alt with its "~"
// letter, by a click, or by Enter on the focused one (Tab and the arrows move the focus); Esc
// leaves where it is allowed. Answers are 1..n in the buttons' order, 0 for Esc.
#include <optional>
#include <string>
#include <vector>

#include "report/result_code.h"
#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

struct PanelColours {
  std::uint8_t label;  // the title up to its first ":"
  std::uint8_t text;   // the rest of the title and the message
};

// The run commands' own panels: brown labels, blue text.
PanelColours CommandPanelColours();
// A problem's panel: its label in the colour of the problem's kind.
PanelColours ProblemPanelColours(ResultCode kind);

// The message's lines at blanks, `width` columns wide, at most three (a word longer than a line
// is cut).
std::vector<std::string> WrapPanelText(const std::string& text, int width);
// The width the message has beside `buttons` buttons.
int PanelTextWidth(int buttons);
// The first column of button `index` (0-based) of a panel, `width` cells wide: the first ends
// at column 54, each further one 12 columns to the left.
int PanelButtonColumn(int index, int width);

class MessagePanel {
 public:
  static constexpr int kTitleRow = 11;
  static constexpr int kFirstTextRow = 13;
  static constexpr int kTextRows = 3;
  static constexpr int kButtonRow = 14;
  static constexpr int kTextColumn = 3;
  static constexpr int kWidth = 49;
  static constexpr int kMaxButtons = 3;

  MessagePanel(EventLoop& loop, const Palette& palette) : loop_(loop), palette_(palette) {}

  // 51 blanks at column 2 of rows 11 to 15.
  void Clear();
  // Clears the panel and shows the title and message (with "|" as blanks, runs of blanks as
  // one, no blanks at the ends) and the buttons.
  void Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
            PanelColours colours);
  // Waits for one of the shown buttons.
  int Wait(bool escape_allowed);
  // The answer an event gives, if any; moves the focus on Tab and the arrows.
  std::optional<int> Handle(const Event& event, bool escape_allowed);

 private:
  void DrawButtons();

  EventLoop& loop_;
  const Palette& palette_;
  std::vector<std::string> buttons_;
  int focused_ = 0;
};

}  // namespace moltrane
