#include "platform/realtime.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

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

// The loop is held away from the CPUs the disk and network interrupts go to: only numbered
// (device) lines count, never the timer's or the kernel's own, and only CPUs it may run on.
TEST(StepTimingChoice, TheQuietestCpuServesTheFewestDeviceInterrupts) {
  const char* const kFour =
      "           CPU0       CPU1       CPU2       CPU3\n"
      "  0:         40          0          0          0   IO-APIC    2-edge      timer\n"
      " 36:          0          0    7786536          0   PCI-MSIX-0000:00:02.0   1-edge\n"
      " 37:          0        900          0         12   PCI-MSIX-0000:00:03.0   0-edge\n"
      "LOC:    6943803    7005107        100    6941194   Local timer interrupts\n"
      "RES:     277415          0     242704     268267   Rescheduling interrupts\n"
      "ERR:          0\n";
  struct Case {
    const char* name;
    const char* text;
    std::vector<bool> allowed;
    int current;
    int cpu;
  };
  const Case cases[] = {
      {"fewest device interrupts", kFour, {true, true, true, true}, 0, 3},
      {"timer and kernel lines do not count", kFour, {false, true, true, false}, 1, 1},
      {"a CPU it may not run on is never chosen", kFour, {true, true, true, false}, 2, 0},
      {"among equals the one it runs on",
       "   CPU0 CPU1 CPU2 CPU3\n 5: 1 0 0 0 edge\n", {true, true, true, true}, 2, 2},
      {"among equals, else the highest-numbered",
       "   CPU0 CPU1 CPU2 CPU3\n 5: 0 0 0 9 edge\n", {true, true, true, true}, 3, 2},
      {"offline CPUs leave gaps in the columns",
       "   CPU0 CPU2 CPU5\n 9: 10 0 3\n", {true, true, true, true, true, true}, 0, 2},
      {"a short line counts what it has", "   CPU0 CPU1\n 9: 10\n", {true, true}, 0, 1},
      {"nothing readable", "", {true, true}, 0, -1},
      {"no CPU columns", "garbage\n 1: 2 3\n", {true, true}, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuietestCpu(c.text, c.allowed, c.current), c.cpu) << c.name;
  }
}

// While steps are timed at a nice level the process stays on one CPU: the quietest one found,
// else the one it was running on (no migration in the middle of a move). It gets its whole
// affinity back afterwards.
TEST(StepTimingChoice, NiceTimingHoldsTheProcessOnOneCpu) {
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int last_allowed = -1;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && last_allowed < 0; --cpu)
    if (CPU_ISSET(cpu, &before)) last_allowed = cpu;
  ASSERT_GE(last_allowed, 0);
  for (const int quiet : {-1, last_allowed}) {
    RealTimeScheduling rt;
    rt.ChooseFrom({true, false, -1, -1, quiet}, 950000, 1000000);
    rt.Enable(true);
    {
      StepTimingScope scope(&rt);
      cpu_set_t during;
      CPU_ZERO(&during);
      ASSERT_EQ(sched_getaffinity(0, sizeof during, &during), 0);
      EXPECT_EQ(CPU_COUNT(&during), 1) << quiet;
      EXPECT_TRUE(CPU_ISSET(sched_getcpu(), &during)) << quiet;
      if (quiet >= 0) {
        EXPECT_EQ(sched_getcpu(), quiet);
      }
    }
    cpu_set_t after;
    CPU_ZERO(&after);
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after)) << quiet;
  }
}

}  // namespace
}  // namespace moltrane
