#pragma once
// Running another program: the print command with the listing on its standard input and its
// output captured, or the operator's shell on the terminal. The child gives up port access and
// real-time priority before it starts the program, and gets the signal dispositions a program
// expects (the ones this program ignores while it waits are set back to their defaults).
// Tests use the recording launcher (recording_launcher.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrane {

struct ProcessRequest {
  // arguments[0] names the program; without a "/" it is searched along PATH.
  std::vector<std::string> arguments;
  // "NAME=value" entries: the child's whole environment.
  std::vector<std::string> environment;
};

struct ProcessOutcome {
  enum class End : std::uint8_t { Exited, Signalled, NotStarted };
  End end = End::NotStarted;
  int status = 0;      // the exit status, or the signal that ended it
  int error = 0;       // errno of the failed start (NotStarted)
  std::string output;  // standard output and error of a captured run, as written

  bool Succeeded() const { return end == End::Exited && status == 0; }
};

// Asked while a child runs; true ends the wait: the child is asked to end (SIGHUP for the shell,
// SIGTERM for a captured command) and, if it does not within two seconds, killed.
using StopRequested = std::function<bool()>;

class ProcessLauncher {
 public:
  // At most this much of a captured run's output is kept; the rest is read and dropped.
  static constexpr std::size_t kMaxOutput = 64 * 1024;

  virtual ~ProcessLauncher() = default;
  // Feeds `input` to the child's standard input and closes it; a child that stops reading
  // early only ends the feeding. Returns when the child has ended.
  virtual ProcessOutcome RunCaptured(const ProcessRequest& request, std::string_view input,
                                     const StopRequested& stop) = 0;
  // The child shares the terminal: standard input, output and error. Returns when it has ended.
  virtual ProcessOutcome RunInteractive(const ProcessRequest& request, const StopRequested& stop) = 0;
};

// fork and exec.
class LinuxProcessLauncher final : public ProcessLauncher {
 public:
  ProcessOutcome RunCaptured(const ProcessRequest& request, std::string_view input,
                             const StopRequested& stop) override;
  ProcessOutcome RunInteractive(const ProcessRequest& request, const StopRequested& stop) override;
};

// This process's environment, as "NAME=value" entries.
std::vector<std::string> CurrentEnvironment();
// The value of `name` in such entries; none when it is absent.
std::optional<std::string> EnvironmentValue(const std::vector<std::string>& environment, std::string_view name);
// Words separated by blanks (spaces and tabs); no quoting.
std::vector<std::string> SplitAtBlanks(std::string_view text);

}  // namespace moltrane
