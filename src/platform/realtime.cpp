#include "platform/realtime.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

namespace moltrane {

namespace {
// High enough to beat ordinary work, below the kernel's own threaded interrupts (50).
constexpr int kStepLoopPriority = 40;
constexpr int kBestNice = -20;

static_assert(sizeof(cpu_set_t) <= 128, "the saved affinity holds a cpu_set_t");

bool SetFifo(bool on) {
  sched_param param{};
  param.sched_priority = on ? kStepLoopPriority : 0;
  // SCHED_RESET_ON_FORK: a child starts with normal scheduling whatever we hold.
  const int policy = (on ? SCHED_FIFO : SCHED_OTHER) | SCHED_RESET_ON_FORK;
  return sched_setscheduler(0, policy, &param) == 0;
}

int CurrentNice() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  return errno == 0 ? nice : 0;
}

// The lowest nice level below the current one that is granted; 0 when none is better.
int GrantedNice() {
  const int current = CurrentNice();
  int best = kBestNice;
  if (setpriority(PRIO_PROCESS, 0, best) != 0) {
    // Without privilege the floor is 20 - RLIMIT_NICE.
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 40) return 0;
    best = 20 - static_cast<int>(limit.rlim_cur);
    if (best >= current || best >= 0 || setpriority(PRIO_PROCESS, 0, best) != 0) return 0;
  }
  setpriority(PRIO_PROCESS, 0, current);
  return best < current && best < 0 ? best : 0;
}

// Parses a kernel CPU list ("2-3,5") into `set`.
void ParseCpuList(const std::string& text, cpu_set_t& set) {
  CPU_ZERO(&set);
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    if (part.empty() || part == "\n") continue;
    int first = 0, last = 0;
    const int got = std::sscanf(part.c_str(), "%d-%d", &first, &last);
    if (got < 1) continue;
    if (got == 1) last = first;
    for (int cpu = first; cpu <= last && cpu < CPU_SETSIZE; ++cpu)
      if (cpu >= 0) CPU_SET(cpu, &set);
  }
}

// The first CPU the kernel keeps isolated from ordinary scheduling (isolcpus, or an isolated
// cpuset partition where the kernel lists it there) that this process may run on; -1 none.
int IsolatedCpu() {
  std::ifstream file("/sys/devices/system/cpu/isolated");
  std::string text;
  if (!std::getline(file, text)) return -1;
  cpu_set_t isolated;
  ParseCpuList(text, isolated);
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &isolated) && CPU_ISSET(cpu, &allowed)) return cpu;
  return -1;
}
}  // namespace

StepTimingMode ChooseStepTiming(const SchedulingFacts& facts) {
  if (facts.fifo_allowed && !facts.throttled) return StepTimingMode::Fifo;
  if (facts.nice_level < 0) return facts.own_cpu >= 0 ? StepTimingMode::NiceOwnCpu : StepTimingMode::Nice;
  return StepTimingMode::Normal;
}

std::string StepTimingModeText(StepTimingMode mode, const SchedulingFacts& facts) {
  switch (mode) {
    case StepTimingMode::Fifo: return "SCHED_FIFO";
    case StepTimingMode::Nice: return "nice " + std::to_string(facts.nice_level) + " on one CPU";
    case StepTimingMode::NiceOwnCpu:
      return "nice " + std::to_string(facts.nice_level) + " on CPU " + std::to_string(facts.own_cpu);
    case StepTimingMode::Normal: break;
  }
  return "normal priority";
}

bool RealTimeScheduling::LockMemory() {
  memory_locked_ = mlockall(MCL_CURRENT | MCL_FUTURE) == 0;
  return memory_locked_;
}

bool RealTimeScheduling::Probe() {
  long runtime = -1;
  long period = 1000000;
  std::ifstream runtime_file("/proc/sys/kernel/sched_rt_runtime_us");
  std::ifstream period_file("/proc/sys/kernel/sched_rt_period_us");
  if (!(runtime_file >> runtime) || !(period_file >> period)) runtime = -1;
  SchedulingFacts facts;
  facts.throttled = runtime >= 0 && runtime < period;
  // Under the throttle SCHED_FIFO is never used, so it is not asked for either.
  if (!facts.throttled) {
    facts.fifo_allowed = SetFifo(true);
    if (facts.fifo_allowed) SetFifo(false);
  }
  facts.nice_level = GrantedNice();
  facts.own_cpu = IsolatedCpu();
  ChooseFrom(facts, runtime, period);
  return PriorityGranted();
}

void RealTimeScheduling::ChooseFrom(const SchedulingFacts& facts, long rt_runtime_us, long rt_period_us) {
  facts_ = facts;
  rt_runtime_us_ = rt_runtime_us;
  rt_period_us_ = rt_period_us;
  mode_ = ChooseStepTiming(facts);
  probed_ = true;
}

void RealTimeScheduling::Enter() {
  if (depth_++ != 0 || !enabled_) return;
  switch (mode_) {
    case StepTimingMode::Fifo: SetFifo(true); break;
    case StepTimingMode::NiceOwnCpu:
    case StepTimingMode::Nice: {
      // Without an isolated CPU the loop stays on the one it is running on: a migration in the
      // middle of a move costs a late step, and moving there costs nothing.
      const int cpu = mode_ == StepTimingMode::NiceOwnCpu ? facts_.own_cpu : sched_getcpu();
      cpu_set_t saved;
      CPU_ZERO(&saved);
      affinity_saved_ = cpu >= 0 && sched_getaffinity(0, sizeof saved, &saved) == 0;
      if (affinity_saved_) {
        std::memcpy(saved_affinity_, &saved, sizeof saved);
        cpu_set_t own;
        CPU_ZERO(&own);
        CPU_SET(cpu, &own);
        affinity_saved_ = sched_setaffinity(0, sizeof own, &own) == 0;
      }
      saved_nice_ = CurrentNice();
      // A child started meanwhile gets the nice level of 0 back, as under SCHED_FIFO.
      sched_param param{};
      sched_setscheduler(0, SCHED_OTHER | SCHED_RESET_ON_FORK, &param);
      setpriority(PRIO_PROCESS, 0, facts_.nice_level);
      break;
    }
    case StepTimingMode::Normal: break;
  }
}

void RealTimeScheduling::Leave() {
  if (depth_ == 0) return;
  if (--depth_ != 0 || !enabled_) return;
  switch (mode_) {
    case StepTimingMode::Fifo: SetFifo(false); break;
    case StepTimingMode::NiceOwnCpu:
    case StepTimingMode::Nice:
      setpriority(PRIO_PROCESS, 0, saved_nice_);
      if (affinity_saved_) {
        cpu_set_t saved;
        std::memcpy(&saved, saved_affinity_, sizeof saved);
        sched_setaffinity(0, sizeof saved, &saved);
        affinity_saved_ = false;
      }
      break;
    case StepTimingMode::Normal: break;
  }
}

std::string RealTimeScheduling::ReportText() const {
  std::string text = "Real-time scheduling (SCHED_FIFO): ";
  if (!probed_) text += "not requested";
  else if (mode_ == StepTimingMode::Fifo) text += "granted";
  else if (facts_.throttled) text += "not used";
  else text += "not granted";
  text += ", locked memory: ";
  text += memory_locked_ ? "granted." : "not granted.";
  if (!probed_) return text;
  if (mode_ != StepTimingMode::Fifo) text += "  Steps are timed at " + ModeText() + ".";
  if (facts_.throttled) text += ThrottlingWarning(rt_runtime_us_, rt_period_us_);
  else if (mode_ != StepTimingMode::Fifo) text += "  Step timing may suffer (see limits.conf rtprio).";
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
