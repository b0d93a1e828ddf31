#pragma once
// The " General Behavior " window (command 1504): the switches, precisions, feeds, delays, the
// machine type and the default directories and extensions. OK stores them with the feeds as
// magnitudes and the directories and extensions in their normal form, copies the paths into
// the working set and offers to create a working directory that does not exist; a change of
// "Color Menus:" switches the palette at once. However the window closes, the machine type's
// default plane is selected again, as after a load.
#include <string>

#include "ui/config_dialog_parts.h"
#include "ui/configuration_effects.h"

namespace moltrane {

class GeneralDialog {
 public:
  // `palette` is the one the desktop draws with (the parts' palette): the colour switch sets it.
  GeneralDialog(const ConfigDialogParts& parts, Palette& palette) : p_(parts), palette_(palette) {}

  void Run(ConfigurationEffects& effects);

 private:
  void Store(GeneralConfig edited, ConfigurationEffects& effects);
  // The working directory to use for `directory`: itself, once it exists or was created.
  std::string CheckedDirectory(const std::string& directory);

  ConfigDialogParts p_;
  Palette& palette_;
};

// `ListDir` as the dialog stores it: every trailing separator removed.
std::string DialogListDirectory(std::string text);
// `ToolDir` as the dialog stores it: one trailing separator; an empty one becomes "\".
std::string DialogToolDirectory(std::string text);
// An extension with one leading dot, at most four characters.
std::string DialogExtension(const std::string& text);

}  // namespace moltrane
