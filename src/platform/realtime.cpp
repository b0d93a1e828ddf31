#include "platform/realtime.h"

#include <sched.h>
#include <sys/mman.h>

#include <fstream>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

namespace moltrane {

namespace {
// High enough to beat ordinary work, below the kernel's own threaded interrupts (50).
constexpr int kStepLoopPriority = 40;

bool SetFifo(bool on) {
  sched_param param{};
  param.sched_priority = on ? kStepLoopPriority : 0;
  // SCHED_RESET_ON_FORK: a child starts with normal scheduling whatever we hold.
  const int policy = (on ? SCHED_FIFO : SCHED_OTHER) | SCHED_RESET_ON_FORK;
  return sched_setscheduler(0, policy, &param) == 0;
}
}  // namespace

bool RealTimeScheduling::LockMemory() {
  memory_locked_ = mlockall(MCL_CURRENT | MCL_FUTURE) == 0;
  return memory_locked_;
}

bool RealTimeScheduling::Probe() {
  priority_granted_ = SetFifo(true);
  if (priority_granted_) SetFifo(false);
  probed_ = true;
  std::ifstream runtime("/proc/sys/kernel/sched_rt_runtime_us");
  std::ifstream period("/proc/sys/kernel/sched_rt_period_us");
  if (!(runtime >> rt_runtime_us_) || !(period >> rt_period_us_)) rt_runtime_us_ = -1;
  return priority_granted_;
}

void RealTimeScheduling::Enter() {
  if (depth_++ == 0 && enabled_ && priority_granted_) SetFifo(true);
}

void RealTimeScheduling::Leave() {
  if (depth_ == 0) return;
  if (--depth_ == 0 && enabled_ && priority_granted_) SetFifo(false);
}

std::string RealTimeScheduling::ReportText() const {
  std::string text = "Real-time scheduling (SCHED_FIFO): ";
  text += !probed_ ? "not requested" : priority_granted_ ? "granted" : "not granted";
  text += ", locked memory: ";
  text += memory_locked_ ? "granted." : "not granted.";
  if (probed_ && !priority_granted_) text += "  Step timing may suffer (see limits.conf rtprio).";
  if (probed_ && priority_granted_) text += ThrottlingWarning(rt_runtime_us_, rt_period_us_);
  return text;
}

std::string ThrottlingWarning(long runtime_us, long period_us) {
  // Once the share is used up the kernel stops a busy step loop for the rest of the period: a
  // long move would stall in the middle of its steps.
  if (runtime_us < 0 || runtime_us >= period_us) return "";
  return "  The kernel pauses real-time tasks for " + std::to_string((period_us - runtime_us) / 1000) +
         " ms in every " + std::to_string(period_us / 1000) +
         " ms: set kernel.sched_rt_runtime_us to -1 for steady steps.";
}

void ReleaseHardwareInChild() {
#if defined(__x86_64__) || defined(__i386__)
  ioperm(0, 0x10000, 0);
  iopl(0);
#endif
  sched_param param{};
  sched_setscheduler(0, SCHED_OTHER, &param);
}

}  // namespace moltrane
