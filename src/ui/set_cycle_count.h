#pragma once
// Set Cycle Count, the same for both program sources: the operator types the number of completed
// cycles the status window shows from now on.
#include "run/machine.h"
#include "ui/status_text.h"

namespace moltrane {

// The entry box " Set Cycle Counter " (0 to 99 999, starting at 0): Enter sets the counter, Esc
// leaves it. The status window is refreshed either way.
void SetCycleCount(Machine& machine, StatusText& status);

}  // namespace moltrane
