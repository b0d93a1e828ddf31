#pragma once
// The run control of a file run from disk: the run window's message panel with its buttons for
// the program stops, the emergency stop and the run commands' panels. Until the run window is
// drawn on screen the panels are asked through the operator's question boxes, with the panel's
// exact titles, texts and buttons.
#include "config/machine_config.h"
#include "platform/shutdown_request.h"
#include "report/operator.h"
#include "report/run_control.h"
#include "run/run_status.h"

namespace moltrane {

class RunWindowControl final : public RunControl {
 public:
  RunWindowControl(Operator& op, const MachineConfig& config, const RunStatus& status)
      : op_(op), config_(config), status_(status) {}

  bool RunWindow() const override { return true; }
  HaltChoice Halt(HaltKind kind, const std::string& comment) override;
  ToolChangeChoice ToolChange(const ToolChangeQuestion& question) override;
  ProgramStopChoice ProgramStop(const std::string& comment) override;
  PauseChoice EmergencyStop() override;
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) override;
  int Panel(const RunPanel& panel) override;
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override;
  void BlockResult(std::int32_t, ResultCode, const std::string&) override {}
  void Refresh() override { op_.RefreshStatus(); }
  // Until the run window is drawn, on the message line.
  void ShowAverage(const std::string& text) override { op_.MessageLine(text, 0x70); }

 private:
  // The operator's jog, and the question again, until another button is chosen.
  int PanelWithJog(const RunPanel& panel);

  Operator& op_;
  const MachineConfig& config_;
  const RunStatus& status_;
};

// How the message panel shows a text: every "|" a blank, runs of blanks one, no blanks at
// either end.
std::string PanelText(const std::string& text);
// A problem's title and message: an empty title takes the text up to its first ":" (or
// "General Error:" when it has none).
void SplitProblem(const std::string& title, const std::string& text, std::string& head, std::string& message);

}  // namespace moltrane
