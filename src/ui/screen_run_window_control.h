#pragma once
// The run control of a file run from disk on screen: the program stops, the emergency stop and
// the run commands' panels drawn in the run window's message panel and answered there; the
// automated production count typed in the panel's number field.
#include "config/machine_config.h"
#include "report/operator.h"
#include "report/run_control.h"
#include "run/run_status.h"
#include "run/run_window_control.h"
#include "tui/window_stack.h"
#include "ui/run_position_watch.h"
#include "ui/run_window.h"
#include "ui/run_window_panel.h"

namespace moltrane {

class ScreenRunWindowControl final : public RunWindowQuestions {
 public:
  static constexpr std::size_t kCountDigits = 8;
  static constexpr int kCountRow = 15;

  // The window is open on `stack`; jog mode is the operator's. `position` is told the machine
  // position of `state` at every refresh, which follows every block.
  ScreenRunWindowControl(EventLoop& loop, const Palette& palette, WindowStack& stack, moltrane::RunWindow& window,
                         Operator& op, const MachineConfig& config, const RunStatus& status, RunPositionWatch& position,
                         const MachineState& state)
      : RunWindowQuestions(op, config, status), loop_(loop), stack_(stack), window_(window), panel_(loop, palette),
        position_(position), state_(state) {}

  int Panel(const RunPanel& panel) override;
  // A count of 1 or more; Esc, nothing typed or 0 leave `count` as it was.
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override;
  // The panel's number field: up to eight digits, OK or Enter takes them; false on Esc or when
  // nothing was typed.
  bool EnterNumber(const std::string& title, const std::string& prompt, long& number);
  void Refresh() override;

  // Row 15's "Average time to make a part is ..." while an automated run goes on.
  void ShowAverage(const std::string& text) override;

 protected:
  void ProblemPanel(const RunPanel& panel, ResultCode kind) override { Ask(panel, ProblemPanelColours(kind)); }
  void AfterJog() override { stack_.Refresh(window_); }

 private:
  int Ask(const RunPanel& panel, PanelColours colours);
  // The panel cleared and the window drawn again.
  void Done();

  EventLoop& loop_;
  WindowStack& stack_;
  moltrane::RunWindow& window_;
  MessagePanel panel_;
  RunPositionWatch& position_;
  const MachineState& state_;
};

}  // namespace moltrane
