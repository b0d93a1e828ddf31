#pragma once
// The run control of tests: records every question a running program asks and every panel and
// result, and answers from a script. With the script empty it gives the answer that lets the
// run go on, so a test that forgets an answer still ends; the records show what was asked.
#include <deque>
#include <string>
#include <vector>

#include "report/run_control.h"

namespace moltrane::testing {

class ScriptedRunControl final : public RunControl {
 public:
  enum class Kind { Halt, ToolChange, ProgramStop, EmergencyStop, Problem, Panel, Count, Result };
  struct Record {
    Kind kind;
    std::string title;
    std::string text;
    ResultCode code = ResultCode::Ok;
    std::int32_t line = 0;
  };

  explicit ScriptedRunControl(bool run_window = true) : run_window_(run_window) {}

  // The next answers, in order: false stops (Abort, Escaped), true goes on.
  void Answer(bool go_on) { choices_.push_back(go_on); }
  // The next panel's button (1..n, 0 for Esc).
  void AnswerPanel(int button) { panels_.push_back(button); }

  bool RunWindow() const override { return run_window_; }
  HaltChoice Halt(HaltKind kind, const std::string& comment) override;
  ToolChangeChoice ToolChange(const ToolChangeQuestion& question) override;
  ProgramStopChoice ProgramStop(const std::string& comment) override;
  PauseChoice EmergencyStop() override;
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) override;
  int Panel(const RunPanel& panel) override;
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override;
  void BlockResult(std::int32_t line, ResultCode code, const std::string& text) override;
  void Refresh() override { ++refreshes; }
  void ShowAverage(const std::string& text) override { averages.push_back(text); }
  std::vector<std::string> averages;

  std::vector<Record> RecordsOf(Kind kind) const;
  std::vector<Record> records;
  int refreshes = 0;
  long count_answer = 1;

 private:
  bool Next();
  bool run_window_;
  std::deque<bool> choices_;
  std::deque<int> panels_;
};

}  // namespace moltrane::testing
