#pragma once
// The priority the step loop times its steps at on real hardware, asked for once and held only
// while steps are being timed. Long waits sleep, so the terminal and the rest of the system stay
// responsive. Children never inherit it (SCHED_RESET_ON_FORK; the nice level is set back).
//
// SCHED_FIFO only where the kernel lets a real-time task run without a pause: with real-time
// throttling on (kernel.sched_rt_runtime_us below its period) the kernel stops a spinning
// real-time loop for the rest of every period once it has used its share, a stall in the middle
// of a move. There the steps are timed at the best priority the throttle does not touch: the
// highest nice level granted, on a CPU of its own when the kernel keeps one isolated, else held
// on the CPU that serves the fewest device interrupts, so no migration comes in the middle of a
// move and no disk or network interrupt lands between two steps.
#include <string>
#include <string_view>
#include <vector>

namespace moltrane {

enum class StepTimingMode { Normal, Nice, NiceOwnCpu, Fifo };

// What the process may have, as Probe finds it.
struct SchedulingFacts {
  bool throttled = false;      // real-time tasks are paused for part of every period
  bool fifo_allowed = false;   // SCHED_FIFO would be granted
  int nice_level = 0;          // the best (lowest) nice level granted; 0: none better than normal
  int own_cpu = -1;            // an isolated CPU this process may run on; -1 none
  int quiet_cpu = -1;          // without one: the CPU to hold the loop on; -1 the one it runs on
};

// The best mode the facts allow that the throttle never pauses.
StepTimingMode ChooseStepTiming(const SchedulingFacts& facts);
// Of the allowed CPUs (allowed[cpu]), the one the fewest device interrupts went to, from the text
// of /proc/interrupts; among equals the current one, else the highest-numbered (CPU 0 carries
// most of the kernel's own work). -1 when the text names no CPU columns.
int QuietestCpu(std::string_view interrupts, const std::vector<bool>& allowed, int current);
// How the mode is named in the start-up report and the benchmarks: "SCHED_FIFO", "nice -20",
// "nice -20 on one CPU" (the quietest, or the one it runs on), "nice -20 on CPU 3" (an isolated one), "normal priority".
std::string StepTimingModeText(StepTimingMode mode, const SchedulingFacts& facts);

class RealTimeScheduling {
 public:
  // Off: Enter and Leave do nothing (the simulated machine needs no priority).
  void Enable(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }

  // Locks current and future memory; true when granted. Remembered for the report.
  bool LockMemory();
  bool MemoryLocked() const { return memory_locked_; }
  // Reads the throttle, tries each priority once and returns at once to normal scheduling, then
  // chooses the mode. True when a mode above normal priority was granted.
  bool Probe();
  // Chooses from given facts and throttle settings, as Probe does from the system's (tests).
  void ChooseFrom(const SchedulingFacts& facts, long rt_runtime_us, long rt_period_us);
  bool PriorityGranted() const { return mode_ != StepTimingMode::Normal; }
  StepTimingMode Mode() const { return mode_; }
  std::string ModeText() const { return StepTimingModeText(mode_, facts_); }

  // Around the timing of steps. Nested calls count; only the outermost switches.
  void Enter();
  void Leave();
  bool Active() const { return depth_ > 0 && PriorityGranted() && enabled_; }

  // The start-up report line: what was asked for and what was granted.
  std::string ReportText() const;

 private:
  bool enabled_ = false;
  bool memory_locked_ = false;
  bool probed_ = false;
  SchedulingFacts facts_;
  StepTimingMode mode_ = StepTimingMode::Normal;
  long rt_runtime_us_ = -1;  // the kernel's real-time share per period; -1 unlimited
  long rt_period_us_ = 1000000;
  int depth_ = 0;
  int saved_nice_ = 0;
  bool affinity_saved_ = false;
  unsigned char saved_affinity_[128] = {};  // a cpu_set_t, kept opaque here
};

// The report's remark on the kernel's real-time throttling (kernel.sched_rt_runtime_us and
// sched_rt_period_us); empty when real-time tasks may run without a pause.
std::string ThrottlingWarning(long runtime_us, long period_us);

// Holds the step timing priority for its lifetime.
class StepTimingScope {
 public:
  explicit StepTimingScope(RealTimeScheduling* rt) : rt_(rt) {
    if (rt_ != nullptr) rt_->Enter();
  }
  ~StepTimingScope() {
    if (rt_ != nullptr) rt_->Leave();
  }
  StepTimingScope(const StepTimingScope&) = delete;
  StepTimingScope& operator=(const StepTimingScope&) = delete;

 private:
  RealTimeScheduling* rt_;
};

// For a forked child before it executes another program: gives up port I/O rights (which fork
// and exec would carry over) and real-time priority. Async-signal-safe.
void ReleaseHardwareInChild();

}  // namespace moltrane
