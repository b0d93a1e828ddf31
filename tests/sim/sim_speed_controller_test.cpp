#include "sim/sim_speed_controller.h"

#include <gtest/gtest.h>


namespace moltrane {
namespace {

struct NullWatcher : RegisterWatcher {
  int writes = 0;
  int set_ups = 0;
  void OnWrite(int, std::uint16_t, std::uint8_t) override { ++writes; }
  void OnExtendedControlWrite(int) override { ++set_ups; }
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

// In front of the simulated machine it must not hide a port set-up: the machine takes up its
// input lines, the simulator settings and the followed outputs anew then.
TEST(SimSpeedController, PassesThePortSetUpOnToTheMachineBehind) {
  NullWatcher inner;
  SimSpeedController controller(inner);
  controller.OnExtendedControlWrite(1);
  controller.OnExtendedControlWrite(2);
  EXPECT_EQ(inner.set_ups, 2);
}

}  // namespace
}  // namespace moltrane
