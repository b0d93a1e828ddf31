#pragma once
// The Setup menu's commands that have a module of their own: MDI, the feed override, the four
// switches, the drive enables and the variable manager.
#include "run/machine.h"
#include "ui/mdi_mode.h"
#include "ui/operator_settings.h"
#include "ui/status_text.h"
#include "ui/variables_window.h"

namespace moltrane {

class SetupCommands {
 public:
  SetupCommands(Machine& machine, StatusText& status, VariablesWindow& variables)
      : mdi_({machine, status}), settings_(machine, status, variables) {}

  // One of the identifiers IsSetupCommand names; others do nothing.
  void Command(int id);

 private:
  MdiMode mdi_;
  OperatorSettings settings_;
};

}  // namespace moltrane
