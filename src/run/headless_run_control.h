#pragma once
// The run control of the headless runs: every question gets the answer that lets the run go on
// (Continue at every halt and emergency stop, never Jog; OK at the program stop), each answer is
// written to the log stream, and every block result that is not 0 is printed as
// "LINE: CODE TEXT" on the output stream.
#include <cstdio>

#include "report/run_control.h"

namespace moltrane {

class HeadlessRunControl final : public RunControl {
 public:
  HeadlessRunControl(std::FILE* out, std::FILE* log) : out_(out), log_(log) {}

  bool RunWindow() const override { return true; }
  HaltChoice Halt(HaltKind kind, const std::string& comment) override;
  ToolChangeChoice ToolChange(const ToolChangeQuestion& question) override;
  ProgramStopChoice ProgramStop(const std::string& comment) override;
  PauseChoice EmergencyStop() override;
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) override;
  int Panel(const RunPanel& panel) override;
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override;
  void BlockResult(std::int32_t line, ResultCode code, const std::string& text) override;
  void Refresh() override {}
  void ShowAverage(const std::string& text) override;

 private:
  void Answered(const std::string& title, const std::string& text, const std::string& answer);
  std::FILE* out_;
  std::FILE* log_;
};

}  // namespace moltrane
