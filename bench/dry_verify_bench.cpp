// Blocks per second of a dry verification from disk of a generated 200 000-line program of G1
// moves (target: one million blocks per second on one core).
#include <benchmark/benchmark.h>

#include "run_bench_machine.h"

namespace {

using namespace moltrane;

constexpr long kLines = 200000;

void BM_DryVerifyFromDisk(benchmark::State& state) {
  bench::RunBenchMachine m;
  const std::string path = (m.dir / "feed.cnc").string();
  {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bench::WriteFeedProgram(out, kLines);
    std::fclose(out);
  }
  m.Open(path);
  for (auto _ : state) {
    m.run->DryVerify();
    if (!m.run->ReachedEnd()) state.SkipWithError(m.machine.problem.Text().c_str());
  }
  state.SetItemsProcessed(state.iterations() * (kLines + 2));
  state.counters["estimate_s"] = m.machine.run.estimated_run_time_s;
}
BENCHMARK(BM_DryVerifyFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
