// How late the step loop puts out steps against their planned times, on the monotonic clock:
// the 99th percentile and the largest lateness at 25, 50 and 100 kHz per axis, for 1 and 3
// axes, under normal scheduling and (third argument 1) at the step timing priority the system
// grants: SCHED_FIFO where the kernel does not throttle real-time tasks, otherwise the best nice
// level, on a CPU of its own when one is isolated. The label names the mode the run got.
// Each step is planned at start + k periods; it is late by the time between that moment and the
// pass that prepares it. Under SCHED_FIFO the kernel's real-time throttling
// (sched_rt_runtime_us) stops a busy loop for the rest of each period once it has used its
// share, which shows as lateness of tens of milliseconds: that is why it is not used there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "motion_bench_rig.h"
#include "motion/move_flags.h"
#include "motion/step_loop.h"
#include "platform/realtime.h"

namespace moltrane::bench {
namespace {

void BM_StepLateness(benchmark::State& state) {
  const int axes = static_cast<int>(state.range(0));
  const double rate_hz = static_cast<double>(state.range(1));
  const bool want_realtime = state.range(2) != 0;
  MonotonicTickSource clock;
  BenchRig rig(axes, clock);
  // Real-time priority and locked memory when the process may have them, as on a machine.
  RealTimeScheduling realtime;
  realtime.Enable(want_realtime);
  if (want_realtime) {
    realtime.LockMemory();
    realtime.Probe();
  }
  StepTimingScope scope(&realtime);
  MotionContext ctx = rig.Context();
  constexpr std::int32_t kSteps = 20000;
  const StepPlan out = ConstantRatePlan(axes, kSteps, rate_hz);
  StepPlan back = out;
  for (int i = 0; i < axes; ++i) back.steps[i] = -kSteps;
  const double period = kTicksPerSecond / rate_hz;

  std::vector<double> lateness_us;
  rig.counting.record = true;
  rig.counting.step_ticks.reserve(static_cast<std::size_t>((kSteps + 1) * axes));
  bool forward = true;
  for (auto _ : state) {
    rig.counting.step_ticks.clear();
    RunSteps(rig.counting, ctx, forward ? out : back, move_flags::kIgnoreLimits);
    forward = !forward;
    // Steps come axis by axis within a pass; the k-th step of every axis is planned at the
    // same moment, so sort by time and take them axes at a time.
    // The first prepare of each axis is the direction set-up before the loop, not a step.
    std::vector<double> ticks(rig.counting.step_ticks.begin() + axes, rig.counting.step_ticks.end());
    std::sort(ticks.begin(), ticks.end());
    const double start = rig.counting.start_ticks + 500;
    for (std::size_t n = 0; n < ticks.size(); ++n) {
      const double planned = start + static_cast<double>(n / static_cast<std::size_t>(axes)) * period;
      lateness_us.push_back((ticks[n] - planned) * 1e6 / kTicksPerSecond);
    }
  }
  std::sort(lateness_us.begin(), lateness_us.end());
  const auto at = [&](double q) {
    return lateness_us[std::min(lateness_us.size() - 1, static_cast<std::size_t>(q * lateness_us.size()))];
  };
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = lateness_us.back();
  state.counters["median_us"] = at(0.5);
  state.counters["realtime"] = realtime.Active() ? 1 : 0;
  state.SetLabel(want_realtime ? realtime.ModeText() : "normal priority");
}

BENCHMARK(BM_StepLateness)
    ->ArgsProduct({{1, 3}, {25000, 50000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace moltrane::bench

BENCHMARK_MAIN();
