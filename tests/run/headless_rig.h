#pragma once
// A machine for the headless runs: an example configuration loaded from a temporary folder (the
// current directory while the rig lives), the headless operator, and standard output and the
// log captured in memory.
#include <cstdio>
#include <string>

#include "config/configuration_file.h"
#include "config/vars_section.h"
#include "run/headless_operator.h"
#include "run/headless_run.h"
#include "run_rig.h"
#include "platform/speaker_recording.h"

namespace moltrane::testing {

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
    dir.Write("C.INI", ReadFile(SourcePath("examples/" + example)));
    AttachSimSettings(machine.config, sim_settings);
    loaded = LoadConfiguration(dir.File("C.INI"), machine.config_parts);
  }
  int Run(HeadlessMode mode, const std::string& program, const std::string& moves = "") {
    dir.Write("p.cnc", program);
    return RunFile(mode, dir.File("p.cnc"), moves);
  }
  int RunFile(HeadlessMode mode, const std::string& path, const std::string& moves = "") {
    SimulatedMachine sim(machine.config, sim_settings, ticks, ports);
    SimulatedTable table{[&](const AxisReals& at) { sim.Wire(at); },
                         [&](int axis) { return sim.TablePosition(axis); },
                         [&] { return sim.ViolationCount(); }};
    HeadlessRequest request{mode, path, moves.empty() ? "" : dir.File(moves)};
    machine.ports.InitPorts();
    return RunHeadless(machine, table, request, out.file, log.file);
  }

  TempDir dir;
  ScopedCurrentDir cd{dir.Path()};
  MemoryConsole console;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  Capture out, log;
  HeadlessOperator op{log.file};
  VirtualTickSource ticks{1};
  SimulatedPorts ports;
  RecordingSpeaker speaker;
  Machine machine{{console, clock, op, ticks, ports, speaker}};
  SimSettings sim_settings;
  ResultCode loaded = ResultCode::Problem;
};

}  // namespace moltrane::testing
