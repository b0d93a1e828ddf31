/*
 * Links the spindle speed dialogs to the desktop through two chained hooks, one for building menus
 * and one for commands. Each hook keeps the occupant it displaced and calls it, so modules
 * attached earlier go on working.
 */
#include "ui/spindle_speed_module.h"

#include "ui/command_ids.h"
#include "ui/main_menus.h"

namespace moltrane {

// Attach puts this object in the hook and returns the former occupant, which is kept by reference.
// Both that occupant and this object therefore have to live as long as the hooks can call them.
SpindleSpeedModule::SpindleSpeedModule(DesktopHooks& hooks, const SpindleSpeedDialogs::Parts& parts)
    : dialogs_(parts),
      previous_menus_(hooks.menus_built.Attach(*this)),
      previous_command_(hooks.command.Attach(*this)) {}

void SpindleSpeedModule::MenusBuilt(MainMenus& menus) {
  // Modules attached before this one add their entries first.
  previous_menus_.MenusBuilt(menus);
  menus.Append(cmd::kConfigureMenu,
               MenuItem{cmd::kRotavelControl, "Rotavel Control...", "Configure speed controller parameters.", false, {}});
  menus.Append(cmd::kConfigureMenu, MenuItem{cmd::kSpeedMapper, "Speed ~M~ap...", "Configure Speed Mapper", false, {}});
  menus.Append(cmd::kSetupMenu, Separator());
  menus.Append(cmd::kSetupMenu,
               MenuItem{cmd::kResetRotavel, "~R~eset Rotavel Control", "Set spindle speed to zero.", false, {}});
  menus.Append(cmd::kSetupMenu,
               MenuItem{cmd::kSetSpindleSpeed, "Set S~p~indle Speed", "Set spindle speed to desired value.", false, {}});
}

void SpindleSpeedModule::Command(int id) {
  switch (id) {
    case cmd::kRotavelControl: dialogs_.ConfigureController(); return;
    case cmd::kResetRotavel: dialogs_.ResetController(); return;
    case cmd::kSetSpindleSpeed: dialogs_.SetSpindleSpeed(); return;
    case cmd::kSpeedMapper: dialogs_.ConfigureSpeedMapper(); return;
    // Without this call, the commands of the modules attached earlier would stop here.
    default: previous_command_.Command(id); return;
  }
}

}  // namespace moltrane
