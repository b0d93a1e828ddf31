#pragma once
// The run control of a file run from disk on screen: the program stops, the emergency stop and
// the run commands' panels drawn in the run window's message panel and answered there; the
// automated production count typed in the panel's number field.
#include "config/machine_config.h"
#include "report/operator.h"
#include "report/run_control.h"
#include "run/run_status.h"
#include "tui/window_stack.h"
#include "ui/run_window.h"
#include "ui/run_window_panel.h"

namespace moltrane {

class ScreenRunWindowControl final : public RunControl {
 public:
  static constexpr std::size_t kCountDigits = 8;
  static constexpr int kCountRow = 15;

  // The window is open on `stack`; jog mode is the operator's.
  ScreenRunWindowControl(EventLoop& loop, const Palette& palette, WindowStack& stack, moltrane::RunWindow& window,
                         Operator& op, const MachineConfig& config, const RunStatus& status)
      : loop_(loop), stack_(stack), window_(window), op_(op), config_(config), status_(status),
        panel_(loop, palette) {}

  bool RunWindow() const override { return true; }
  HaltChoice Halt(HaltKind kind, const std::string& comment) override;
  ToolChangeChoice ToolChange(const ToolChangeQuestion& question) override;
  ProgramStopChoice ProgramStop(const std::string& comment) override;
  PauseChoice EmergencyStop() override;
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) override;
  int Panel(const RunPanel& panel) override;
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override;
  void BlockResult(std::int32_t, ResultCode, const std::string&) override {}
  void Refresh() override;

  // Row 15's "Average time to make a part is ..." while an automated run goes on.
  void ShowAverage(const std::string& text) override;

 private:
  int Ask(const RunPanel& panel, PanelColours colours);
  // Jog (the first button) and the panel again, until another button is chosen.
  int AskWithJog(const RunPanel& panel);
  // The panel cleared and the window drawn again.
  void Done();

  EventLoop& loop_;
  WindowStack& stack_;
  moltrane::RunWindow& window_;
  Operator& op_;
  const MachineConfig& config_;
  const RunStatus& status_;
  MessagePanel panel_;
};

}  // namespace moltrane
