/*
 * Checks the one-line text that lists output levels, first with a made-up level function and then
 * with levels read from a simulated machine. In both, the configuration decides which lines appear
 * and the function passed in decides 0 or 1.
 */
#include "run/outputs_line.h"

#include <gtest/gtest.h>

#include "sim/sim_machine.h"
#include "sim/sim_ports.h"

namespace moltrane {
namespace {

TEST(OutputsLine, ListsEveryEnabledOutputWithItsLevel) {
  MachineConfig config;
  for (int line : {1, 3, 9, 17, 18}) config.Line(line).Enabled = true;
  const std::string text = OutputsLine(config, [](int line) { return line == 3 || line == 17; });
  EXPECT_EQ(text, "Outputs: " + IoLineSectionName(1) + "=0 " + IoLineSectionName(3) + "=1 " +
                      IoLineSectionName(9) + "=0 " + IoLineSectionName(17) + "=1");
  EXPECT_EQ(OutputsLine(MachineConfig{}, [](int) { return true; }), "Outputs:");
}

TEST(OutputsLine, ShowsWhatTheSimulatedMachineSawOnThePins) {
  MachineConfig config;
  for (int line : {io::kSpindleOn, io::kCoolantA}) {
    IoLine& io_line = config.Line(line);
    io_line.Enabled = true;
    // Pin and polarity are set before the mask is derived from them.
    io_line.Pin = static_cast<std::uint8_t>(line + 1);
    io_line.ActiveHigh = line == io::kSpindleOn;
    DeriveLineMask(io_line, line);
  }
  SimSettings settings;
  VirtualTickSource ticks;
  SimulatedPorts ports;
  SimulatedMachine sim(config, settings, ticks, ports);
  ports.Write(0x378, 0x05);  // pins 2 and 4 high: spindle on (active high), coolant A off (low)
  EXPECT_EQ(OutputsLine(config, [&sim](int line) { return sim.OutputLineActive(line); }),
            "Outputs: SPINDLE_ON_(OUTPUT)=1 COOLANT_A_ON_(OUTPUT)=0");
}

}  // namespace
}  // namespace moltrane
