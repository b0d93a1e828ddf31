#pragma once
// The Setup menu's commands that have a module of their own: jog mode, MDI, the feed override,
// the four switches, the drive enables and the variable manager.
#include "run/machine.h"
#include "ui/jog_mode.h"
#include "ui/mdi_mode.h"
#include "ui/operator_settings.h"
#include "ui/status_text.h"
#include "ui/variables_window.h"

namespace moltrane {

class SetupCommands {
 public:
  SetupCommands(Machine& machine, StatusText& status, VariablesWindow& variables, JogMode& jog)
      : mdi_({machine, status}), settings_(machine, status, variables), jog_(jog) {}

  // One of the identifiers IsSetupCommand names; others do nothing.
  void Command(int id);

 private:
  MdiMode mdi_;
  OperatorSettings settings_;
  JogMode& jog_;
};

}  // namespace moltrane
