/*
 * Connects the run's questions to the message panel inside the run window. A question is shown,
 * answered through the panel's event handling, and then cleared by Done, which redraws the window
 * the panel had covered. The number field adds its own digit and backspace handling in front of
 * the panel's. Refresh passes the position on and redraws after a block.
 */
#include "ui/screen_run_window_control.h"

#include <cctype>

#include "tui/hot_keys.h"

namespace moltrane {

namespace {

constexpr const char* kOk = "   ~O~K   ";
constexpr std::uint8_t kField = Attribute(colour::kBlack, colour::kCyan);

}  // namespace

void ScreenRunWindowControl::Done() {
  panel_.Clear();
  // The redraw puts back the rows the panel had covered; only then is the screen presented.
  stack_.Refresh(window_);
  loop_.Show();
}

int ScreenRunWindowControl::Ask(const RunPanel& panel, PanelColours colours) {
  panel_.Show(panel.title, panel.message, panel.buttons, colours);
  // With nothing to choose, the panel stays on screen and the run goes on without waiting.
  if (panel.buttons.empty()) {
    loop_.Show();
    return 0;
  }
  const int answer = panel_.Wait(panel.escape_allowed);
  Done();
  return answer;
}

int ScreenRunWindowControl::Panel(const RunPanel& panel) { return Ask(panel, CommandPanelColours()); }

bool ScreenRunWindowControl::EnterCount(const std::string& title, const std::string& prompt, long& count) {
  long typed = 0;
  // Reads into a local, so a refused entry such as "0" leaves the caller's count alone.
  if (!EnterNumber(title, prompt, typed) || typed < 1) return false;
  count = typed;
  return true;
}

bool ScreenRunWindowControl::EnterNumber(const std::string& title, const std::string& prompt, long& number) {
  panel_.Show(title, prompt, {kOk}, CommandPanelColours());
  TextScreen& screen = loop_.Screen();
  std::string digits;
  auto draw = [&] {
    std::string shown = digits;
    // Padding to eight columns blanks a digit just deleted and keeps the field's width.
    shown.resize(kCountDigits, ' ');
    screen.Write(MessagePanel::kTextColumn, kCountRow, shown, kField);
    screen.ShowCursor(MessagePanel::kTextColumn + static_cast<int>(digits.size()), kCountRow);
  };
  draw();
  std::optional<int> answer;
  while (!answer) {
    const Event event = loop_.Next();
    if (event.kind == Event::Kind::Key) {
      const char typed = TypedChar(event.key);
      // Digits typed with Alt are not entered; they fall through to the panel as possible button
      // letters.
      if (typed >= '0' && typed <= '9' && (event.key.modifiers & modifier::kAlt) == 0) {
        // A ninth digit is ignored, which keeps the conversion below within range.
        if (digits.size() < kCountDigits) digits.push_back(typed);
        draw();
        continue;
      }
      if (event.key.key == keys::kBackspace) {
        if (!digits.empty()) digits.pop_back();
        draw();
        continue;
      }
    }
    // Whatever the field does not use can still press OK or leave by Esc.
    answer = panel_.Handle(event, true);
  }
  screen.HideCursor();
  Done();
  // OK is the only button, hence answer 1; Esc and closing give 0.
  if (*answer != 1 || digits.empty()) return false;
  number = std::stol(digits);  // eight digits at most: always within a long
  return true;
}

void ScreenRunWindowControl::Refresh() {
  // The watch is told before the redraws, so the final Show presents its changes as well.
  position_.BlockDone(state_.MachinePosition);
  stack_.Refresh(window_);
  op_.RefreshStatus();
  loop_.Show();
}

void ScreenRunWindowControl::ShowAverage(const std::string& text) {
  window_.SetAverage(text);
  // Redraws without presenting; the text reaches the terminal with the next Show.
  stack_.Refresh(window_);
}

}  // namespace moltrane
