// Every demo program runs from disk to its M30 on its example machine, on the simulated
// machine: no block fails, the drives see no step they would miss, and the spindle and coolant
// lines end switched off.
#include <gtest/gtest.h>

#include "disk_program_fixture.h"

namespace moltrane {
namespace {

struct Demo {
  const char* program;
  const char* machine;
};

class DemoRun : public ::testing::TestWithParam<Demo> {};

TEST_P(DemoRun, RunsToItsEndWithTheSpindleAndCoolantOff) {
  testing::DiskProgramRig rig(GetParam().machine);
  rig.RunFile(testing::SourcePath(std::string("examples/") + GetParam().program));
  for (const auto& r : rig.results) {
    EXPECT_EQ(r.code, ResultCode::M30End) << "line " << r.line << ": " << r.text;
  }
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_FALSE(rig.status.stop_flag);
  EXPECT_TRUE(rig.sim.Violations().empty());
  for (int line : {io::kSpindleOn, io::kCoolantA, io::kCoolantB}) {
    EXPECT_FALSE(rig.sim.OutputLineActive(line)) << IoLineSectionName(line);
  }
  EXPECT_FALSE(rig.machine.modal.spindle_on);
  // The table stands where the program left it: the lash model absorbed every take-up.
  for (int axis = 1; axis <= rig.machine.config.AxisCount(); ++axis) {
    EXPECT_NEAR(rig.sim.TablePosition(axis), rig.machine.state.MachinePosition[axis - 1], 1e-6)
        << axis;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, DemoRun,
                         ::testing::Values(Demo{"DRILLS.CNC", "MILL3IN.INI"},
                                           Demo{"SUBS.CNC", "MILL3IN.INI"},
                                           Demo{"POCKET.CNC", "MILL4MM.INI"},
                                           Demo{"THREAD.CNC", "LATHE2MM.INI"}),
                         [](const auto& info) {
                           std::string name = info.param.program;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace moltrane
