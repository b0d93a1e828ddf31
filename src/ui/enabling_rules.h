#pragma once
// Which commands can apply now: recomputed after every event from the program source, the
// axis count and the drive-enable lines, never kept. A command that cannot apply is greyed in
// the menus, and its function key or hot key only beeps.
#include "config/machine_config.h"
#include "tui/menu_bar.h"
#include "ui/command_actions.h"

namespace moltrane {

struct EnablingFacts {
  bool edit_window_open = false;
  bool disk_file_open = false;
  int number_of_axes = 0;
  bool drive_enable_line = false;  // one of the lines 6, 7 and 8 is enabled
};

EnablingFacts CurrentFacts(const MachineConfig& config, const ProgramSources& sources);
bool CommandEnabled(int id, const EnablingFacts& facts);
// Greys every menu entry that cannot apply and makes the others choosable.
void ApplyEnablingRules(MenuBar& bar, const EnablingFacts& facts);

}  // namespace moltrane
