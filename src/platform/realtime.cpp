#include "platform/realtime.h"

#include <sched.h>
#include <sys/mman.h>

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
  return text;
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
