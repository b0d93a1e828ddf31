#pragma once
// -KEYS after the start-up: the key check screen on the terminal the program runs in.
#include "run/machine.h"

namespace moltrane {

// Shows the screen until Alt+X or a shut-down request; a terminal that cannot show it is
// reported on the console instead.
void RunKeyCheckSwitch(Machine& machine);

}  // namespace moltrane
