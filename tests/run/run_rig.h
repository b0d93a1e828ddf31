#pragma once
// A whole machine for run-control tests: an example configuration loaded from a temporary
// folder (the current directory while the rig lives, so the job log lands there), the machine
// core on the simulated machine and a virtual clock, and the run from disk.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "config/configuration_file.h"
#include "config/vars_section.h"
#include "run/disk_run.h"
#include "run/machine_core.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace moltrane::testing {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RunRig : TestBackends {
  explicit RunRig(const std::string& example = "MILL3IN.INI") {
    dir.Write("C.INI", ReadFile(SourcePath("examples/" + example)));
    AttachSimSettings(machine.config, sim_settings);
    loaded = LoadConfiguration(dir.File("C.INI"), machine.config_parts);
    sim = std::make_unique<SimulatedMachine>(machine.config, sim_settings, ticks, ports);
    core = std::make_unique<MachineCore>(machine, ticks, ports);
    core->ports.InitPorts();
    sim->Wire(machine.state.MachinePosition);
    run = std::make_unique<DiskRun>(*core);
  }
  // Writes the program and opens it for running from disk.
  bool Program(const std::string& text, const std::string& name = "part.cnc") {
    dir.Write(name, text);
    return run->Open(dir.File(name));
  }
  // An input line on a free pin (port 2, pin 15), active high, taken up by ports and machine.
  void EnableInput(int line) {
    IoLine& io_line = machine.config.Line(line);
    io_line.Enabled = true;
    io_line.PortIndex = 2;
    io_line.Pin = 15;
    io_line.ActiveHigh = true;
    DeriveLineMask(io_line, line);
    core->ports.InitPorts();
    sim->Wire(machine.state.MachinePosition);
  }
  std::vector<std::string> QuestionTitles() const {
    std::vector<std::string> titles;
    for (const auto& r : op.RecordsOf(ScriptedOperator::Kind::Question)) titles.push_back(r.title);
    return titles;
  }

  TempDir dir;
  ScopedCurrentDir cd{dir.Path()};
  Machine machine{console, clock, op};
  ResultCode loaded = ResultCode::Problem;
  SimSettings sim_settings;
  VirtualTickSource ticks{1};
  SimulatedPorts ports;
  std::unique_ptr<SimulatedMachine> sim;
  std::unique_ptr<MachineCore> core;
  std::unique_ptr<DiskRun> run;
};

}  // namespace moltrane::testing
