// The examples with their simulated machine: a save with the simulator's unit attached writes
// each example back byte for byte, its simulator section included, and that section puts a home
// switch on every axis whose home line is enabled, between the start position and the end of
// travel in the homing direction.
#include <gtest/gtest.h>

#include "config/config_fixture.h"
#include "config/configuration_file.h"
#include "config/position_file.h"
#include "sim/sim_settings.h"

namespace moltrane {
namespace {

using testing::ConfigMachine;
using testing::FirstDifference;
using testing::SourcePath;
using testing::TempDir;

class ExampleWithSimulator : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleWithSimulator, SavesBackByteForByteAndHasAHomeSwitchForEveryHomeLine) {
  ConfigMachine m;
  SimSettings sim;
  AttachSimSettings(m.config, sim);
  const std::string golden = TempDir().Read(SourcePath(std::string("examples/") + GetParam()));
  m.dir.Write("COPY.INI", golden);
  ASSERT_EQ(LoadConfiguration(m.dir.File("COPY.INI"), m.parts), ResultCode::Ok) << m.problem.Text();
  RestorePosition(m.parts, m.tools, m.fixtures);
  ASSERT_EQ(SaveConfiguration(m.dir.File("OTHER.INI"), m.parts), ResultCode::Ok) << m.problem.Text();
  EXPECT_EQ(FirstDifference(m.dir.Read("OTHER.INI"), golden), "");

  for (int axis = 1; axis <= m.config.AxisCount(); ++axis) {
    SCOPED_TRACE(axis);
    const SimAxisSettings& s = sim.Axes[static_cast<std::size_t>(axis - 1)];
    const AxisConfig& a = m.config.Axis(axis);
    if (!m.config.Line(io::kHomeSwitch1 + axis - 1).Enabled) continue;
    ASSERT_TRUE(s.HasHomeSwitch);
    // Reached from the start position (0) by moving in the homing direction.
    EXPECT_GT(s.HomeSwitch * a.HomeDirection, 0);
    if (!a.IsLinear) continue;
    EXPECT_EQ(a.HomePosition, s.HomeSwitch) << "the machine position is where the table is";
    const double end = a.HomeDirection > 0 ? s.TravelMax : s.TravelMin;
    EXPECT_GT((end - s.HomeSwitch) * a.HomeDirection, 0) << "the switch lies inside the travel";
    EXPECT_LT(s.TravelMin, 0);
    EXPECT_GT(s.TravelMax, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleWithSimulator,
                         ::testing::Values("MILL3IN.INI", "LATHE2MM.INI", "MILL4MM.INI"));

}  // namespace
}  // namespace moltrane
