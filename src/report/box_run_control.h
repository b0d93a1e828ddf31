#pragma once
// The run control of MDI and the edit window: plain question boxes through the operator, with
// the texts of the program stops' own boxes.
#include "report/operator.h"
#include "report/run_control.h"
#include "platform/shutdown_request.h"

namespace moltrane {

class BoxRunControl final : public RunControl {
 public:
  BoxRunControl(Operator& op, const ShutdownRequest& shutdown) : op_(op), shutdown_(shutdown) {}

  bool RunWindow() const override { return false; }
  HaltChoice Halt(HaltKind kind, const std::string& comment) override;
  ToolChangeChoice ToolChange(const ToolChangeQuestion& question) override;
  ProgramStopChoice ProgramStop(const std::string&) override { return ProgramStopChoice::Acknowledged; }
  PauseChoice EmergencyStop() override;
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) override;
  int Panel(const RunPanel& panel) override;
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override;
  void BlockResult(std::int32_t, ResultCode, const std::string&) override {}
  void Refresh() override { op_.RefreshStatus(); }
  void ShowAverage(const std::string& text) override { op_.MessageLine(text, 0x70); }

 private:
  Operator& op_;
  const ShutdownRequest& shutdown_;
};

// Asks the panel as a box and answers 1..n for its buttons, 0 for Esc.
int AskPanel(Operator& op, const RunPanel& panel);
// An entry box for a whole number of up to eight digits; false on Esc or a number below 1.
bool EnterPartCount(Operator& op, const std::string& title, const std::string& prompt, long& count);

}  // namespace moltrane
