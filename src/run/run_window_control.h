#pragma once
// The run control of a file run from disk: the run window's message panel with its buttons for
// the program stops, the emergency stop and the run commands' panels.
#include "config/machine_config.h"
#include "platform/shutdown_request.h"
#include "report/operator.h"
#include "report/run_control.h"
#include "run/run_status.h"

namespace moltrane {

// The questions of the run window, however it is shown: the titles, texts and buttons of the
// program stops' and the emergency stop's panels, and what their answers mean. Jog, where a
// panel offers it, is the operator's, and the panel is asked again after it.
class RunWindowQuestions : public RunControl {
 public:
  RunWindowQuestions(Operator& op, const MachineConfig& config, const RunStatus& status)
      : op_(op), config_(config), status_(status) {}

  bool RunWindow() const override { return true; }
  HaltChoice Halt(HaltKind kind, const std::string& comment) override;
  ToolChangeChoice ToolChange(const ToolChangeQuestion& question) override;
  ProgramStopChoice ProgramStop(const std::string& comment) override;
  PauseChoice EmergencyStop() override;
  // The text under its title (an empty one takes the text up to its first ":").
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) override;
  void BlockResult(std::int32_t, ResultCode, const std::string&) override {}

 protected:
  // A problem's panel with the OK button, its label in the colour of `kind`.
  virtual void ProblemPanel(const RunPanel& panel, ResultCode kind) = 0;
  // After jog mode, which may have drawn over the window.
  virtual void AfterJog() {}

  Operator& op_;
  const MachineConfig& config_;
  const RunStatus& status_;

 private:
  int PanelWithJog(const RunPanel& panel, bool jog_updates_position);
};

// How the message panel shows a text: every "|" a blank, runs of blanks one, no blanks at
// either end.
std::string PanelText(const std::string& text);
// A problem's title and message: an empty title takes the text up to its first ":" (or
// "General Error:" when it has none).
void SplitProblem(const std::string& title, const std::string& text, std::string& head, std::string& message);

}  // namespace moltrane
