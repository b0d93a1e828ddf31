/*
 * Waits in slices of at most 20 ms, so a shut-down request soon ends either wait. The key wait
 * switches a terminal to unbuffered, silent reading, polls it, then discards the typed input
 * before the old settings return. The timed pause leaves the terminal alone and follows the
 * monotonic clock.
 */
#include "platform/console_input.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace moltrane {

namespace {

long MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1'000'000L;
}

// Raw mode for the life of the object, restored on every way out.
class RawTerminal {
 public:
  RawTerminal() {
    active_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (!active_) return;
    termios raw = saved_;
    // ISIG is left as it was, so Ctrl-C can still raise its signal.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  ~RawTerminal() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

void DrainInput() {
  char buffer[64];
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0) {
    // At end of input poll keeps reporting readable; the zero-byte read ends the loop.
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
  }
}

}  // namespace

void TerminalConsoleInput::WaitForKey(const ShutdownRequest& shutdown) {
  RawTerminal raw;
  while (!shutdown.Requested()) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&fd, 1, 20);
    if (ready > 0) {
      // A key, or the end of a non-interactive input: either ends the wait.
      if ((fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) break;
    }
  }
  DrainInput();
}

void TerminalConsoleInput::Pause(int milliseconds, const ShutdownRequest& shutdown) {
  const long end = MonotonicMs() + milliseconds;
  while (!shutdown.Requested()) {
    // Recomputed each pass, so a nanosleep cut short by a signal does not shorten the pause.
    const long left = end - MonotonicMs();
    if (left <= 0) break;
    timespec step{0, (left < 10 ? left : 10) * 1'000'000L};
    nanosleep(&step, nullptr);
  }
}

}  // namespace moltrane
