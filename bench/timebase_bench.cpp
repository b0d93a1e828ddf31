// Cost of one time-base reading on the monotonic clock: it bounds the highest step rate.
#include <benchmark/benchmark.h>

#include "motion/time_base.h"

namespace {

void BM_ReadTimeMonotonic(benchmark::State& state) {
  moltrane::MonotonicTickSource clock;
  moltrane::TimeBase time(clock);
  time.StartTimeBase();
  for (auto _ : state) {
    time.ReadTime();
    benchmark::DoNotOptimize(time.TimeNow);
  }
}
BENCHMARK(BM_ReadTimeMonotonic);

void BM_ReadTimeVirtual(benchmark::State& state) {
  moltrane::VirtualTickSource clock(1);
  moltrane::TimeBase time(clock);
  time.StartTimeBase();
  for (auto _ : state) {
    time.ReadTime();
    benchmark::DoNotOptimize(time.TimeNow);
  }
}
BENCHMARK(BM_ReadTimeVirtual);

}  // namespace

BENCHMARK_MAIN();
