#include "platform/realtime.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace moltrane {
namespace {

TEST(RealTimeScheduling, TheThrottlingRemarkNamesThePause) {
  EXPECT_EQ(ThrottlingWarning(950000, 1000000),
            "  The kernel pauses real-time tasks for 50 ms in every 1000 ms: set "
            "kernel.sched_rt_runtime_us to -1 for steady steps.");
  EXPECT_EQ(ThrottlingWarning(-1, 1000000), "");
  EXPECT_EQ(ThrottlingWarning(1000000, 1000000), "");
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

// Under real-time throttling SCHED_FIFO is never chosen, whatever is granted: the kernel would
// stop the spinning step loop for part of every period.
TEST(StepTimingChoice, TheThrottleNeverPausesTheChosenMode) {
  struct Case {
    const char* name;
    SchedulingFacts facts;
    long runtime_us;
    StepTimingMode mode;
    const char* report;
  };
  const Case cases[] = {
      {"no throttle, FIFO granted", {false, true, -20, -1}, -1, StepTimingMode::Fifo,
       "Real-time scheduling (SCHED_FIFO): granted, locked memory: not granted."},
      {"throttled: nice instead", {true, false, -20, -1}, 950000, StepTimingMode::Nice,
       "Real-time scheduling (SCHED_FIFO): not used, locked memory: not granted.  Steps are timed at "
       "nice -20 on one CPU.  The kernel pauses real-time tasks for 50 ms in every 1000 ms: set "
       "kernel.sched_rt_runtime_us to -1 for steady steps."},
      {"throttled, an isolated CPU", {true, false, -20, 3}, 950000, StepTimingMode::NiceOwnCpu,
       "Real-time scheduling (SCHED_FIFO): not used, locked memory: not granted.  Steps are timed at "
       "nice -20 on CPU 3.  The kernel pauses real-time tasks for 50 ms in every 1000 ms: set "
       "kernel.sched_rt_runtime_us to -1 for steady steps."},
      {"throttled even if FIFO were granted", {true, true, 0, -1}, 950000, StepTimingMode::Normal,
       "Real-time scheduling (SCHED_FIFO): not used, locked memory: not granted.  Steps are timed at "
       "normal priority.  The kernel pauses real-time tasks for 50 ms in every 1000 ms: set "
       "kernel.sched_rt_runtime_us to -1 for steady steps."},
      {"no throttle, no FIFO, a nice level", {false, false, -5, -1}, -1, StepTimingMode::Nice,
       "Real-time scheduling (SCHED_FIFO): not granted, locked memory: not granted.  Steps are timed "
       "at nice -5 on one CPU.  Step timing may suffer (see limits.conf rtprio)."},
      {"nothing granted", {false, false, 0, 2}, -1, StepTimingMode::Normal,
       "Real-time scheduling (SCHED_FIFO): not granted, locked memory: not granted.  Steps are timed "
       "at normal priority.  Step timing may suffer (see limits.conf rtprio)."},
  };
  for (const Case& c : cases) {
    RealTimeScheduling rt;
    rt.ChooseFrom(c.facts, c.runtime_us, 1000000);
    EXPECT_EQ(rt.Mode(), c.mode) << c.name;
    EXPECT_EQ(ChooseStepTiming(c.facts), c.mode) << c.name;
    // The report only tells; locked memory is shown as LockMemory found it (not asked: no).
    std::string report = rt.ReportText();
    const std::string not_locked = "locked memory: not granted.";
    const auto at = report.find(not_locked);
    ASSERT_NE(at, std::string::npos) << c.name;
    report.replace(at, not_locked.size(), "locked memory: not granted.");
    EXPECT_EQ(report, c.report) << c.name;
  }
}

// While steps are timed at a nice level the process stays on one CPU, the one it was running
// on (no migration in the middle of a move), and gets its whole affinity back afterwards.
TEST(StepTimingChoice, NiceTimingHoldsTheProcessOnOneCpu) {
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  RealTimeScheduling rt;
  rt.ChooseFrom({true, false, -1, -1}, 950000, 1000000);
  rt.Enable(true);
  {
    StepTimingScope scope(&rt);
    cpu_set_t during;
    CPU_ZERO(&during);
    ASSERT_EQ(sched_getaffinity(0, sizeof during, &during), 0);
    EXPECT_EQ(CPU_COUNT(&during), 1);
    EXPECT_TRUE(CPU_ISSET(sched_getcpu(), &during));
  }
  cpu_set_t after;
  CPU_ZERO(&after);
  ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

}  // namespace
}  // namespace moltrane
