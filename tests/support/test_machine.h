#pragma once
// A machine with test backends, built in one line: memory console, fixed wall clock, scripted
// operator, virtual clock. Include only from tests that link the run layer.
#include "platform/console.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "report/scripted_operator.h"
#include "run/machine.h"

namespace moltrane::testing {

struct TestBackends {
  MemoryConsole console;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  ScriptedOperator op;
  VirtualTickSource ticks{1};
};

// Backends first, so they outlive the machine that refers to them.
struct TestMachine : TestBackends {
  Machine machine{console, clock, op};
};

}  // namespace moltrane::testing
