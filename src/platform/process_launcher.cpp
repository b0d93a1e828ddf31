#include "platform/process_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/ignored_signals.h"
#include "platform/realtime.h"

extern char** environ;

namespace moltrane {

namespace {

constexpr int kPollMs = 50;
constexpr long kGraceMs = 2000;  // from asking a child to end to killing it
constexpr std::size_t kWriteChunk = 64 * 1024;

long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Owns a file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  bool Open() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

bool MakePipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  read_end.Reset(fds[0]);
  write_end.Reset(fds[1]);
  return true;
}

// The program file the child executes: a name with a "/" as it is, else the first executable
// regular file of that name along the child's PATH (the usual default when it has none).
bool ResolveProgram(const ProcessRequest& request, std::string& path, int& error) {
  if (request.arguments.empty() || request.arguments[0].empty()) {
    error = ENOENT;
    return false;
  }
  const std::string& name = request.arguments[0];
  if (name.find('/') != std::string::npos) {
    path = name;
    return true;
  }
  const std::string search =
      EnvironmentValue(request.environment, "PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  error = ENOENT;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(search.find(':', start), search.size());
    std::string candidate = end > start ? search.substr(start, end - start) : std::string(".");
    candidate.append(1, '/').append(name);
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      if (access(candidate.c_str(), X_OK) == 0) {
        path = candidate;
        return true;
      }
      error = EACCES;
    }
    if (end >= search.size()) return false;
    start = end + 1;
  }
}

// The argument and environment arrays, built before the fork: the child only calls what is
// safe between fork and exec.
struct ExecImage {
  std::string path;
  std::vector<char*> argv;
  std::vector<char*> envp;

  explicit ExecImage(const ProcessRequest& request) {
    for (const std::string& a : request.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : request.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
};

// Makes `fd` the descriptor `target` of the child, open across exec.
void MoveTo(int fd, int target) {
  if (fd == target) {
    fcntl(fd, F_SETFD, 0);
  } else {
    dup2(fd, target);
  }
}

[[noreturn]] void ExecChild(const ExecImage& image, int error_fd) {
  ReleaseHardwareInChild();
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  // Ignored dispositions survive exec; these are the ones this program ignores while it waits.
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTTOU}) sigaction(sig, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(image.path.c_str(), image.argv.data(), image.envp.data());
  const int error = errno;
  (void)!write(error_fd, &error, sizeof error);
  _exit(127);
}

// After the fork: the child's exec error, or 0 once it executes the program.
int ExecError(Fd& error_read) {
  int error = 0;
  for (;;) {
    const ssize_t n = read(error_read.Get(), &error, sizeof error);
    if (n < 0 && errno == EINTR) continue;
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
  }
}

void Record(int status, ProcessOutcome& outcome) {
  if (WIFSIGNALED(status)) {
    outcome.end = ProcessOutcome::End::Signalled;
    outcome.status = WTERMSIG(status);
  } else {
    outcome.end = ProcessOutcome::End::Exited;
    outcome.status = WEXITSTATUS(status);
  }
}

// Asks a child to end once a stop is requested and kills it when it has not after the grace.
class EndRequest {
 public:
  EndRequest(pid_t pid, int signal) : pid_(pid), signal_(signal) {}
  // True once the child was asked to end.
  bool Check(const StopRequested& stop) {
    if (asked_at_ms_ < 0) {
      if (!stop || !stop()) return false;
      kill(pid_, signal_);
      kill(pid_, SIGCONT);  // a stopped child could not act on the request
      asked_at_ms_ = NowMs();
    } else if (!killed_ && NowMs() - asked_at_ms_ > kGraceMs) {
      kill(pid_, SIGKILL);
      killed_ = true;
    }
    return true;
  }

 private:
  pid_t pid_;
  int signal_;
  long asked_at_ms_ = -1;
  bool killed_ = false;
};

// Waits for the child, asking `stop` every few milliseconds.
void WaitForChild(pid_t pid, EndRequest& end, const StopRequested& stop, ProcessOutcome& outcome) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      Record(status, outcome);
      return;
    }
    if (done < 0 && errno != EINTR) {
      // Reaped elsewhere (SIGCHLD ignored): the status is lost, so it counts as a failure.
      outcome.end = ProcessOutcome::End::Exited;
      outcome.status = 127;
      return;
    }
    end.Check(stop);
    const timespec pause{0, kPollMs * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

ProcessOutcome LinuxProcessLauncher::RunCaptured(const ProcessRequest& request, std::string_view input,
                                                 const StopRequested& stop) {
  ProcessOutcome outcome;
  ExecImage image(request);
  if (!ResolveProgram(request, image.path, outcome.error)) return outcome;
  Fd in_read, in_write, out_read, out_write, error_read, error_write;
  if (!MakePipe(in_read, in_write) || !MakePipe(out_read, out_write) || !MakePipe(error_read, error_write)) {
    outcome.error = errno;
    return outcome;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    outcome.error = errno;
    return outcome;
  }
  if (pid == 0) {
    MoveTo(in_read.Get(), STDIN_FILENO);
    MoveTo(out_write.Get(), STDOUT_FILENO);
    MoveTo(out_write.Get(), STDERR_FILENO);
    ExecChild(image, error_write.Get());
  }
  in_read.Close();
  out_write.Close();
  error_write.Close();
  if (const int error = ExecError(error_read); error != 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.error = error;
    return outcome;
  }

  // Feed the input and read the output together, so that a child that writes much before it
  // reads all its input never blocks either side.
  fcntl(in_write.Get(), F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  if (input.empty()) in_write.Close();
  EndRequest end(pid, SIGTERM);
  bool exited = false;
  char buffer[4096];
  while (out_read.Open()) {
    pollfd fds[2] = {{out_read.Get(), POLLIN, 0}, {in_write.Get(), POLLOUT, 0}};
    const int ready = poll(fds, in_write.Open() ? 2 : 1, kPollMs);
    const int poll_error = ready < 0 ? errno : 0;
    if (end.Check(stop)) in_write.Close();
    if (!exited) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        Record(status, outcome);
        exited = true;
        in_write.Close();
      }
    }
    if (ready < 0 && poll_error != EINTR) break;
    // A child that has ended and left its output open to another process is done with once
    // nothing more comes.
    if (ready == 0 && exited) break;
    if (ready <= 0) continue;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t n = read(out_read.Get(), buffer, sizeof buffer);
      if (n > 0) {
        const std::size_t room = kMaxOutput - std::min(kMaxOutput, outcome.output.size());
        outcome.output.append(buffer, std::min(room, static_cast<std::size_t>(n)));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        out_read.Close();
      }
    }
    if (in_write.Open() && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const std::size_t length = std::min(kWriteChunk, input.size() - written);
      const ssize_t n = write(in_write.Get(), input.data() + written, length);
      if (n > 0) written += static_cast<std::size_t>(n);
      // EPIPE: the child stopped reading; what it did is told by its exit status.
      if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) in_write.Close();
    }
  }
  in_write.Close();
  out_read.Close();
  if (!exited) WaitForChild(pid, end, stop, outcome);
  return outcome;
}

ProcessOutcome LinuxProcessLauncher::RunInteractive(const ProcessRequest& request, const StopRequested& stop) {
  ProcessOutcome outcome;
  ExecImage image(request);
  if (!ResolveProgram(request, image.path, outcome.error)) return outcome;
  Fd error_read, error_write;
  if (!MakePipe(error_read, error_write)) {
    outcome.error = errno;
    return outcome;
  }
  const bool terminal = isatty(STDIN_FILENO) != 0;
  const bool foreground = terminal && tcgetpgrp(STDIN_FILENO) == getpgrp();
  const pid_t pid = fork();
  if (pid < 0) {
    outcome.error = errno;
    return outcome;
  }
  if (pid == 0) ExecChild(image, error_write.Get());
  error_write.Close();
  EndRequest end(pid, SIGHUP);  // an interactive shell ignores SIGTERM
  if (const int error = ExecError(error_read); error != 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.error = error;
    return outcome;
  }
  WaitForChild(pid, end, stop, outcome);
  // A shell with job control takes the terminal for its own process group and gives it back
  // when it exits; one that was killed cannot, and this program would stop at its next output.
  if (foreground && tcgetpgrp(STDIN_FILENO) != getpgrp()) {
    const IgnoredSignals quiet({SIGTTOU});
    tcsetpgrp(STDIN_FILENO, getpgrp());
  }
  return outcome;
}

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

std::optional<std::string> EnvironmentValue(const std::vector<std::string>& environment, std::string_view name) {
  for (const std::string& entry : environment) {
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  }
  return std::nullopt;
}

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace moltrane
