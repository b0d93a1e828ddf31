#pragma once
// Signals set to be ignored for the life of the object, each put back as it was afterwards:
// SIGINT and SIGQUIT while the operator's shell has the terminal (Ctrl+C there is the shell's),
// SIGPIPE while a listing is written to a print command that may stop reading.
#include <csignal>
#include <initializer_list>
#include <vector>

namespace moltrane {

class IgnoredSignals {
 public:
  explicit IgnoredSignals(std::initializer_list<int> signals);
  ~IgnoredSignals();
  IgnoredSignals(const IgnoredSignals&) = delete;
  IgnoredSignals& operator=(const IgnoredSignals&) = delete;

 private:
  struct Saved {
    int signal;
    struct sigaction action;
  };
  std::vector<Saved> saved_;
};

// True when the signal's disposition is "ignore" now.
bool SignalIgnored(int signal);

}  // namespace moltrane
