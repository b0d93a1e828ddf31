#pragma once
// The parts of the machine that the configuration file, the position persistence and the offset
// file work on, handed over together. Built once by the machine object; every member outlives it.
#include <functional>
#include <string>

#include "config/ini_file.h"
#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/user_variables.h"
#include "report/problem_text.h"
#include "report/reporter.h"

namespace moltrane {

struct ConfigParts {
  MachineConfig& config;
  MachineState& state;
  ModalState& modal;
  UserVariables& vars;
  IniFile& ini;  // with the VARS section installed (InstallVarsSection)
  Reporter& reporter;
  ProblemText& problem;
  // Runs one block ("G17" or "G18") through the block parser and executor: a successful load
  // selects the machine type's default plane this way. Installed by the block executor; until
  // then the load sets the plane of the modal state directly.
  std::function<void(const std::string& block)> execute_block;
};

}  // namespace moltrane
