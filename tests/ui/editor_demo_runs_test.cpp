// Every demo program, run once from disk and once from the edit window on its example machine,
// ends at the same machine position after the same steps each way on every axis, and each run's
// job log line has its own source's form.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../run/disk_program_fixture.h"
#include "editor_run_rig.h"

namespace moltrane {
namespace {

struct Demo {
  const char* program;
  const char* machine;
};

class EditorDemoRun : public ::testing::TestWithParam<Demo> {};

TEST_P(EditorDemoRun, EndsWhereTheRunFromDiskEnds) {
  const std::string path = testing::SourcePath(std::string("examples/") + GetParam().program);
  std::array<double, kMaxAxes> from_disk{};
  std::vector<std::pair<std::int64_t, std::int64_t>> disk_steps;
  std::string disk_log;
  {
    // The disk run has a scope of its own: its rig is gone before the window's rig is built, and
    // what the comparison needs is copied out first.
    testing::DiskProgramRig disk(GetParam().machine);
    ASSERT_TRUE(disk.source.Open(path));
    disk.run = std::make_unique<RunCommands>(disk.machine, disk.source, disk.control, disk.status, DiskRunTexts());
    disk.run->ResetFile();
    // RunProgram is called directly here, so the test sets the running mode itself; the window run
    // below goes through SingleCycle instead.
    disk.machine.run.mode = RunMode::Running;
    disk.run->RunProgram();
    ASSERT_TRUE(disk.run->ReachedEnd());
    from_disk = disk.machine.state.MachinePosition;
    for (int axis = 1; axis <= disk.machine.config.AxisCount(); ++axis) {
      // Axes count from 1 and this vector from 0, so axis 1 lands in element 0; the comparison
      // below subtracts one again.
      disk_steps.emplace_back(disk.sim.Axis(axis).steps_plus, disk.sim.Axis(axis).steps_minus);
    }
    disk_log = disk.dir.Read("joblog.txt");
  }
  testing::EditorRunRig rig(GetParam().machine);
  ASSERT_EQ(rig.edit.Load(path), ResultCode::Ok);
  rig.op.AnswerButton(0);  // Start
  rig.commands.SingleCycle();

  for (const auto& question : rig.Questions()) {
    for (const char* failure : {" Problem ", " Warning ", " Critical error! ", " Aborted action ",
                                " Unimplemented Code ", " Stopped "}) {
      // The box's text goes into the failure message, because the title alone would not say which
      // block of the demo went wrong.
      EXPECT_NE(question.title, failure) << question.text;
    }
  }
  EXPECT_EQ(rig.QuestionTitles().back(), " Completed ");
  EXPECT_EQ(rig.machine.run.CycleCounter, 1);
  // Two runs that both stood still would agree on everything below, so the disk run must have made
  // at least one step.
  std::int64_t moved = 0;
  for (const auto& [plus, minus] : disk_steps) moved += plus + minus;
  EXPECT_GT(moved, 0);
  for (int axis = 1; axis <= rig.machine.config.AxisCount(); ++axis) {
    // Positions are sums of floating-point moves and get a tolerance; the step counts are whole
    // numbers and must match exactly, each direction by itself, so an extra move out and back is
    // noticed too.
    EXPECT_NEAR(rig.machine.state.MachinePosition[axis - 1], from_disk[axis - 1], 1e-9) << axis;
    const auto& steps = disk_steps.at(static_cast<std::size_t>(axis - 1));
    EXPECT_EQ(rig.sim.Axis(axis).steps_plus, steps.first) << axis;
    EXPECT_EQ(rig.sim.Axis(axis).steps_minus, steps.second) << axis;
  }
  // The clock does not advance during the run, hence 0.00 elapsed seconds. The disk form puts a
  // space after the path's colon and the window form does not.
  const std::string ended = "0.00:03/12/2005:14:05:09.33";
  EXPECT_EQ(disk_log, path + ": " + ended + "\r\n");
  EXPECT_EQ(rig.JobLog(), std::vector<std::string>{path + ":" + ended});
}

INSTANTIATE_TEST_SUITE_P(Examples, EditorDemoRun,
                         ::testing::Values(Demo{"DRILLS.CNC", "MILL3IN.INI"}, Demo{"SUBS.CNC", "MILL3IN.INI"},
                                           Demo{"POCKET.CNC", "MILL4MM.INI"}, Demo{"THREAD.CNC", "LATHE2MM.INI"},
                                           Demo{"demo.cnc", "MILL3IN.INI"}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so DRILLS.CNC becomes DRILLS. Two demos that differ only in
                           // their extension would collide.
                           std::string name = info.param.program;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace moltrane
