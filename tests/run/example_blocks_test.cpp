// Blocks on the example machines, parsed and executed as a program runs them on the simulated
// machine: the lathe's diameter words in arcs and the units of an inverse-time feed.
#include <gtest/gtest.h>

#include "sim_executor_rig.h"

namespace moltrane {
namespace {

using testing::SimExecutorRig;

TEST(ExampleLathe, AnArcEndsAtTheDiameterItsXWordGives) {
  SimExecutorRig rig("LATHE2MM.INI");
  ASSERT_EQ(rig.loaded, ResultCode::Ok) << rig.problem.Text();
  ASSERT_EQ(rig.RunAll({"G18 G21 G90 F300", "G0 X10 Z0", "G02 X20 Z-5 R5"}), ResultCode::Ok)
      << rig.problem.Text();
  const int x = rig.config.AxisByLetter('X'), z = rig.config.AxisByLetter('Z');
  EXPECT_NEAR(rig.state.ProgramPosition[static_cast<std::size_t>(x - 1)], 10, 0.001);  // radius
  EXPECT_NEAR(rig.state.ProgramPosition[static_cast<std::size_t>(z - 1)], -5, 0.001);
}

// F2 in inverse time: the move takes half a minute whatever the program units.
TEST(ExampleMill, AnInverseTimeMoveInInchesIsEstimatedAtSixtyOverF) {
  SimExecutorRig rig("MILL4MM.INI");
  ASSERT_EQ(rig.loaded, ResultCode::Ok) << rig.problem.Text();
  rig.run.mode = RunMode::DryVerify;
  ASSERT_EQ(rig.RunAll({"G20 G93", "G1 X1 F2"}), ResultCode::Ok) << rig.problem.Text();
  EXPECT_NEAR(rig.run.estimated_run_time_s, 30, 0.01);
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

// A homing that starts with axes inside their switches backs them out all the way: the estimate
// counts that as the run does, and the approach from outside as well.
TEST(ExampleMill, HomingIsEstimatedAsItRunsFromInsideAndOutsideTheSwitches) {
  for (const char* start : {"G20 G90 G0 X-0.4 Y-0.4 Z0.7", "G20 G90 G0 X0.2 Y0.35 Z-0.2"}) {
    testing::SimExecutorRig dry("MILL3IN.INI");
    ASSERT_TRUE(dry.DryVerify({start, "G28", "M30"})) << dry.problem.Text();
    testing::SimExecutorRig real("MILL3IN.INI");
    for (int axis = 1; axis <= real.config.AxisCount(); ++axis) {  // each switch at its home position
      SimAxisSettings& switches = real.sim_settings.Axes[static_cast<std::size_t>(axis - 1)];
      switches.HasHomeSwitch = true;
      switches.HomeSwitch = real.config.Axis(axis).HomePosition;
    }
    real.Rewire();
    const std::uint64_t before = real.ticks.Peek();
    ASSERT_EQ(real.RunAll({start, "G28"}), ResultCode::Ok) << real.problem.Text();
    const double ran_s = static_cast<double>(real.ticks.Peek() - before) / kTicksPerSecond;
    EXPECT_NEAR(dry.run.estimated_run_time_s, ran_s, 0.01 * ran_s) << start;
  }
}

}  // namespace
}  // namespace moltrane
