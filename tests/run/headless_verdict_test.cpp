// What a -SIMULATE run says about the simulated machine and its move list: a run the drives
// could not follow, a table that ended away from the position, and a list that could not be
// written all fail the run; the move list can go to standard output.
#include <gtest/gtest.h>

#include "headless_rig.h"

namespace moltrane {
namespace {

using testing::HeadlessRig;

// A -SIMULATE run of `program` with the move list named as given ("-", "/dev/full"). With
// `restore_table` false the table stays at zero whatever the position restore said.
int Simulate(HeadlessRig& rig, const std::string& program, const std::string& moves = "",
             bool restore_table = true) {
  rig.dir.Write("p.cnc", program);
  SimulatedMachine sim(rig.machine.config, rig.sim_settings, rig.ticks, rig.ports);
  SimulatedTable table{[&](const AxisReals& at) { sim.Wire(restore_table ? at : AxisReals{}); },
                       [&](int axis) { return sim.TablePosition(axis); },
                       [&] { return sim.ViolationCount(); }};
  HeadlessRequest request{HeadlessMode::Simulate, rig.dir.File("p.cnc"), moves};
  rig.machine.ports.InitPorts();
  return RunHeadless(rig.machine, table, request, rig.out.file, rig.log.file);
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::vector<std::string>& heads) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    for (const std::string& head : heads)
      if (line.rfind(head, 0) == 0) found.push_back(line);
    start = end + 1;
  }
  return found;
}

void HomeSwitches(HeadlessRig& rig) {
  const double at[] = {1.05, 1.02, 0.01};  // a short way from where the programs home
  for (int n = 1; n <= 3; ++n) {
    rig.sim_settings.Axes[static_cast<std::size_t>(n - 1)].HasHomeSwitch = true;
    rig.sim_settings.Axes[static_cast<std::size_t>(n - 1)].HomeSwitch = at[n - 1];
  }
}

TEST(HeadlessVerdict, ARunFailsWhenTheDrivesCouldNotFollowIt) {
  struct Case {
    const char* name;
    const char* program;
    std::function<void(HeadlessRig&)> set_up;
    bool restore_table;
    int status;
    std::vector<std::string> verdict;  // the lines on the log
    const char* machine_line = "";     // when not empty: the "Machine:" line
  };
  const char* kAwayX = "The table ended away from the machine position on axis X.";
  const char* kAwayY = "The table ended away from the machine position on axis Y.";
  const Case cases[] = {
      {"plain moves", "G0 X1 Y0.5\nM30\n", nullptr, true, kHeadlessReachedEnd, {}},
      {"pulses too narrow for the drives: no step taken (X 10000 steps, Y 5000)", "G0 X1 Y0.5\nM30\n",
       [](HeadlessRig& rig) { rig.sim_settings.MinPulseWidth_us = 50; }, true, kHeadlessStopped,
       {"The simulated drives saw 15000 timing violations.", kAwayX, kAwayY},
       "Machine: X=0.000000 Y=0.000000 Z=0.000000 violations=15000"},
      {"a G92 sets the position, not the table", "G0 X1\nG92 X0\nG0 X0.25\nM30\n", nullptr, true,
       kHeadlessReachedEnd, {}},
      {"homing sets the position where the table found its switch", "G0 X1 Y1\nG28 F60\nG0 X-1\nM30\n",
       HomeSwitches, true, kHeadlessReachedEnd, {}},
      {"the table was not where the position restore said", "G0 Y0.5\nM30\n",
       [](HeadlessRig& rig) { rig.machine.state.MachinePosition = {0.5, 0, 0}; }, false, kHeadlessStopped,
       {kAwayX}},
      {"homing finds the table wherever it was", "G28 F60\nG0 X0.25\nM30\n",
       [](HeadlessRig& rig) {
         HomeSwitches(rig);
         rig.machine.state.MachinePosition = {0.5, 0, 0};
       },
       false, kHeadlessReachedEnd, {}},
      // A lash that is no whole number of steps is taken up to the nearest step: the table ends
      // less than half a step off, which is not away.
      {"a lash of 2.6 steps", "G0 X1\nG0 X0\nG0 X0.5\nG0 X0\nM30\n",
       [](HeadlessRig& rig) { rig.machine.config.Axis(1).Backlash = 0.00026; }, true, kHeadlessReachedEnd, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRig rig;
    ASSERT_EQ(rig.loaded, ResultCode::Ok);
    if (c.set_up) c.set_up(rig);
    EXPECT_EQ(Simulate(rig, c.program, "", c.restore_table), c.status);
    EXPECT_EQ(LinesStartingWith(rig.log.Text(), {"The simulated drives", "The table ended"}), c.verdict);
    if (*c.machine_line != '\0') {
      EXPECT_EQ(LinesStartingWith(rig.out.Text(), {"Machine:"}), std::vector<std::string>{c.machine_line});
    }
  }
}

TEST(HeadlessMoveList, AHomeRowHoldsThePositionWhereTheAxisHomed) {
  HeadlessRig rig;
  HomeSwitches(rig);
  rig.machine.config.Axis(2).HomePosition = 3;
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "G0 X1 Y1\nG28 F60\nG0 X-1\nM30\n", "moves.csv"), kHeadlessReachedEnd);
  EXPECT_EQ(rig.dir.Read("moves.csv"),
            "line,kind,X,Y,Z\r\n"
            "1,rapid,1.000000,1.000000,0.000000\r\n"
            "2,home,-0.300000,3.000000,0.600000\r\n"
            "2,home,-0.300000,3.000000,0.600000\r\n"
            "3,rapid,-1.000000,3.000000,0.600000\r\n");
}

TEST(HeadlessMoveList, OnStandardOutputItLeavesTheResultsToTheLog) {
  HeadlessRig rig;
  EXPECT_EQ(Simulate(rig, "G0 X1\nG1 Y0.5 F30\nM30 (done)\n", "-"), kHeadlessReachedEnd);
  EXPECT_EQ(rig.out.Text(),
            "line,kind,X,Y,Z\r\n"
            "1,rapid,1.000000,0.000000,0.000000\r\n"
            "2,feed,1.000000,0.500000,0.000000\r\n");
  EXPECT_EQ(LinesStartingWith(rig.log.Text(), {"3:", "Position:", "Machine:"}),
            (std::vector<std::string>{"3: 10 M30 Stop", "Position: X=1.000000 Y=0.500000 Z=0.000000",
                                      "Machine: X=1.000000 Y=0.500000 Z=0.000000 violations=0"}));
}

std::string ManyMoves(int count) {
  std::string program = "G91\n";
  for (int i = 0; i < count; ++i) program += "G0 X0.001\n";
  return program + "M30\n";
}

TEST(HeadlessMoveList, AListThatCannotBeWrittenFailsTheRun) {
  const std::string kFull = "Unable to write the move list /dev/full: No space left on device";
  struct Case {
    const char* name;
    std::string program;
    bool stops_early;  // the run stops at the first failed write, with the block's result
  };
  const Case cases[] = {
      {"a short list fails when it is flushed at the end", "G0 X1\nM30\n", false},
      {"a long list fails while the run goes on", ManyMoves(400), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRig rig;
    EXPECT_EQ(Simulate(rig, c.program, "/dev/full"), kHeadlessStopped);
    EXPECT_EQ(LinesStartingWith(rig.log.Text(), {"Unable to"}), std::vector<std::string>{kFull});
    const std::string out = rig.out.Text();
    EXPECT_EQ(out.find(": 2 " + kFull + "\n") != std::string::npos, c.stops_early) << out;
    if (c.stops_early) {
      EXPECT_LT(rig.machine.state.MachinePosition[0], 0.3);
    }
  }
}

TEST(HeadlessMoveList, AListThatCannotBeCreatedStopsTheRunBeforeItMoves) {
  HeadlessRig rig;
  EXPECT_EQ(Simulate(rig, "G0 X1\nM30\n", rig.dir.File("no such folder/moves.csv")), kHeadlessStopped);
  EXPECT_NE(rig.log.Text().find("Unable to create the move list "), std::string::npos);
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
}

}  // namespace
}  // namespace moltrane
