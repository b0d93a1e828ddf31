// How far the dry verification's estimate lies from the virtual time a simulated run of the same
// program takes, for programs with ramps, arcs and dwells.
#include <benchmark/benchmark.h>

#include <cmath>

#include "run_bench_machine.h"

namespace {

using namespace moltrane;

struct Program {
  const char* name;
  const char* text;
};

constexpr Program kPrograms[] = {
    {"short_ramps", "G90 G1 F30\nG1 X0.05\nY0.05\nX0\nY0\nX0.05 Y0.05\nM2\n"},
    {"long_feeds", "G90 G1 F40\nG1 X2\nY1\nX0 Y0\nZ-0.5\nZ0\nM2\n"},
    {"rapids", "G90\nG0 X2 Y2\nG0 Z-1\nG0 X0 Y0 Z0\nM2\n"},
    {"arcs", "G90 G17 G1 F20\nG2 X1 Y0 I0.5 J0\nG3 X0 Y0 I-0.5 J0\nG2 X0 Y0 I0.25 J0\nM2\n"},
    {"dwells", "G90 G1 F30\nG1 X0.5\nG4 P1.5\nG1 X0\nG4 P0.25\nM2\n"},
    {"drill_cycle", "G90 G0 Z0.1\nG81 X0.5 Y0.5 Z-0.3 R0.05 F10\nX1\nY1\nX0.5\nG80\nM2\n"},
};

void BM_EstimateAgainstSimulation(benchmark::State& state) {
  const Program& program = kPrograms[state.range(0)];
  state.SetLabel(program.name);
  double estimate = 0, simulated = 0;
  for (auto _ : state) {
    bench::RunBenchMachine m;
    m.Open(m.Write("p.cnc", program.text));
    m.run->DryVerify();
    estimate = m.machine.run.estimated_run_time_s;
    const double start = m.machine.Motion().ReadSeconds();
    m.run->SingleCycle();
    simulated = m.machine.Motion().ReadSeconds() - start;
    if (!m.run->ReachedEnd()) state.SkipWithError("the simulated run did not reach its end");
  }
  state.counters["estimate_s"] = estimate;
  state.counters["simulated_s"] = simulated;
  state.counters["error_pct"] = simulated > 0 ? 100 * (estimate - simulated) / simulated : 0;
}
BENCHMARK(BM_EstimateAgainstSimulation)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
