#include "ui/variable_commands.h"

#include <cstdio>

#include "report/report_problem.h"

namespace moltrane {

namespace {
const char* const kYes = "   ~Y~es   ";
const char* const kNo = "   ~N~o   ";
const char* const kOk = "   ~O~K   ";
}  // namespace

VariableFields VariableCommands::Initial() const {
  VariableFields fields;
  Get(fields);
  return fields;
}

void VariableCommands::Get(VariableFields& fields) const { fields.value = m_.vars.GetVariable(fields.number); }

void VariableCommands::Set(const VariableFields& fields) {
  const ResultCode result = m_.vars.SetVariable(fields.number, fields.value, m_.problem);
  if (result == ResultCode::Ok) return;
  const ProblemSettings settings{m_.config.General.Verbose, m_.config.General.StopOnIllegalCodes, m_.run.DryVerify()};
  ReportProblem(result, m_.problem, m_.oper, settings);
}

std::vector<ShownVariable> VariableCommands::Show() const {
  std::vector<ShownVariable> shown;
  for (const auto& [number, text] : m_.vars.All()) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%4d = ", number);
    shown.push_back({number, prefix + text});
  }
  return shown;
}

void VariableCommands::Pick(VariableFields& fields, const ShownVariable& picked) const {
  fields.number = picked.number;
  Get(fields);
}

void VariableCommands::ClearAll(VariableFields& fields) {
  // An answer nobody gave (the go-on one) keeps the variables.
  const QuestionBox confirm{" Confirmation ", "Are you sure that you want to| clear ALL user variables?",
                            {kYes, kNo}, {}, true, 1};
  if (m_.oper.Ask(confirm) == 0) {
    m_.vars.ClearVariables();
    // An emptied store is a change like any store: the configuration file is rewritten without
    // the old values, which would otherwise come back at the next start.
    m_.vars.changed = true;
    if (m_.config.General.Verbose) m_.oper.Ask({" Action Confirmed ", "User variables have been cleared.", {kOk}, {}, true, 0});
  }
  fields = VariableFields{};
}

}  // namespace moltrane
