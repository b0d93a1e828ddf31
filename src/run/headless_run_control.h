#pragma once
// The run control of the headless runs: the run window's questions, each given the answer that
// lets the run go on (Continue at every halt and emergency stop, never Jog; OK at the program
// stop), each answer written to the log stream, and every block result that is not 0 printed as
// "LINE: CODE TEXT" on the output stream.
#include <cstdio>

#include "run/run_window_control.h"

namespace moltrane {

class HeadlessRunControl final : public RunWindowQuestions {
 public:
  HeadlessRunControl(Operator& op, const MachineConfig& config, const RunStatus& status, std::FILE* out,
                     std::FILE* log)
      : RunWindowQuestions(op, config, status), out_(out), log_(log) {}

  int Panel(const RunPanel& panel) override;
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override;
  void BlockResult(std::int32_t line, ResultCode code, const std::string& text) override;
  void Refresh() override {}
  void ShowAverage(const std::string& text) override;

 protected:
  void ProblemPanel(const RunPanel& panel, ResultCode) override { Panel(panel); }

 private:
  void Answered(const std::string& title, const std::string& text, const std::string& answer);
  std::FILE* out_;
  std::FILE* log_;
};

}  // namespace moltrane
