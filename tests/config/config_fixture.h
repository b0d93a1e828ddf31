#pragma once
// A fresh machine for one configuration test: the model, the store, the INI layer with the VARS
// section installed, a memory console behind the reporter, and a temporary folder with a trace.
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

// Joins lines with CR LF, each line ended.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Empty when equal, else the first line that differs in each: keeps failures readable.
inline std::string FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  std::size_t line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < got.size() && i < want.size() && got[i] == want[i]; ++i) {
    if (got[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  auto line_at = [start](const std::string& text) {
    const auto end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  return "line " + std::to_string(line) + ": got [" + line_at(got) + "] want [" + line_at(want) +
         "]";
}

}  // namespace moltrane::testing
