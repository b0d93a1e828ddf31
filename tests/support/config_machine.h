#pragma once
// A fresh machine for a test that loads or saves configuration files: the model, the store, the
// INI layer with the VARS section installed, a memory console behind the reporter, and a
// temporary folder with a trace.
#include <string>
#include <vector>

#include "config/config_parts.h"
#include "config/offset_tables.h"
#include "config/vars_section.h"
#include "platform/console.h"
#include "support/temp_dir.h"

namespace moltrane::testing {

struct ConfigMachine {
  TempDir dir;
  MemoryConsole console;
  Reporter reporter{console};
  MachineConfig config;
  MachineState state;
  ModalState modal;
  UserVariables vars;
  IniFile ini{reporter};
  ProblemText problem;
  ToolTable tools;
  FixtureTable fixtures;
  ConfigParts parts{config, state, modal, vars, ini, reporter, problem, {}};

  ConfigMachine() {
    InstallVarsSection(ini, vars);
    reporter.trace_enabled = true;
    reporter.trace_path = dir.File("DEBUG.TXT");
    config.ProgramDirectory = dir.Path().string();
  }
  std::string Trace() const { return dir.Read("DEBUG.TXT"); }
  std::vector<std::string> ConsoleLines() const {
    std::vector<std::string> lines;
    for (const auto& line : console.Lines()) lines.push_back(line.text);
    return lines;
  }
};

}  // namespace moltrane::testing
