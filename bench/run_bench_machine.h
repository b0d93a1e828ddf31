#pragma once
// A whole machine for the run benchmarks: the 3-axis inch mill example loaded from a copy in a
// scratch folder, the machine on the simulated machine and a virtual clock, the run from
// disk, and helpers that write generated programs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/operator_run_window.h"
#include "config/configuration_file.h"
#include "config/vars_section.h"
#include "platform/console.h"
#include "platform/wall_clock.h"
#include "support/scripted_operator.h"
#include "run/disk_source.h"
#include "run/run_commands.h"
#include "run/run_window_control.h"
#include "sim/sim_ports.h"
#include "platform/speaker_recording.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"

namespace moltrane::bench {

inline std::filesystem::path ScratchDir() {
  char pattern[] = "/tmp/moltrane-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

inline void CopyExample(const std::string& example, const std::filesystem::path& to) {
  std::filesystem::copy_file(std::filesystem::path(MOLTRANE_SOURCE_DIR) / "examples" / example, to,
                             std::filesystem::copy_options::overwrite_existing);
}

struct RunBenchMachine {
  explicit RunBenchMachine(const std::string& example = "MILL3IN.INI") {
    CopyExample(example, dir / "C.INI");
    AttachSimSettings(machine.config, sim_settings);
    LoadConfiguration((dir / "C.INI").string(), machine.config_parts);
    sim = std::make_unique<SimulatedMachine>(machine.config, sim_settings, ticks, ports);
    machine.ports.InitPorts();
    sim->Wire(machine.state.MachinePosition);
  }
  ~RunBenchMachine() {
    run.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // Opens the program from disk at its start, for the run commands.
  bool Open(const std::string& path) {
    run.reset();
    source.Close();
    if (!source.Open(path)) return false;
    run = std::make_unique<RunCommands>(machine, source, window, status, DiskRunTexts());
    run->write_job_log = false;
    run->ResetFile();
    return true;
  }

  std::filesystem::path dir = ScratchDir();
  MemoryConsole console;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  ScriptedOperator op;
  VirtualTickSource ticks{1};
  SimulatedPorts ports;
  RecordingSpeaker speaker;
  Machine machine{{console, clock, op, ticks, ports, speaker}};
  SimSettings sim_settings;
  std::unique_ptr<SimulatedMachine> sim;
  DiskSource source{machine.problem};
  RunStatus status;
  RunWindowControl window{op, machine.config, status};
  std::unique_ptr<RunCommands> run;
};

// A program of `lines` G1 moves zig-zagging over a 2-inch square, ended by M2.
inline void WriteFeedProgram(std::FILE* out, long lines) {
  std::fputs("G90 G1 F60\n", out);
  for (long n = 0; n < lines; ++n)
    std::fprintf(out, "G1 X%.4f Y%.4f\n", (n % 200) * 0.01, ((n / 200) % 200) * 0.01);
  std::fputs("M2\n", out);
}

}  // namespace moltrane::bench
