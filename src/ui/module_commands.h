#pragma once
// The commands that have a module of their own: jog mode, MDI, the operator settings, the
// variable manager, the tool and fixture offsets and their files, every configuration dialog
// and the calculator. The dispatcher hands them over by identifier.
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "run/machine.h"
#include "ui/axis_setup_commands.h"
#include "ui/config_dialog_parts.h"
#include "ui/configuration_effects.h"
#include "ui/configuration_files.h"
#include "ui/jog_entry.h"
#include "ui/jog_mode.h"
#include "ui/mdi_mode.h"
#include "ui/offset_dialogs.h"
#include "ui/operator_settings.h"
#include "ui/port_monitor.h"
#include "ui/status_text.h"
#include "ui/variables_window.h"

namespace moltrane {

// The identifiers ModuleCommands takes.
bool IsModuleCommand(int id);

class ModuleCommands {
 public:
  struct Parts {
    Machine& machine;
    EventLoop& loop;
    Palette& palette;  // the General dialog switches it
    StatusText& status;
    PortMonitor& monitor;
    VariablesWindow& variables;
    JogMode& jog;
  };

  explicit ModuleCommands(const Parts& parts);

  // One of the identifiers IsModuleCommand names; others do nothing. `effects` brings the
  // desktop up to date after a configuration command.
  void Command(int id, ConfigurationEffects& effects);

 private:
  bool ConfigureCommand(int id, ConfigurationEffects& effects);

  Parts p_;
  MdiMode mdi_;
  OperatorSettings settings_;
  JogPositioning positioning_;
  OffsetDialogs offsets_;
  AxisSetupCommands axes_;
  ConfigurationFiles files_;
};

}  // namespace moltrane
