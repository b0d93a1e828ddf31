/*
 * Carries out the file commands of the configuration. Both saves go through SaveAsked, which sets
 * the variable store's save switch from the operator's answer for that one save; a load sets the
 * load switches in the same temporary way through a guard object. A load first writes the
 * position, then reads the new file, then resets the ports, and tells the desktop that the
 * configuration was replaced whether or not the read succeeded.
 */
#include "ui/configuration_files.h"

#include "config/configuration_file.h"
#include "config/position_file.h"
#include "report/report_problem.h"
#include "tui/file_picker.h"

namespace moltrane {

namespace {

// The answers of the variables question: Merge, Replace, Noload.
constexpr int kMerge = 0, kNoload = 2;

// The variable store's load switches for one load, put back afterwards.
class VariableLoadSwitches {
 public:
  // The old switches are copied in the initializer list, before the body overwrites them; the
  // destructor can then restore them on every way out of the scope.
  VariableLoadSwitches(UserVariables& vars, bool load, bool merge)
      : vars_(vars), load_(vars.load_switch), merge_(vars.merge_switch) {
    vars.load_switch = load;
    vars.merge_switch = merge;
  }
  ~VariableLoadSwitches() {
    vars_.load_switch = load_;
    vars_.merge_switch = merge_;
  }
  // A copy would put the old switches back a second time, possibly over a later setting.
  VariableLoadSwitches(const VariableLoadSwitches&) = delete;
  VariableLoadSwitches& operator=(const VariableLoadSwitches&) = delete;

 private:
  UserVariables& vars_;
  bool load_, merge_;
};

}  // namespace

std::string ConfigurationSaveName(const std::string& chosen) {
  // The name starts after the last slash or backslash, so a dot in a directory is not taken for an
  // extension: "A.B/MILL" has its dot at 1 and its name at 4, and becomes "A.B/MILL.ini".
  const std::size_t name_start = chosen.find_last_of("/\\") == std::string::npos ? 0 : chosen.find_last_of("/\\") + 1;
  const std::size_t dot = chosen.rfind('.');
  const bool has_extension = dot != std::string::npos && dot >= name_start;
  // A name that ends in its dot has length 0 and gets the ending too: "MILL." becomes "MILL..ini".
  const std::size_t length = has_extension ? chosen.size() - dot - 1 : 0;
  if (length >= 1 && length <= 3) return chosen;
  return chosen + ".ini";
}

std::optional<ResultCode> ConfigurationFiles::SaveAsked(const std::string& name) {
  Machine& m = p_.machine;
  QuestionBox box;
  box.title = " User Variables ";
  box.text = "Do you want to save the|user variables to the| configuration file?";
  box.buttons = {kDialogYes, kDialogNo};
  const int answer = m.oper.Ask(box);
  // No value means that nothing was saved and nothing failed, so the callers stay silent.
  if (answer == Operator::kEscaped) return std::nullopt;
  // The answer holds for this save only.
  const bool save_switch = m.vars.save_switch;
  m.vars.save_switch = answer == 0;
  const ResultCode result = SaveConfiguration(name, m.config_parts);
  m.vars.save_switch = save_switch;
  if (result != ResultCode::Ok) ReportProblem(result, m.problem, m.oper, ProblemSettingsOf(m));
  return result;
}

void ConfigurationFiles::Save() {
  const std::optional<ResultCode> result = SaveAsked("");
  // An empty optional does not equal Ok either, so a dismissed question shows no box.
  if (result == ResultCode::Ok)
    TellOperator(p_.machine.oper, " Done ", "Configuration data saved to:|" + p_.machine.config.ConfigFileName);
}

void ConfigurationFiles::SaveAs() {
  FilePicker picker(" Save current config As INI file ", "  ~S~ave  ", "*.INI");
  const std::optional<std::string> chosen = picker.Run(p_.loop, p_.palette, p_.machine.config.ProgramDirectory);
  if (!chosen) return;
  const std::string name = ConfigurationSaveName(*chosen);
  const std::optional<ResultCode> result = SaveAsked(name);
  if (result == ResultCode::Ok) TellOperator(p_.machine.oper, " Success! ", "Configuration data saved to:|" + name);
}

void ConfigurationFiles::Load(ConfigurationEffects& effects) {
  Machine& m = p_.machine;
  FilePicker picker(" Open an INI file ", "  ~O~pen  ", "*.INI");
  const std::optional<std::string> chosen = picker.Run(p_.loop, p_.palette, m.config.ProgramDirectory);
  QuestionBox box;
  box.title = " Load User Variables? ";
  box.text = "Merge - overwriting current values|Replace - clear variables and reload,|"
             "Noload - do not load variables from file||";
  box.buttons = {"  ~M~erge  ", " ~R~eplace ", " ~N~oload  "};
  // With no file chosen the question is skipped and the case is handled like Esc.
  const int answer = chosen ? m.oper.Ask(box) : Operator::kEscaped;
  if (answer == Operator::kEscaped) {
    TellOperator(m.oper, " Warning! ", "No ini data was loaded.");
    return;
  }
  // The position of this run belongs to the file it was read from, as at exit (-NOPOS keeps
  // only the modes).
  SavePosition(m.config_parts);
  ResultCode result;
  {
    // Merge (0) gives load and merge, Replace (1) load without merge, Noload (2) neither. The
    // inner block ends the guard's life right after the load, before anything is reported.
    const VariableLoadSwitches switches(m.vars, answer != kNoload, answer == kMerge);
    result = LoadConfiguration(*chosen, m.config_parts);
  }
  if (result != ResultCode::Ok) {
    ReportProblem(result, m.problem, m.oper, ProblemSettingsOf(m));
    status_.Refresh();
    effects.ConfigurationReplaced();
    return;
  }
  // The ports are set up only after a load that succeeded, so they follow the new configuration.
  m.ports.InitPorts();
  status_.Refresh();
  effects.ConfigurationReplaced();
  TellOperator(m.oper, " Success! ", "Loaded successfully.|Ports have been reset.");
}

void ConfigurationFiles::ResetPorts() {
  p_.machine.ports.InitPorts();
  status_.Refresh();
  if (AskOperator(p_.machine.oper, " Success! ", "  Ports have been reset.|Save current configuration?")) SaveAs();
}

}  // namespace moltrane
