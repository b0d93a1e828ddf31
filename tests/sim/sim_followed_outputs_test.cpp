// The inputs that follow outputs (the spindle index after the spindle output, the PLC answer,
// the clamp sensors) follow the output lines as they are wired now: a step pulse on another
// port leaves them be, and a line wired anew is followed once the ports are set up afresh.
#include <gtest/gtest.h>

#include "sim/sim_rig.h"

namespace moltrane {
namespace {

using testing::InputLine;
using testing::SimRig;

std::uint64_t Ms(double ms) { return static_cast<std::uint64_t>(ms * 1e-3 * kTicksPerSecond); }

// Rising edges of the spindle index over one second.
int IndexPulsesInASecond(SimRig& rig) {
  int rising = 0;
  bool was = false;
  for (int ms = 0; ms < 1000; ++ms) {
    rig.clock.Advance(Ms(1));
    rig.bank.ReadInputs();
    const bool now = rig.bank.LineActive(io::kSpindleIndex);
    if (now && !was) ++rising;
    was = now;
  }
  return rising;
}

TEST(SimFollowedOutputs, TheSpindleIndexFollowsTheSpindleLineAsWiredNow) {
  struct Case {
    const char* name;
    int rewired_pin;  // the spindle output moved to this pin of port 2 while on; 0 stays
    int pulses;       // index pulses in the second after a step on port 1
  };
  const Case cases[] = {
      {"steps on another port leave the running spindle be", 0, 10},
      {"the spindle line moved to an idle pin stops the spindle", 6, 0},
  };
  for (const Case& c : cases) {
    MachineConfig config = testing::ThreeAxisMill();
    InputLine(config, io::kSpindleIndex, 2, 10, true);
    InputLine(config, io::kSpindleOn, 2, 2, true);
    SimRig rig(config);
    rig.settings.SpindleRpm = 600;  // 100 ms a turn
    rig.bank.SetLine(io::kSpindleOn, true);
    if (c.rewired_pin != 0) {
      IoLine& spindle = rig.config.Line(io::kSpindleOn);
      spindle.Pin = static_cast<std::uint8_t>(c.rewired_pin);
      DeriveLineMask(spindle, io::kSpindleOn);
      rig.bank.InitPorts();  // the ports set up afresh for the new wiring
    }
    rig.Step({1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(IndexPulsesInASecond(rig), c.pulses) << c.name;
  }
}

}  // namespace
}  // namespace moltrane
