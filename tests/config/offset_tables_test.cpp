#include "config/offset_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace moltrane {
namespace {

// Same bits, so that a -0 that became 0 or a sum taken in another order shows.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct PositionCase {
  bool fixture;           // fixture 2 in use
  bool tool;              // tool 7 in use
  bool fixture_imperial;  // the fixture entry is kept in inches
  bool tool_imperial;
};

// The program position at a machine position is the fixture offset added first and the tool's
// after it, each in native units (linear axes only), whichever entries are in use and in
// whatever units they are kept; an entry not in use adds nothing, so a -0 stays -0.
TEST(OffsetTables, OffsetPositionsSumFixtureThenToolInNativeUnits) {
  const PositionCase cases[] = {
      {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
      {true, true, false, false},   {true, true, true, false},   {true, true, false, true},
      {true, true, true, true},     {true, false, true, false},  {false, true, false, true},
  };
  MachineConfig config;
  config.General.ConfiguredAsImperial = false;  // a millimetre machine
  for (int axis = 1; axis <= kMaxAxes; ++axis) config.Axis(axis).IsLinear = axis != 4;  // A rotary
  const std::array<double, kMaxAxes> machine{-0.0, 0.1, 2.675, 33.3, -7.25, 1e-9, 123456.789, -0.0};
  const std::array<double, kMaxAxes> fixture_offset{0.1, 0.2, -0.3, 90, 0, 4.35, -1234.5678, 0.7};
  const std::array<double, kMaxAxes> tool_offset{0.3, -0.1, 12.5, -45.5, 0.0001, 0, 0.3, -0.7};
  for (const PositionCase& c : cases) {
    ToolTable tools;
    FixtureTable fixtures;
    tools.Clear(false);
    fixtures.Clear(false);
    fixtures.Entry(2).Offset = fixture_offset;
    fixtures.Entry(2).ImperialMeasure = c.fixture_imperial;
    tools.Entry(7).Offset = tool_offset;
    tools.Entry(7).ImperialMeasure = c.tool_imperial;
    ModalState modal;
    modal.fixture_in_use = c.fixture ? 2 : 0;
    modal.tool_in_use = c.tool ? 7 : 0;
    const std::array<double, kMaxAxes> program = OffsetPositions(config, machine, modal, tools, fixtures);
    for (std::size_t i = 0; i < kMaxAxes; ++i) {
      const bool linear = i != 3;
      double expected = machine[i];
      if (c.fixture) expected += linear && c.fixture_imperial ? fixture_offset[i] * 25.4 : fixture_offset[i];
      if (c.tool) expected += linear && c.tool_imperial ? tool_offset[i] * 25.4 : tool_offset[i];
      EXPECT_TRUE(SameDouble(program[i], expected))
          << "axis " << i + 1 << " fixture " << c.fixture << c.fixture_imperial << " tool " << c.tool
          << c.tool_imperial << ": " << program[i] << " against " << expected;
    }
    if (!c.fixture && !c.tool) {
      EXPECT_TRUE(std::signbit(program[0]));
    }
  }
}

}  // namespace
}  // namespace moltrane
