// Peak resident memory of a headless -VERIFY and of a headless -SIMULATE of a generated program
// of 1 GB (target: under 8 MB each). Each run is a child process, so its peak is its own. Set
// MOLTRANE_VERIFY_BYTES for another size. The simulation runs every step of the program on the
// simulated machine: on 1 GB that takes a long while.
//
// BM_PlotOfRepeatedPasses: a -VERIFY with -PLOT of a pocket cut again and again at ten nearby
// depths, to the same size: the peak memory, the time and the size of the picture, which must
// stay at a few megabytes (the pocket is drawn once, not once a pass).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run/headless_run.h"
#include "run_bench_machine.h"

namespace {

using namespace moltrane;

long long ProgramBytes() {
  const char* text = std::getenv("MOLTRANE_VERIFY_BYTES");
  return text ? std::atoll(text) : 1000000000LL;
}

// Runs the request in a child process on a machine of its own; its peak memory is the child's.
void RunInChild(benchmark::State& state, const HeadlessRequest& request) {
  const pid_t child = fork();
  if (child == 0) {
    bench::RunBenchMachine m;
    std::FILE* null = std::fopen("/dev/null", "w");
    SimulatedTable table{[&](const AxisReals& at) { m.sim->Wire(at); },
                         [&](int axis) { return m.sim->TablePosition(axis); },
                         [&] { return m.sim->ViolationCount(); },
                         [&](int line) { return m.sim->OutputLineActive(line); }};
    _exit(RunHeadless(m.machine, table, request, null, null));
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the run did not reach its end");
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_HeadlessPeakMemory(benchmark::State& state) {
  const HeadlessMode mode = state.range(0) == 0 ? HeadlessMode::Verify : HeadlessMode::Simulate;
  const std::filesystem::path dir = bench::ScratchDir();
  const std::string path = (dir / "big.cnc").string();
  long lines = 0;
  {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs("G90 G1 F60\n", out);
    const long long bytes = ProgramBytes();
    for (long long written = 0; written < bytes; ++lines)
      written += std::fprintf(out, "G1 X%.4f Y%.4f\n", (lines % 200) * 0.01, ((lines / 200) % 200) * 0.01);
    std::fputs("M2\n", out);
    std::fclose(out);
  }
  for (auto _ : state) RunInChild(state, HeadlessRequest{mode, path, "", "", 0});
  state.counters["program_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.SetItemsProcessed(state.iterations() * lines);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_HeadlessPeakMemory)->ArgName("simulate")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_PlotOfRepeatedPasses(benchmark::State& state) {
  const std::filesystem::path dir = bench::ScratchDir();
  const std::string path = (dir / "pockets.cnc").string(), plot = (dir / "pockets.svg").string();
  long passes = 0;
  {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs("G90 G20\n", out);
    const long long bytes = ProgramBytes();
    for (long long written = 0; written < bytes; ++passes) {
      const double depth = -0.1 - 0.005 * static_cast<double>(passes % 10);
      written += std::fprintf(out, "G0 Z0.1\nG0 X0 Y0\nG1 Z%.4f F50\n", depth);
      for (int row = 0; row < 100; ++row)
        written += std::fprintf(out, "X%d\nY%.2f\n", row % 2 == 0 ? 2 : 0, (row + 1) * 0.01);
    }
    std::fputs("G0 Z0.1\nM30\n", out);
    std::fclose(out);
  }
  for (auto _ : state) RunInChild(state, HeadlessRequest{HeadlessMode::Verify, path, "", plot, 0});
  state.counters["program_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.counters["svg_MB"] = static_cast<double>(std::filesystem::file_size(plot)) / 1e6;
  state.counters["passes"] = static_cast<double>(passes);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_PlotOfRepeatedPasses)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
