#pragma once
// A program run from disk on the simulated machine: an example configuration loaded into the
// machine object, the running machine on the virtual clock and the simulated registers, the
// disk run with the machine M codes and the program flow attached, and every block result that
// was not 0 recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/operator_run_window.h"
#include "config/configuration_file.h"
#include "config/vars_section.h"
#include "motion/spindle_speed.h"
#include "run_rig.h"
#include "run/outputs_line.h"
#include "sim/sim_machine.h"
#include "sim/sim_ports.h"
#include "support/io_rig.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace moltrane::testing {

// Configuration sections that put the PLC, clamp, turret, collet and the other two drive enables
// on port 2 (278h), so that every M code finds its lines.
inline std::string FullIoSections() {
  const int lines[][2] = {{io::kPlcOut, 2},      {io::kClampBit0, 3},     {io::kClampBit0 + 1, 4},
                          {io::kClampBit0 + 2, 5}, {io::kClampBit0 + 3, 6}, {io::kClampMotorOn, 7},
                          {io::kClampClosed, 8},   {io::kTurretIndex, 9},   {io::kColletOpen, 1},
                          {io::kColletClose, 14},  {io::kDriveEnable2, 16}, {io::kDriveEnable3, 17},
                          {io::kPlcIn, 15},        {io::kClampSenseOpened, 13},
                          {io::kClampSenseClosed, 12}};
  std::string text;
  for (const auto& [line, pin] : lines) {
    text += "\r\n[" + IoLineSectionName(line) + "]\r\nEnabled=True\r\nPin=" + std::to_string(pin) +
            "\r\nPortAddress=$278\r\nActiveHigh=YES\r\n";
  }
  return text;
}

struct DiskProgramRig : TestMachine {
  ReturnStack& Stack() { return machine.flow.stack; }

  TempDir dir;
  ScopedCurrentDir in_dir{dir.Path()};
  SimSettings sim_settings;
  SimulatedMachine sim{machine.config, sim_settings, ticks, registers, &op.Keys()};
  OutputHistory history{sim, sim, ticks};
  DiskSource source{machine.problem};
  std::unique_ptr<MemorySource> memory;
  RunStatus status;
  RunWindowControl window{op, machine.config, status};
  RecordingRunWindow control{window};
  std::unique_ptr<RunCommands> run;
  std::vector<RecordingRunWindow::Result>& results = control.results;

  // `extra` is appended to the example configuration `ini_name` before it is loaded.
  explicit DiskProgramRig(const std::string& ini_name = "MILL3IN.INI", const std::string& extra = "")
      : TestMachine(20) {
    registers.SetWatcher(&history);
    std::ifstream in(SourcePath("examples/" + ini_name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf() << extra;
    dir.Write("MACHINE.INI", text.str());
    ProblemText& problem = machine.problem;
    const ResultCode loaded = LoadConfiguration(dir.File("MACHINE.INI"), machine.config_parts);
    EXPECT_EQ(loaded, ResultCode::Ok) << problem.Text();
    sim.Wire();
    machine.ports.InitPorts();
  }
  // Writes the program (lines joined with CR LF) and runs it once from its start.
  void RunProgram(const std::vector<std::string>& lines, const std::string& name = "P.CNC") {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dir.Write(name, text);
    RunFile(dir.File(name));
  }
  void RunFile(const std::string& path) {
    run.reset();
    source.Close();
    ASSERT_TRUE(source.Open(path)) << path;
    RunSource(source);
  }
  // The same lines held in memory, run once from their start.
  void RunInMemory(const std::vector<std::string>& lines) {
    run.reset();
    memory = std::make_unique<MemorySource>(machine.problem, "P.CNC", lines);
    RunSource(*memory);
  }
  // One block typed in MDI.
  ResultCode RunMdi(const std::string& line) {
    machine.run.mode = RunMode::Mdi;
    const ResultCode result = machine.RunLine(line);
    machine.run.mode = RunMode::Idle;
    return result;
  }
  void RunSource(ProgramSource& program) {
    run = std::make_unique<RunCommands>(machine, program, control, status, DiskRunTexts());
    run->write_job_log = false;
    run->ResetFile();
    machine.run.mode = RunMode::Running;
    run->RunProgram();
  }
  std::string Outputs() const {
    return OutputsLine(machine.config, [this](int line) { return sim.OutputLineActive(line); });
  }
  std::string Variable(int number) const { return machine.vars.GetVariable(number); }
};

}  // namespace moltrane::testing
