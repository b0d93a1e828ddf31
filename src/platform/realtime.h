#pragma once
// Real-time scheduling for the step loop on real hardware: SCHED_FIFO and locked memory, asked
// for once and held only while steps are being timed. Long waits sleep, so the terminal and the
// rest of the system stay responsive. Children never inherit the priority (SCHED_RESET_ON_FORK).
#include <string>

namespace moltrane {

class RealTimeScheduling {
 public:
  // Off: Enter and Leave do nothing (the simulated machine needs no priority).
  void Enable(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }

  // Locks current and future memory; true when granted. Remembered for the report.
  bool LockMemory();
  bool MemoryLocked() const { return memory_locked_; }
  // Tries SCHED_FIFO once and returns at once to normal scheduling; true when it was granted.
  bool Probe();
  bool PriorityGranted() const { return priority_granted_; }

  // Around the timing of steps. Nested calls count; only the outermost switches.
  void Enter();
  void Leave();
  bool Active() const { return depth_ > 0 && priority_granted_ && enabled_; }

  // The start-up report line: what was asked for and what was granted.
  std::string ReportText() const;

 private:
  bool enabled_ = false;
  bool memory_locked_ = false;
  bool priority_granted_ = false;
  bool probed_ = false;
  long rt_runtime_us_ = -1;  // the kernel's real-time share per period; -1 unlimited
  long rt_period_us_ = 1000000;
  int depth_ = 0;
};

// Holds real-time priority for its lifetime.
// The report's remark on the kernel's real-time throttling (kernel.sched_rt_runtime_us and
// sched_rt_period_us); empty when real-time tasks may run without a pause.
std::string ThrottlingWarning(long runtime_us, long period_us);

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
