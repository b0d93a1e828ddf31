// The headless runs on small programs: their standard output, the move list, the log of
// answers and the exit status.
#include "run/headless_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "config/configuration_file.h"
#include "config/vars_section.h"
#include "run/headless_operator.h"
#include "report/time_text.h"
#include "run_rig.h"

namespace moltrane {
namespace {

// A stream in memory the runner writes to, read back as text.
struct Capture {
  Capture() : file(std::tmpfile()) {}
  ~Capture() { std::fclose(file); }
  std::string Text() const {
    std::fflush(file);
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }
  std::FILE* file;
};

struct HeadlessRig {
  explicit HeadlessRig(const std::string& example = "MILL3IN.INI") {
    dir.Write("C.INI", testing::ReadFile(testing::SourcePath("examples/" + example)));
    AttachSimSettings(machine.config, sim_settings);
    IniFile ini{machine.reporter};
    InstallVarsSection(ini, machine.vars);
    ConfigParts parts{machine.config, machine.state, machine.modal, machine.vars, ini,
                      machine.reporter, machine.problem, {}};
    loaded = LoadConfiguration(dir.File("C.INI"), parts);
  }
  int Run(HeadlessMode mode, const std::string& program, const std::string& moves = "") {
    dir.Write("p.cnc", program);
    SimulatedMachine sim(machine.config, sim_settings, ticks, ports);
    SimulatedTable table{[&](const AxisReals& at) { sim.Wire(at); },
                         [&](int axis) { return sim.TablePosition(axis); },
                         [&] { return sim.ViolationCount(); }};
    HeadlessRequest request{mode, dir.File("p.cnc"), moves.empty() ? "" : dir.File(moves)};
    return RunHeadless(machine, ticks, ports, table, request, out.file, log.file);
  }

  testing::TempDir dir;
  testing::ScopedCurrentDir cd{dir.Path()};
  MemoryConsole console;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  Capture out, log;
  HeadlessOperator op{log.file};
  Machine machine{console, clock, op};
  SimSettings sim_settings;
  VirtualTickSource ticks{1};
  SimulatedPorts ports;
  ResultCode loaded = ResultCode::Problem;
};

TEST(Headless, SimulatePrintsWhereTheMachineWentAndListsTheMoves) {
  HeadlessRig rig;
  ASSERT_EQ(rig.loaded, ResultCode::Ok);
  rig.machine.state.MachinePosition = {0.5, 0, 0};  // as the position restore left it
  rig.machine.state.CommandedPosition = rig.machine.state.MachinePosition;
  rig.machine.state.ProgramPosition = rig.machine.state.MachinePosition;
  const int status = rig.Run(HeadlessMode::Simulate,
                             "G90 G0 X1 Y0.5\nG1 Z-0.1 F30\nG3 X0.5 Y1 I-0.5 J0\nM0 (check)\nG0 Z0\nM2\n",
                             "moves.csv");
  EXPECT_EQ(status, kHeadlessReachedEnd);
  // The program end is a block result too: M02 from disk is 8, with the line's comment.
  EXPECT_EQ(rig.out.Text(),
            "6: 8 \n"
            "Position: X=0.500000 Y=1.000000 Z=0.000000\n"
            "Machine: X=0.500000 Y=1.000000 Z=0.000000 violations=0\n");
  EXPECT_EQ(rig.dir.Read("moves.csv"),
            "line,kind,X,Y,Z\r\n"
            "1,rapid,1.000000,0.500000,0.000000\r\n"
            "2,feed,1.000000,0.500000,-0.100000\r\n"
            "3,arc,0.500000,1.000000,-0.100000\r\n"
            "5,rapid,0.500000,1.000000,0.000000\r\n");
  const std::string log = rig.log.Text();
  EXPECT_NE(log.find("Question: M00: Halt (check) Select action. -> answered Continue"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(rig.dir.File("joblog.txt")));
}

TEST(Headless, AG92ShiftsThePositionFromTheTableByExactlyItsAmount) {
  HeadlessRig rig;
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "G0 X1\nG92 X0\nG0 X0.25\nM30 (done)\n"), kHeadlessReachedEnd);
  EXPECT_EQ(rig.out.Text(),
            "4: 10 (done)\n"
            "Position: X=0.250000 Y=0.000000 Z=0.000000\n"
            "Machine: X=1.250000 Y=0.000000 Z=0.000000 violations=0\n");
}

TEST(Headless, ProblemsArePrintedWithTheirLineAndStopTheRun) {
  HeadlessRig rig;
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "G95\nG0 X0.1\nG1 X1 F0\nM2\n"), kHeadlessStopped);
  EXPECT_EQ(rig.out.Text(),
            "1: 3 Set the S word to the spindle speed in rpm when in G95.\n"
            "3: 2 Zero or negative feedrate\n"
            "Position: X=0.100000 Y=0.000000 Z=0.000000\n"
            "Machine: X=0.100000 Y=0.000000 Z=0.000000 violations=0\n");
}

TEST(Headless, VerifyWithoutAProgramEndReportsTheEndOfFileAndTheEstimate) {
  HeadlessRig rig;
  EXPECT_EQ(rig.Run(HeadlessMode::Verify, "G1 X1 F60\nG4 P2\n"), kHeadlessReachedEnd);
  const std::string out = rig.out.Text();
  EXPECT_EQ(out.substr(0, 30), "3: 3 End-of-file encountered.\n");
  EXPECT_EQ(out.substr(30, 23), "Estimated run time is: ");
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
}

TEST(Headless, AskKeepsTheVariablesTextOrFails) {
  HeadlessRig rig;
  EXPECT_EQ(rig.Run(HeadlessMode::Verify, "#1=0.5\nASK #1 Depth?\nG0 X#1\nASK #2 Width?\nM2\n"), kHeadlessStopped);
  EXPECT_EQ(rig.out.Text(), "4: 2 Attempt to enter empty variable\nEstimated run time is: " +
                                DurationText(rig.machine.run.estimated_run_time_s) + "\n");
}

TEST(Headless, AShutDownDuringTheRunStopsItAtOnce) {
  HeadlessRig rig;
  // The signal arrives while the first line runs.
  rig.machine.code_hooks.UnknownMCodeHook = [&](std::int32_t code) {
    if (code == 100) rig.machine.shutdown.Raise();
    return ResultCode::Ok;
  };
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "M100\nG0 X1\nM2\n", "moves.csv"), kHeadlessStopped);
  EXPECT_EQ(rig.dir.Read("moves.csv"), "line,kind,X,Y,Z\r\n");
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
  EXPECT_EQ(rig.out.Text().substr(0, 13), "1: 1 User abo");
}

TEST(Headless, NoConfigurationIsABadStart) {
  HeadlessRig rig;
  rig.machine.config.General.NumberOfAxes = 0;
  EXPECT_EQ(rig.Run(HeadlessMode::Verify, "M2\n"), kHeadlessBadStart);
  EXPECT_EQ(rig.out.Text(), "");
}

}  // namespace
}  // namespace moltrane
