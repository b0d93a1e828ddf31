#include "sim/sim_speed_controller.h"

#include <gtest/gtest.h>

#include "sim/outputs_report.h"
#include "sim/sim_machine.h"

namespace moltrane {
namespace {

struct NullWatcher : RegisterWatcher {
  int writes = 0;
  void OnWrite(int, std::uint16_t, std::uint8_t) override { ++writes; }
  std::uint8_t StatusByte(int) override { return 0x78; }
  std::uint8_t ControlReadBack(int, std::uint8_t written) override { return written; }
};

TEST(SimSpeedController, CountsRisingStepEdgesHeldAtTheEnds) {
  NullWatcher inner;
  SimSpeedController controller(inner);
  controller.Wire(2, 2, 3, 17, 1021);  // step D0, direction D1, enable C3 (inverted)
  auto data = [&](std::uint8_t value) { controller.OnWrite(2, 0, value); };
  data(0x01);  // up
  data(0x00);
  data(0x01);
  data(0x01);  // no new edge
  data(0x00);
  data(0x01);  // already at the top
  EXPECT_EQ(controller.Position(), 1023);
  EXPECT_EQ(controller.StepsUp(), 3);
  data(0x02);
  data(0x03);  // down
  EXPECT_EQ(controller.Position(), 1022);
  controller.OnWrite(1, 0, 0x00);  // another port
  controller.OnWrite(1, 0, 0x01);
  EXPECT_EQ(controller.Position(), 1022);
  // Pin 17 low (control bit C3 written as 1, the line inverts): the spindle runs.
  controller.OnWrite(2, 2, 0x08 ^ 0x08);
  EXPECT_FALSE(controller.Enabled());
  controller.OnWrite(2, 2, 0x08);
  EXPECT_TRUE(controller.Enabled());
  EXPECT_EQ(inner.writes, 12);
  EXPECT_EQ(controller.StatusByte(1), 0x78);
}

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
    io_line.Pin = static_cast<std::uint8_t>(line + 1);
    io_line.ActiveHigh = line == io::kSpindleOn;
    DeriveLineMask(io_line, line);
  }
  SimSettings settings;
  VirtualTickSource ticks;
  SimulatedPorts ports;
  SimulatedMachine sim(config, settings, ticks, ports);
  ports.Write(0x378, 0x05);  // pins 2 and 4 high: spindle on (active high), coolant A off (low)
  EXPECT_EQ(OutputsLine(config, sim),
            "Outputs: SPINDLE_ON_(OUTPUT)=1 COOLANT_A_ON_(OUTPUT)=0");
}

}  // namespace
}  // namespace moltrane
