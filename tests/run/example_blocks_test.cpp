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
