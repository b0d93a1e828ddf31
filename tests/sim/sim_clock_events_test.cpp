// The simulated machine's scheduled events on the virtual clock: a long wait stops at each one
// and finds it delivered there.
#include <gtest/gtest.h>

#include "sim_rig.h"

namespace moltrane {
namespace {

using testing::SimRig;
using testing::ThreeAxisMill;

TEST(SimClockEvents, ALongWaitStopsAtEachScheduledEventAndFindsItDelivered) {
  SimRig rig(ThreeAxisMill());
  const std::uint64_t t0 = rig.clock.Peek();
  const std::uint64_t second = static_cast<std::uint64_t>(kTicksPerSecond);
  rig.sim.ScheduleKey(t0 + 100 * second, keys::kEsc);
  rig.sim.ScheduleEmergencyStop(t0 + 250 * second, true);
  EXPECT_EQ(rig.sim.NextEventTick(), t0 + 100 * second);

  rig.clock.Sleep(400 * second);
  EXPECT_EQ(rig.clock.Peek(), t0 + 100 * second);
  EXPECT_EQ(rig.keys.Pop(), keys::kEsc);  // pushed at its tick, with no register read
  rig.clock.Sleep(400 * second);
  EXPECT_EQ(rig.clock.Peek(), t0 + 250 * second);
  EXPECT_TRUE(rig.sim.InputLineActive(io::kEmergencyStop));
  EXPECT_EQ(rig.sim.NextEventTick(), ScheduledEvents::kNone);
  rig.clock.Sleep(400 * second);
  EXPECT_EQ(rig.clock.Peek(), t0 + 650 * second);
}

TEST(SimClockEvents, AMachineGoingAwayLeavesTheClockFree) {
  const MachineConfig config = ThreeAxisMill();
  VirtualTickSource clock;
  {
    SimulatedPorts ports;
    SimSettings settings;
    SimulatedMachine other(config, settings, clock, ports);
    other.ScheduleKey(1000, keys::kEsc);
    clock.Sleep(5000);
    EXPECT_EQ(clock.Peek(), 1000u);
    other.ScheduleKey(2000, keys::kEsc);
  }
  clock.Sleep(5000);  // the machine and its event are gone
  EXPECT_EQ(clock.Peek(), 6000u);
}

}  // namespace
}  // namespace moltrane
