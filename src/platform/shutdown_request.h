#pragma once
// A request to shut down in order (SIGINT, SIGTERM, SIGHUP). The handler only raises the flag;
// every wait and loop of the program polls it and returns, so the normal shut-down runs.
#include <csignal>

namespace moltrane {

class ShutdownRequest {
 public:
  bool Requested() const { return flag_ != 0; }
  void Raise() { flag_ = 1; }
  void Clear() { flag_ = 0; }
  int Signal() const { return signal_; }

 private:
  friend void OnShutdownSignal(int);
  volatile std::sig_atomic_t flag_ = 0;
  volatile std::sig_atomic_t signal_ = 0;
};

// Routes SIGINT, SIGTERM and SIGHUP to `request`. A signal handler can reach nothing but a
// static, so this keeps the one pointer the program has; the object itself belongs to main().
void InstallShutdownSignals(ShutdownRequest& request);
void RemoveShutdownSignals();

}  // namespace moltrane
