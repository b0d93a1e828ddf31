// The simulation's multiple of real time: machine time on the virtual clock over wall-clock time
// of a headless -SIMULATE run on the simulated machine, every step decoded and checked by it
// (target: at least 1000). The example programs, a generated program of G1 moves and a CAM
// program: bench/data/cam_block_job.ngc on MILL4MM.INI (nine hours of machine time), or the one
// MOLTRANE_SIM_PROGRAM names, with MOLTRANE_SIM_CONFIG naming the example configuration it is
// for (MILL3IN.INI when unset). bench/data/contour_post.ngc runs on MILL3IN.INI; MILL4MM.INI's
// simulated Z travel ends at 10 mm, below that program's 15 mm clearance, so there its limit
// switch stops it at line 8.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "run/headless_run.h"
#include "run_bench_machine.h"

namespace {

using namespace moltrane;

struct SimCase {
  const char* config;
  const char* program;  // in examples/; empty: the generated program
};

const SimCase kCases[] = {
    {"MILL4MM.INI", "POCKET.CNC"},
    {"LATHE2MM.INI", "THREAD.CNC"},
    {"MILL3IN.INI", "DRILLS.CNC"},
    {"MILL3IN.INI", ""},
};

void Simulate(benchmark::State& state, const std::string& config, const std::string& program_path) {
  double machine_s = 0;
  double wall_s = 0;
  for (auto _ : state) {
    bench::RunBenchMachine m(config);
    // As the start-up does: a CAM program may have no F word before its first feed move.
    ApplyDefaultFeed(m.machine);
    std::FILE* null = std::fopen("/dev/null", "w");
    SimulatedTable table{[&](const AxisReals& at) { m.sim->Wire(at); },
                         [&](int axis) { return m.sim->TablePosition(axis); },
                         [&] { return m.sim->ViolationCount(); },
                         [&](int line) { return m.sim->OutputLineActive(line); }};
    const HeadlessRequest request{HeadlessMode::Simulate, program_path, "", "", 0};
    const std::uint64_t ticks_before = m.ticks.Peek();
    const auto start = std::chrono::steady_clock::now();
    const int status = RunHeadless(m.machine, table, request, null, null);
    wall_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    machine_s += static_cast<double>(m.ticks.Peek() - ticks_before) / kTicksPerSecond;
    std::fclose(null);
    if (status != kHeadlessReachedEnd) state.SkipWithError("the simulation did not reach its end");
  }
  state.counters["machine_s"] = machine_s / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = wall_s > 0 ? machine_s / wall_s : 0;
}

void BM_SimulateExample(benchmark::State& state) {
  const SimCase& c = kCases[state.range(0)];
  std::string program = std::string(MOLTRANE_SOURCE_DIR) + "/examples/" + c.program;
  const std::filesystem::path dir = bench::ScratchDir();
  if (c.program[0] == '\0') {
    program = (dir / "feed.cnc").string();
    std::FILE* out = std::fopen(program.c_str(), "wb");
    bench::WriteFeedProgram(out, 20000);
    std::fclose(out);
  }
  state.SetLabel(std::string(c.program[0] ? c.program : "20000 generated G1 moves") + " on " + c.config);
  Simulate(state, c.config, program);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_SimulateExample)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimulateCamProgram(benchmark::State& state) {
  const char* named = std::getenv("MOLTRANE_SIM_PROGRAM");
  const char* config = std::getenv("MOLTRANE_SIM_CONFIG");
  const std::string program =
      named != nullptr ? named : std::string(MOLTRANE_SOURCE_DIR) + "/bench/data/cam_block_job.ngc";
  const std::string configuration = config != nullptr ? config : named != nullptr ? "MILL3IN.INI" : "MILL4MM.INI";
  state.SetLabel(program + " on " + configuration);
  Simulate(state, configuration, program);
}
BENCHMARK(BM_SimulateCamProgram)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
