#include "platform/realtime.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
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

// The next blank-separated word of `text`, taken from its front; empty at the end.
std::string_view NextWord(std::string_view& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// Without an isolated CPU: the allowed one that serves the fewest device interrupts, -1 unknown.
int QuietAllowedCpu() {
  std::ifstream file("/proc/interrupts");
  if (!file) return -1;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return -1;
  std::vector<bool> allowed(CPU_SETSIZE);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) allowed[static_cast<std::size_t>(cpu)] = CPU_ISSET(cpu, &set);
  return QuietestCpu(text, allowed, sched_getcpu());
}
}  // namespace

int QuietestCpu(std::string_view interrupts, const std::vector<bool>& allowed, int current) {
  std::vector<int> columns;  // the CPU of each count column, as the header names them
  std::vector<std::uint64_t> counts;
  bool header = true;
  while (!interrupts.empty()) {
    const std::size_t end = std::min(interrupts.find('\n'), interrupts.size());
    std::string_view line = interrupts.substr(0, end);
    interrupts.remove_prefix(std::min(end + 1, interrupts.size()));
    if (header) {
      header = false;
      for (std::string_view word = NextWord(line); !word.empty(); word = NextWord(line)) {
        int cpu = -1;
        const char* end_of_word = word.data() + word.size();
        const bool named = word.size() > 3 && word.substr(0, 3) == "CPU" &&
                           std::from_chars(word.data() + 3, end_of_word, cpu).ptr == end_of_word;
        columns.push_back(named ? cpu : -1);
      }
      counts.assign(columns.size(), 0);
      continue;
    }
    // Only numbered lines are devices; the named ones (LOC, RES, CAL...) are the timer and the
    // kernel's own signals between CPUs, which every CPU takes.
    const std::string_view label = NextWord(line);
    if (label.size() < 2 || label.back() != ':' ||
        label.find_first_not_of("0123456789") != label.size() - 1)
      continue;
    for (std::size_t column = 0; column < columns.size(); ++column) {
      const std::string_view word = NextWord(line);
      std::uint64_t count = 0;
      if (std::from_chars(word.data(), word.data() + word.size(), count).ptr != word.data() + word.size())
        break;
      counts[column] += count;
    }
  }
  int best = -1;
  std::uint64_t fewest = 0;
  for (std::size_t column = 0; column < columns.size(); ++column) {
    const int cpu = columns[column];
    if (cpu < 0 || static_cast<std::size_t>(cpu) >= allowed.size() || !allowed[static_cast<std::size_t>(cpu)])
      continue;
    const std::uint64_t count = counts[column];
    const bool better = best < 0 || count < fewest ||
                        (count == fewest && best != current && (cpu == current || cpu > best));
    if (better) {
      best = cpu;
      fewest = count;
    }
  }
  return best;
}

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
  if (facts.own_cpu < 0 && facts.nice_level < 0) facts.quiet_cpu = QuietAllowedCpu();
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
      // Without an isolated CPU the loop is held on the quietest one (or the one it is running
      // on): a migration in the middle of a move costs a late step, and so does a device
      // interrupt between two steps.
      int cpu = facts_.quiet_cpu >= 0 ? facts_.quiet_cpu : sched_getcpu();
      if (mode_ == StepTimingMode::NiceOwnCpu) cpu = facts_.own_cpu;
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
