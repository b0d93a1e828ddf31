// Nanoseconds per pass of the step loop with 1, 3 and 8 moving axes, on the simulated port
// registers and the virtual clock (one tick a pass), so the figure is the loop's own cost: the
// clock read, the scan of the axes and, for due axes, the step and its pulse.
#include <benchmark/benchmark.h>

#include "motion_bench_rig.h"
#include "motion/move_flags.h"
#include "motion/step_loop.h"

namespace moltrane::bench {
namespace {

void BM_StepLoopPass(benchmark::State& state) {
  const int axes = static_cast<int>(state.range(0));
  VirtualTickSource clock(1);
  // Every reading taken, the pulse-width waits included, as on a real clock.
  clock.SetReadSkipping(false);
  BenchRig rig(axes, clock);
  MotionContext ctx = rig.Context();
  // 20 kHz per axis on a clock of one tick a pass: a step every 60 passes per axis.
  const StepPlan out = ConstantRatePlan(axes, 20000, 20000);
  StepPlan back = out;
  for (int i = 0; i < axes; ++i) back.steps[i] = -back.steps[i];
  long long passes = 0;
  bool forward = true;
  for (auto _ : state) {
    rig.counting.passes = 0;
    RunSteps(rig.counting, ctx, forward ? out : back, move_flags::kIgnoreLimits);
    passes += rig.counting.passes;
    forward = !forward;
  }
  state.counters["passes"] = benchmark::Counter(static_cast<double>(passes));
  state.counters["ns_per_pass"] = benchmark::Counter(
      static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_StepLoopPass)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace moltrane::bench

BENCHMARK_MAIN();
