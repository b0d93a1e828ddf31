/*
 * Sends a Setup menu command to the object that carries it out: the jog mode, the MDI mode or the
 * operator settings. Each case is one direct call, so Command returns when that call does and
 * keeps nothing between commands.
 */
#include "ui/setup_commands.h"

#include "ui/command_ids.h"

namespace moltrane {

void SetupCommands::Command(int id) {
  switch (id) {
    case cmd::kJog: jog_.Jog(false); return;
    case cmd::kMdi: return mdi_.Run();
    case cmd::kShowBacklash: return settings_.ToggleShowBacklash();
    case cmd::kOptionalBreaks: return settings_.ToggleOptionalBreaks();
    case cmd::kMarkedBlocks: return settings_.ToggleMarkedBlocks();
    case cmd::kWorkingUnits: return settings_.ToggleWorkingUnits();
    case cmd::kFeedOverride: return settings_.FeedOverride();
    case cmd::kDisableDrives: return settings_.DisableDrives();
    case cmd::kEnableDrives: return settings_.EnableDrives();
    case cmd::kManageVariables: return settings_.ManageVariables();
    default: return;
  }
}

}  // namespace moltrane
