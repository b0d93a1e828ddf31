#pragma once
// The machine's one run control: the questions go to the run control of the program being run,
// and to the plain boxes of MDI while none is. Everything below holds a reference to this, so
// the question a block or a move asks always has an answer.
#include "report/run_control.h"

namespace moltrane {

class RunControlSwitch final : public RunControl {
 public:
  explicit RunControlSwitch(RunControl& idle) : idle_(&idle), current_(&idle) {}

  void Use(RunControl& control) { current_ = &control; }
  void UseIdle() { current_ = idle_; }
  RunControl& Current() { return *current_; }

  bool RunWindow() const override { return current_->RunWindow(); }
  HaltChoice Halt(HaltKind kind, const std::string& comment) override { return current_->Halt(kind, comment); }
  ToolChangeChoice ToolChange(const ToolChangeQuestion& question) override {
    return current_->ToolChange(question);
  }
  ProgramStopChoice ProgramStop(const std::string& comment) override { return current_->ProgramStop(comment); }
  PauseChoice EmergencyStop() override { return current_->EmergencyStop(); }
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) override {
    current_->ShowProblem(title, kind, text);
  }
  int Panel(const RunPanel& panel) override { return current_->Panel(panel); }
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override {
    return current_->EnterCount(title, prompt, count);
  }
  void BlockResult(std::int32_t line, ResultCode code, const std::string& text) override {
    current_->BlockResult(line, code, text);
  }
  void Refresh() override { current_->Refresh(); }
  void ShowAverage(const std::string& text) override { current_->ShowAverage(text); }

 private:
  RunControl* idle_;
  RunControl* current_;
};

}  // namespace moltrane
