/*
 * Overwrites the run's cycle counter with the operator's entry, storing it before the status
 * refresh so the new count shows.
 */
#include "ui/set_cycle_count.h"

#include "ui/number_entry.h"

namespace moltrane {

void SetCycleCount(Machine& machine, StatusText& status) {
  if (const std::optional<long> count = EnterNumber(machine.oper, {" Set Cycle Counter ", "Cycle Count", 0, 0, 99999})) {
    machine.run.CycleCounter = *count;
  }
  status.Refresh();
}

}  // namespace moltrane
