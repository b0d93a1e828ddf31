// Blocks per second of a dry verification from disk, end to end (file read, parse, execute,
// estimate; target: three million blocks per second on one core), of three programs: a generated
// 200 000-line program of G1 moves, and two real CAM post-processor outputs from bench/data (see
// its README): a short contour with comments, a tool change, the spindle, rapids and feeds in
// metric units, and a whole job of about 120 000 lines (facing, adaptive clearing, pockets,
// helical holes, profiles and a chamfer with three tools, G2/G3 arcs and helices).
#include <benchmark/benchmark.h>

#include "run_bench_machine.h"

namespace {

using namespace moltrane;

constexpr long kLines = 200000;

long CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  long lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

void VerifyFile(benchmark::State& state, bench::RunBenchMachine& m, const std::string& path) {
  m.Open(path);
  const long blocks = CountLines(path);
  for (auto _ : state) {
    m.run->DryVerify();
    if (!m.run->ReachedEnd()) state.SkipWithError(m.machine.problem.Text().c_str());
  }
  state.SetItemsProcessed(state.iterations() * blocks);
  state.counters["blocks"] = static_cast<double>(blocks);
  state.counters["estimate_s"] = m.machine.run.estimated_run_time_s;
}

void BM_DryVerifyFromDisk(benchmark::State& state) {
  bench::RunBenchMachine m;
  const std::string path = (m.dir / "feed.cnc").string();
  {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bench::WriteFeedProgram(out, kLines);
    std::fclose(out);
  }
  VerifyFile(state, m, path);
}
BENCHMARK(BM_DryVerifyFromDisk)->Unit(benchmark::kMillisecond);

void BM_DryVerifyCamProgram(benchmark::State& state) {
  bench::RunBenchMachine m("MILL4MM.INI");
  ApplyDefaultFeed(m.machine);  // as the start-up does: the program has no F word of its own
  VerifyFile(state, m, std::string(MOLTRANE_SOURCE_DIR) + "/bench/data/contour_post.ngc");
}
BENCHMARK(BM_DryVerifyCamProgram)->Unit(benchmark::kMicrosecond);

void BM_DryVerifyLargeCamProgram(benchmark::State& state) {
  bench::RunBenchMachine m("MILL4MM.INI");  // the program sets its own feeds
  VerifyFile(state, m, std::string(MOLTRANE_SOURCE_DIR) + "/bench/data/cam_block_job.ngc");
}
BENCHMARK(BM_DryVerifyLargeCamProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
