#pragma once
// The Configure menu's file commands: save the configuration (1513), save it under a new name
// (1505), load another configuration file (1507) and reset the ports (1508). Failures are shown
// through the operator with the configuration file's own texts.
#include <optional>
#include <string>

#include "ui/config_dialog_parts.h"
#include "ui/configuration_effects.h"
#include "ui/status_text.h"

namespace moltrane {

class ConfigurationFiles {
 public:
  ConfigurationFiles(const ConfigDialogParts& parts, StatusText& status) : p_(parts), status_(status) {}

  // 1513: to the current file, after the question about the user variables.
  void Save();
  // 1505: under a name chosen in the program's directory (".ini" added where it has none).
  void SaveAs();
  // 1507: the position saved to the current file as at exit, then the file chosen loaded with
  // the user variables merged, replaced or left, the ports reset and the menus rebuilt. A load
  // that fails is reported and leaves the ports as they were.
  void Load(ConfigurationEffects& effects);
  // 1508: the ports reset, then the offer to save the configuration under a new name.
  void ResetPorts();

 private:
  // The question about the user variables, then the save; nothing when the question was
  // dismissed with Esc.
  std::optional<ResultCode> SaveAsked(const std::string& name);

  ConfigDialogParts p_;
  StatusText& status_;
};

// The name a save-as writes to: the chosen one, with ".ini" added unless its extension has one
// to three characters ("MILL" and "MILL.CONFIG" get it, "MILL.INI" keeps its own).
std::string ConfigurationSaveName(const std::string& chosen);

}  // namespace moltrane
