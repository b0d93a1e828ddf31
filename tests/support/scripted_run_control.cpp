/*
 * Halts, tool changes, program stops and emergency stops are recorded and then answered through
 * Next from one shared queue, so a test must script their answers in the order the run asks.
 * Panels take theirs from a separate queue, while the part count comes from a field that is not
 * used up and serves each request until the test changes it.
 */
#include "support/scripted_run_control.h"

namespace moltrane::testing {

bool ScriptedRunControl::Next() {
  if (choices_.empty()) return true;
  const bool go_on = choices_.front();
  choices_.pop_front();
  return go_on;
}

HaltChoice ScriptedRunControl::Halt(HaltKind kind, const std::string& comment) {
  records.push_back({Kind::Halt, kind == HaltKind::M00 ? "M00" : "M01", comment});
  return Next() ? HaltChoice::Continue : HaltChoice::Abort;
}

ToolChangeChoice ScriptedRunControl::ToolChange(const ToolChangeQuestion& question) {
  records.push_back({Kind::ToolChange, std::to_string(question.tool), question.comment});
  return Next() ? ToolChangeChoice::Continue : ToolChangeChoice::Abort;
}

ProgramStopChoice ScriptedRunControl::ProgramStop(const std::string& comment) {
  records.push_back({Kind::ProgramStop, "M30", comment});
  return Next() ? ProgramStopChoice::Acknowledged : ProgramStopChoice::Escaped;
}

PauseChoice ScriptedRunControl::EmergencyStop() {
  records.push_back({Kind::EmergencyStop, "", ""});
  return Next() ? PauseChoice::Continue : PauseChoice::Abort;
}

void ScriptedRunControl::ShowProblem(const std::string& title, ResultCode kind, const std::string& text) {
  records.push_back({Kind::Problem, title, text, kind});
}

int ScriptedRunControl::Panel(const RunPanel& panel) {
  records.push_back({Kind::Panel, panel.title, panel.message});
  // `go_on` counts buttons from 0 but the answer counts from 1, since 0 means Esc: a `go_on` of 0
  // returns 1.
  if (panels_.empty()) return panel.go_on + 1;
  const int answer = panels_.front();
  panels_.pop_front();
  return answer;
}

bool ScriptedRunControl::EnterCount(const std::string& title, const std::string& prompt, long& count) {
  records.push_back({Kind::Count, title, prompt});
  // `count` is overwritten even when the entry is refused: a `count_answer` of 0 sets it to 0 and
  // returns false.
  count = count_answer;
  return count >= 1;
}

void ScriptedRunControl::BlockResult(std::int32_t line, ResultCode code, const std::string& text) {
  records.push_back({Kind::Result, "", text, code, line});
}

std::vector<ScriptedRunControl::Record> ScriptedRunControl::RecordsOf(Kind kind) const {
  std::vector<Record> out;
  for (const Record& r : records)
    if (r.kind == kind) out.push_back(r);
  return out;
}

}  // namespace moltrane::testing
