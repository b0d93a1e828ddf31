#include "ui/screen_run_window_control.h"

#include <cctype>

#include "run/run_window_control.h"
#include "tui/hot_keys.h"

namespace moltrane {

namespace {

constexpr const char* kJog = "  ~J~og   ";
constexpr const char* kAbort = " ~A~bort  ";
constexpr const char* kContinue = "~C~ontinue";
constexpr const char* kOk = "   ~O~K   ";
constexpr std::uint8_t kField = Attribute(colour::kBlack, colour::kCyan);

}  // namespace

void ScreenRunWindowControl::Done() {
  panel_.Clear();
  stack_.Refresh(window_);
  loop_.Show();
}

int ScreenRunWindowControl::Ask(const RunPanel& panel, PanelColours colours) {
  panel_.Show(panel.title, panel.message, panel.buttons, colours);
  if (panel.buttons.empty()) {
    loop_.Show();
    return 0;
  }
  const int answer = panel_.Wait(panel.escape_allowed);
  Done();
  return answer;
}

int ScreenRunWindowControl::Panel(const RunPanel& panel) { return Ask(panel, CommandPanelColours()); }

int ScreenRunWindowControl::AskWithJog(const RunPanel& panel) {
  for (;;) {
    const int answer = Panel(panel);
    if (answer != 1) return answer;
    op_.Jog();
    stack_.Refresh(window_);  // jog mode may have drawn over the window
  }
}

HaltChoice ScreenRunWindowControl::Halt(HaltKind kind, const std::string& comment) {
  const RunPanel panel{kind == HaltKind::M00 ? "M00: Halt" : "M01: Optional Halt", comment + " Select action.",
                       {kAbort, kContinue}, false, 1};
  return Panel(panel) == 2 ? HaltChoice::Continue : HaltChoice::Abort;
}

ToolChangeChoice ScreenRunWindowControl::ToolChange(const ToolChangeQuestion& question) {
  const RunPanel panel{"M06: Tool Change", question.comment + " Select action.", {kJog, kAbort, kContinue}, false, 2};
  return AskWithJog(panel) == 3 ? ToolChangeChoice::Continue : ToolChangeChoice::Abort;
}

ProgramStopChoice ScreenRunWindowControl::ProgramStop(const std::string& comment) {
  if (status_.automated_flag) return ProgramStopChoice::Acknowledged;
  std::string title = "M30: Program Stop";
  if (config_.Dialect.RewindOnM30) title += " / Rewind";
  const RunPanel panel{title, comment, {kOk}, true, 0};
  return Panel(panel) == 1 ? ProgramStopChoice::Acknowledged : ProgramStopChoice::Escaped;
}

PauseChoice ScreenRunWindowControl::EmergencyStop() {
  const RunPanel panel{"User Abort: Select action.", "", {kJog, kAbort, kContinue}, false, 2};
  return AskWithJog(panel) == 3 ? PauseChoice::Continue : PauseChoice::Abort;
}

void ScreenRunWindowControl::ShowProblem(const std::string& title, ResultCode kind, const std::string& text) {
  std::string head, message;
  SplitProblem(title, text, head, message);
  Ask({head, message, {kOk}, false, 0}, ProblemPanelColours(kind));
}

bool ScreenRunWindowControl::EnterCount(const std::string& title, const std::string& prompt, long& count) {
  panel_.Show(title, prompt, {kOk}, CommandPanelColours());
  TextScreen& screen = loop_.Screen();
  std::string digits;
  auto draw = [&] {
    std::string shown = digits;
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
      if (typed >= '0' && typed <= '9' && (event.key.modifiers & modifier::kAlt) == 0) {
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
    answer = panel_.Handle(event, true);
  }
  screen.HideCursor();
  Done();
  if (*answer != 1 || digits.empty()) return false;
  const long typed = std::stol(digits);
  if (typed < 1) return false;
  count = typed;
  return true;
}

void ScreenRunWindowControl::Refresh() {
  stack_.Refresh(window_);
  op_.RefreshStatus();
  loop_.Show();
}

void ScreenRunWindowControl::ShowAverage(const std::string& text) {
  window_.SetAverage(text);
  stack_.Refresh(window_);
}

}  // namespace moltrane
