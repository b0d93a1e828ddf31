// How far the dry verification's estimate lies from the virtual time a simulated run of the same
// program takes (the -VERIFY and -SIMULATE runs, on the simulated machine and its virtual clock),
// and how many blocks a second the dry run verifies: for every example program with its
// configuration, and for generated programs of short segments, zigzags, 3-D rasters, arcs of every
// size, drilling, threading, spindle waits and homing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/headless_operator.h"
#include "run/headless_run_control.h"
#include "run_bench_machine.h"

namespace {

using namespace moltrane;

// A machine as the headless runs build it: the example configuration loaded from a copy, the
// machine M codes and program flow attached, the headless operator answering every question.
struct AccuracyMachine {
  explicit AccuracyMachine(const std::string& example) {
    bench::CopyExample(example, dir / "C.INI");
    AttachSimSettings(machine.config, sim_settings);
    LoadConfiguration((dir / "C.INI").string(), machine.config_parts);
    // The generated programs range wider than the examples' tables: no travel limit in their way.
    for (SimAxisSettings& axis : sim_settings.Axes) {
      axis.TravelMin = -1.0e6;
      axis.TravelMax = 1.0e6;
    }
    sim = std::make_unique<SimulatedMachine>(machine.config, sim_settings, ticks, ports);
    machine.ports.InitPorts();
    ApplyDefaultFeed(machine);
    sim->Wire(machine.state.MachinePosition);
    op.SetClock(&ticks);
  }
  ~AccuracyMachine() {
    run.reset();
    std::fclose(log);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // The simulated machine's home switches where the configuration's home positions are.
  void SwitchesAtHome() {
    for (int axis = 1; axis <= machine.config.AxisCount(); ++axis) {
      sim_settings.Axes[axis - 1].HasHomeSwitch = true;
      sim_settings.Axes[axis - 1].HomeSwitch = machine.config.Axis(axis).HomePosition;
    }
  }
  // The program from disk at its start, for the run commands.
  void Open(const std::string& path) {
    run.reset();
    source.Close();
    source.Open(path);
    run = std::make_unique<RunCommands>(machine, source, control, status, DiskRunTexts());
    run->write_job_log = false;
    run->ResetFile();
  }

  std::filesystem::path dir = bench::ScratchDir();
  std::FILE* log = std::fopen("/dev/null", "w");
  MemoryConsole console;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  HeadlessOperator op{log};
  VirtualTickSource ticks{1};
  SimulatedPorts ports;
  SilentSpeaker speaker;
  Machine machine{{console, clock, op, ticks, ports, speaker}};
  SimSettings sim_settings;
  std::unique_ptr<SimulatedMachine> sim;
  DiskSource source{machine.problem};
  RunStatus status;
  HeadlessRunControl control{op, machine.config, status, log, log};
  std::unique_ptr<RunCommands> run;
};

struct Program {
  std::string name;
  std::string config;
  std::string text;
  std::function<void(AccuracyMachine&)> rig;  // settings of the simulated machine
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The examples name their configuration in their first line: "(NAME - for MILL3IN.INI, ...)".
std::vector<Program> Examples() {
  std::vector<Program> programs;
  const std::filesystem::path folder = std::filesystem::path(MOLTRANE_SOURCE_DIR) / "examples";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext != ".CNC") continue;
    const std::string text = ReadFile(entry.path());
    const std::string head = text.substr(0, text.find('\n'));
    const std::size_t ini = head.find(".INI");
    std::string config = "MILL3IN.INI";
    if (ini != std::string::npos) {
      const std::size_t start = head.rfind(' ', ini) + 1;
      config = head.substr(start, ini + 4 - start);
    }
    programs.push_back({entry.path().filename().string(), config, text, nullptr});
  }
  std::sort(programs.begin(), programs.end(),
            [](const Program& a, const Program& b) { return a.name < b.name; });
  return programs;
}

template <class... Values>
std::string Format(const char* format, Values... values) {
  char line[160];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// Short feed segments of varying length: the ramps of short moves, one after the other.
std::string ShortSegments() {
  std::string text = "G20 G90 G1 F40\n";
  unsigned seed = 12345;
  double x = 0, y = 0;
  for (int n = 0; n < 1500; ++n) {
    seed = seed * 1103515245u + 12345u;
    const double length = 0.0005 + (seed >> 16) % 100 * 0.0001;
    x += (n % 2 ? 1 : -1) * length;
    y += (n % 3 ? 0.3 : -0.6) * length;
    text += Format("X%.4f Y%.4f\n", x, y);
  }
  return text + "M2\n";
}

// 200 segments across a 4 mm field, 0.2 mm apart.
std::string Zigzag() {
  std::string text = "G21 G90 G0 X0 Y0\nG1 F1000\n";
  for (int n = 1; n <= 200; ++n) text += Format("X%.1f Y%.1f\n", n % 2 ? 4.0 : 0.0, 0.2 * n);
  return text + "M2\n";
}

// A 3-D raster over a curved surface: each segment a little X and a little Z, rows in Y.
std::string Raster3d() {
  std::string text = "G20 G90 G0 X0 Y0 Z0.1\nG1 F30\n";
  for (int row = 0; row < 12; ++row) {
    const double y = row * 0.02;
    text += Format("G1 Y%.4f\n", y);
    for (int n = 0; n <= 100; ++n) {
      const int i = row % 2 ? 100 - n : n;
      const double x = i * 0.01;
      const double z = -0.05 * std::sin(x * 3) * std::cos(y * 4);
      text += Format("X%.4f Z%.4f\n", x, z);
    }
  }
  return text + "G0 Z0.1\nM2\n";
}

// Quarters, halves, full circles and helices from a few thousandths to several inches.
std::string ArcSizes() {
  std::string text = "G20 G90 G17 G0 X0 Y0\n";
  const double radii[] = {0.002, 0.01, 0.05, 0.25, 1, 4};
  const double feeds[] = {2, 8, 20, 40, 60, 60};
  for (int n = 0; n < 6; ++n) {
    const double r = radii[n];
    text += Format("G91 G2 X%.4f Y%.4f R%.4f F%.1f\n", r, r, r, feeds[n]);
    text += Format("G3 X%.4f Y0 I%.4f J0\n", 2 * r, r);
    text += Format("G2 I%.4f J0\n", r);
    text += Format("G3 I%.4f J0 Z-0.02\n", -r);
    text += "G90\n";
  }
  return text + "M2\n";
}

// Arcs on the lathe, whose X has backlash: take-ups at the quadrant boundaries.
std::string LatheArcs() {
  return "G21 G90 G18 G0 X20 Z0\nG1 F120\nG2 Z-10 R6\nG3 Z-20 R6\nG2 K-3 I0\nG3 K2 I0\nG2 Z-24 R-2\n"
         "G0 X20 Z0\nM2\n";
}

std::string Drilling() {
  std::string text = "G20 G90 G0 Z0.1\nG81 X0.5 Y0.5 Z-0.3 R0.05 F10\n";
  for (int n = 1; n < 6; ++n) text += Format("X%.2f Y%.2f\n", 0.5 + 0.3 * n, 0.5 + 0.1 * (n % 2));
  text += "G82 X0.5 Y1.5 Z-0.2 R0.05 P0.4 F12\nX1\nX1.5\n";
  text += "G83 X0.5 Y2 Z-0.5 R0.05 Q0.1 F10\nX1\n";
  return text + "G80\nG0 Z0.5\nM2\n";
}

// A thread on the lathe at the simulated spindle's speed: G76's passes and a plain G33.
std::string Threading() {
  return "G21 G90 G18 F100\nS600 M03\nG00 X12 Z3\nG76 X9.08 Z-6 K0.46 D0.2 F0.75 A60\nG00 X12 Z3\n"
         "G33 Z-10 K0.5\nG00 X20\nZ3\nM05 M30\n";
}

std::string SpindleAndDwells() {
  return "G20 G90\nS1000 M03\nG4 P0.5\nM04\nG1 X0.2 F20\nM05\nM13\nG4 P1.25\nM09 M05\nM2\n";
}

// Away from the switches (none exactly at its home position, which is the switch's own edge).
std::string Homing() { return "G20 G90 G0 X-0.4 Y0.35 Z-0.2\nG28\nG0 X-0.1\nG28\nM30\n"; }

std::vector<Program> Generated() {
  const auto no_lash = [](AccuracyMachine& m) {
    for (int axis = 1; axis <= m.machine.config.AxisCount(); ++axis) m.machine.config.Axis(axis).Backlash = 0;
  };
  const auto independent = [](AccuracyMachine& m) { m.machine.config.Dialect.LinearRapids = false; };
  return {
      {"short segments", "MILL3IN.INI", ShortSegments(), nullptr},
      {"zigzag", "MILL4MM.INI", Zigzag(), nullptr},
      {"3-D raster", "MILL3IN.INI", Raster3d(), nullptr},
      {"arcs of every size", "MILL3IN.INI", ArcSizes(), nullptr},
      {"lathe arcs with backlash", "LATHE2MM.INI", LatheArcs(), nullptr},
      {"lathe arcs without backlash", "LATHE2MM.INI", LatheArcs(), no_lash},
      {"drilling", "MILL3IN.INI", Drilling(), nullptr},
      {"threading", "LATHE2MM.INI", Threading(), nullptr},
      {"spindle and dwells", "MILL3IN.INI", SpindleAndDwells(), nullptr},
      {"independent rapids", "MILL4MM.INI", "G21 G90\nG0 X30 Y-12 Z-4\nX0.5 Y0.2\nX0 Y0 Z0 A90\nM2\n",
       independent},
      {"homing", "MILL3IN.INI", Homing(), [](AccuracyMachine& m) { m.SwitchesAtHome(); }},
  };
}

const std::vector<Program>& Programs() {
  static const std::vector<Program> programs = [] {
    std::vector<Program> all = Examples();
    for (Program& p : Generated()) all.push_back(std::move(p));
    return all;
  }();
  return programs;
}

long CountLines(const std::string& text) {
  return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

void BM_EstimateAgainstSimulation(benchmark::State& state) {
  const Program& program = Programs()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(program.name + " (" + program.config + ")");
  double estimate = 0, simulated = 0, fastest_dry = 1e30;
  for (auto _ : state) {
    AccuracyMachine m(program.config);
    if (program.rig) program.rig(m);
    const std::string path = (m.dir / "P.CNC").string();
    std::ofstream(path, std::ios::binary) << program.text;
    m.Open(path);
    for (int pass = 0; pass < 10; ++pass) {  // the fastest of ten dry runs
      const auto start = std::chrono::steady_clock::now();
      m.run->DryVerify();
      fastest_dry = std::min(fastest_dry,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (!m.run->ReachedEnd())
        state.SkipWithError(("dry verification stopped: " + m.machine.problem.Text()).c_str());
    }
    estimate = m.machine.run.estimated_run_time_s;
    const double begin = m.machine.Motion().ReadSeconds();
    m.run->SingleCycle();
    simulated = m.machine.Motion().ReadSeconds() - begin;
    if (!m.run->ReachedEnd())
      state.SkipWithError(("the simulated run stopped: " + m.machine.problem.Text()).c_str());
  }
  state.counters["estimate_s"] = estimate;
  state.counters["simulated_s"] = simulated;
  state.counters["error_pct"] = simulated > 0 ? 100 * (estimate - simulated) / simulated : 0;
  state.counters["dry_blocks_per_s"] = CountLines(program.text) / fastest_dry;
}
BENCHMARK(BM_EstimateAgainstSimulation)
    ->DenseRange(0, static_cast<int>(Programs().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
