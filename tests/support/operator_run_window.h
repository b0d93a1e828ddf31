#pragma once
// The run window's questions asked through an operator's boxes, for tests and benchmarks that
// run a file from disk without a screen: the scripted operator answers the panels.
#include <string>

#include "report/box_run_control.h"
#include "run/disk_source.h"
#include "run/run_window_control.h"

namespace moltrane {

class RunWindowControl final : public RunWindowQuestions {
 public:
  using RunWindowQuestions::RunWindowQuestions;

  int Panel(const RunPanel& panel) override {
    RunPanel shown = panel;
    shown.title = PanelText(panel.title).substr(0, LineSlot::kDisplayWidth);
    shown.message = PanelText(panel.message);
    return AskPanel(op_, shown);
  }
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override {
    return EnterPartCount(op_, title, prompt, count);
  }
  void Refresh() override { op_.RefreshStatus(); }
  void ShowAverage(const std::string& text) override { op_.MessageLine(text, 0x70); }

 protected:
  // The operator's boxes carry no colour.
  void ProblemPanel(const RunPanel& panel, ResultCode) override { Panel(panel); }
};

}  // namespace moltrane
