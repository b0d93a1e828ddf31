/*
 * Turns termination signals into a flag and a signal number on one registered request, for polling
 * loops to read.
 */
#include "platform/shutdown_request.h"

#include <initializer_list>

namespace moltrane {

namespace {
ShutdownRequest* g_request = nullptr;
}

void OnShutdownSignal(int signal_number) {
  if (g_request != nullptr) {
    // Stored before the flag, so whoever sees the flag set finds the number too.
    g_request->signal_ = signal_number;
    g_request->flag_ = 1;
  }
}

void InstallShutdownSignals(ShutdownRequest& request) {
  g_request = &request;
  struct sigaction action {};
  action.sa_handler = OnShutdownSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read returns so its loop sees the request
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

void RemoveShutdownSignals() {
  // Handlers go first, so none can run after the pointer is cleared.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
  g_request = nullptr;
}

}  // namespace moltrane
