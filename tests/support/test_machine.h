#pragma once
// A machine with test backends, built in one line: memory console, fixed wall clock, scripted
// operator, virtual clock, simulated port registers and a recording speaker. Include only from
// tests that link the run and sim layers.
#include <cstdint>

#include "platform/console.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "run/machine.h"
#include "sim/sim_ports.h"
#include "platform/speaker_recording.h"
#include "support/scripted_operator.h"

namespace moltrane::testing {

struct TestBackends {
  explicit TestBackends(std::uint64_t ticks_per_read = 1) : ticks(ticks_per_read) {}
  MemoryConsole console;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  ScriptedOperator op;
  VirtualTickSource ticks;
  SimulatedPorts registers;
  RecordingSpeaker speaker;
};

// Backends first, so they outlive the machine that refers to them.
struct TestMachine : TestBackends {
  explicit TestMachine(std::uint64_t ticks_per_read = 1) : TestBackends(ticks_per_read) {}
  Machine machine{{console, clock, op, ticks, registers, speaker}};
};

}  // namespace moltrane::testing
