#include "platform/ignored_signals.h"

namespace moltrane {

IgnoredSignals::IgnoredSignals(std::initializer_list<int> signals) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal : signals) {
    Saved saved{signal, {}};
    if (sigaction(signal, &ignore, &saved.action) == 0) saved_.push_back(saved);
  }
}

IgnoredSignals::~IgnoredSignals() {
  // In reverse, so a signal named twice ends as it was before the first.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) sigaction(it->signal, &it->action, nullptr);
}

bool SignalIgnored(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0) return false;
  return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace moltrane
