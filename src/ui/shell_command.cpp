/*
 * Hands the terminal to a command interpreter and takes it back. The full screen is left before
 * the launch and resumed after it, whether or not the shell started, and only then is the outcome
 * turned into a result.
 */
#include "ui/shell_command.h"

#include <cerrno>
#include <csignal>

#include "platform/ignored_signals.h"

namespace moltrane {

std::string ShellProgram(const std::vector<std::string>& environment) {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const std::optional<std::string> value = EnvironmentValue(environment, name);
    if (value && !value->empty()) return *value;
  }
  return "sh";
}

ResultCode ShellCommand::Run(ProblemText& problem) {
  std::vector<std::string> env = environment ? environment() : CurrentEnvironment();
  // Braced initialisers are evaluated left to right, so ShellProgram reads env before the move
  // gives it away. Swapping the two would break the lookup.
  const ProcessRequest request{{ShellProgram(env)}, std::move(env)};
  full_screen_.Leave();
  console_.Write(kShellGreeting);
  console_.EndLine();
  ProcessOutcome outcome;
  {
    const IgnoredSignals keep_running({SIGINT, SIGQUIT});
    outcome = launcher_.RunInteractive(request, [this] { return shutdown_.Requested(); });
  }
  full_screen_.Resume();
  screen_.DamageAll();
  if (repaint) repaint();
  if (outcome.end != ProcessOutcome::End::NotStarted) return ResultCode::Ok;
  const bool no_memory = outcome.error == ENOMEM || outcome.error == EAGAIN;
  problem.Set(no_memory ? kShellNoMemory : kShellFailed);
  return ResultCode::Problem;
}

}  // namespace moltrane
