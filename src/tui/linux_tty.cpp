// The controlling terminal on Linux: raw mode, non-blocking reads and writes, the size, and the
// terminal put back on every way out.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "tui/tty_system.h"

namespace moltrane {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kCrashSignalCount = sizeof kCrashSignals / sizeof kCrashSignals[0];
// How long the last bytes may take to reach the terminal before they are given up.
constexpr int kLastWriteMs = 500;
constexpr int kCrashWriteMs = 200;

// What a signal handler needs to put the terminal back: a handler reaches only statics, and
// everything in it is prepared before raw mode starts, so the handler only writes and resets.
struct Restore {
  int fd = -1;
  termios saved{};
  char bytes[512] = {};
  std::size_t length = 0;
  struct sigaction previous[kCrashSignalCount] = {};
  struct sigaction previous_resize {};
  volatile std::sig_atomic_t armed = 0;
  volatile std::sig_atomic_t resized = 0;
};
Restore g_restore;

long MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1'000'000L;
}

// Writes on a non-blocking descriptor, waiting for room at most `limit_ms` in all. Only calls
// that a signal handler may make.
void WriteWithin(int fd, const char* data, std::size_t size, int limit_ms) {
  const long end = MonotonicMs() + limit_ms;
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    const long left = end - MonotonicMs();
    if (left <= 0) return;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

// The terminal as it was; at most once.
void PutBack(int limit_ms) {
  if (!g_restore.armed) return;
  g_restore.armed = 0;
  WriteWithin(g_restore.fd, g_restore.bytes, g_restore.length, limit_ms);
  tcsetattr(g_restore.fd, TCSANOW, &g_restore.saved);
}

void OnCrash(int signal_number) {
  PutBack(kCrashWriteMs);
  // Whatever handled the signal before (the default: end with a core) handles it now: it is
  // delivered again when this handler returns.
  for (int i = 0; i < kCrashSignalCount; ++i)
    if (kCrashSignals[i] == signal_number) sigaction(signal_number, &g_restore.previous[i], nullptr);
  raise(signal_number);
}

void OnResize(int) { g_restore.resized = 1; }

void PutBackAtExit() { PutBack(kLastWriteMs); }

class LinuxTty final : public TtySystem {
 public:
  explicit LinuxTty(int fd) : fd_(fd) {}
  ~LinuxTty() override {
    Leave({});
    close(fd_);
  }
  LinuxTty(const LinuxTty&) = delete;
  LinuxTty& operator=(const LinuxTty&) = delete;

  bool Enter(std::string_view restore) override {
    if (entered_ || restore.size() > sizeof g_restore.bytes) return false;
    termios saved{};
    if (tcgetattr(fd_, &saved) != 0) return false;
    g_restore.fd = fd_;
    g_restore.saved = saved;
    std::memcpy(g_restore.bytes, restore.data(), restore.size());
    g_restore.length = restore.size();
    g_restore.armed = 1;
    static const bool at_exit = std::atexit(PutBackAtExit) == 0;
    (void)at_exit;

    struct sigaction crash {};
    crash.sa_handler = OnCrash;
    sigemptyset(&crash.sa_mask);
    for (int i = 0; i < kCrashSignalCount; ++i) sigaction(kCrashSignals[i], &crash, &g_restore.previous[i]);
    struct sigaction resize {};
    resize.sa_handler = OnResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = 0;  // no restart: a wait returns, so the new size is seen at once
    sigaction(SIGWINCH, &resize, &g_restore.previous_resize);

    termios raw = saved;
    raw.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    raw.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSANOW, &raw);
    entered_ = true;
    return true;
  }

  void Leave(std::string_view last) override {
    if (!entered_) return;
    entered_ = false;
    WriteWithin(fd_, last.data(), last.size(), kLastWriteMs);
    PutBack(kLastWriteMs);
    for (int i = 0; i < kCrashSignalCount; ++i) sigaction(kCrashSignals[i], &g_restore.previous[i], nullptr);
    sigaction(SIGWINCH, &g_restore.previous_resize, nullptr);
  }

  long Write(const char* data, std::size_t size) override {
    const ssize_t n = write(fd_, data, size);
    if (n >= 0) return n;
    return errno == EAGAIN || errno == EINTR ? 0 : -errno;
  }

  long Read(char* data, std::size_t size) override {
    const ssize_t n = read(fd_, data, size);
    if (n > 0) return n;
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) hung_up_ = true;
    if (n == 0) return -EIO;  // end of file: the terminal hung up
    return errno == EAGAIN || errno == EINTR ? 0 : -errno;
  }

  InputWait WaitForInput(int timeout_ms) override {
    // A hung-up terminal stays readable for poll (every read ends at once), so once a read has
    // failed the wait only sleeps: a reader's loop must not spin.
    if (hung_up_) {
      Pause(timeout_ms);
      return InputWait::HungUp;
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms);
    if (ready < 0) return errno == EINTR ? InputWait::Interrupted : InputWait::HungUp;
    if (ready == 0) return InputWait::TimedOut;
    if ((p.revents & POLLIN) != 0) return InputWait::Ready;
    Pause(timeout_ms);  // hung up: sleep the time asked, so a reader's loop does not spin
    return InputWait::HungUp;
  }

  bool Size(int& columns, int& rows) override {
    winsize size{};
    if (ioctl(fd_, TIOCGWINSZ, &size) != 0) return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
  }

  bool TakeResized() override {
    if (!g_restore.resized) return false;
    g_restore.resized = 0;
    return true;
  }

  std::uint64_t NowMs() const override { return static_cast<std::uint64_t>(MonotonicMs()); }

 private:
  static void Pause(int ms) {
    if (ms <= 0) return;
    timespec pause{ms / 1000, (ms % 1000) * 1'000'000L};
    nanosleep(&pause, nullptr);
  }

  int fd_;
  bool entered_ = false;
  bool hung_up_ = false;  // a read failed for good: the terminal is gone
};

}  // namespace

std::unique_ptr<TtySystem> OpenControllingTerminal(std::string& problem) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = std::string("No terminal to show the screen on (/dev/tty: ") + std::strerror(errno) + ").";
    return nullptr;
  }
  if (!isatty(fd)) {
    close(fd);
    problem = "No terminal to show the screen on.";
    return nullptr;
  }
  return std::make_unique<LinuxTty>(fd);
}

}  // namespace moltrane
