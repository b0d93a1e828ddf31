#pragma once
// The DOS shell command (1105): the operator's command interpreter on the terminal, with the
// full screen given up while it runs and drawn anew afterwards. The interpreter is COMSPEC when
// it is set, else SHELL, else sh. While it runs this program ignores SIGINT and SIGQUIT, so a
// Ctrl+C typed in the shell never ends it; SIGTERM and SIGHUP still do (the shell is ended
// first, and the main loop sees the shut-down request when the command returns).
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/process_launcher.h"
#include "platform/shutdown_request.h"
#include "report/problem_text.h"
#include "report/result_code.h"
#include "tui/full_screen.h"
#include "tui/text_screen.h"

namespace moltrane {

inline constexpr const char* kShellGreeting = "Type 'Exit' to return to Moltrane";
inline constexpr const char* kShellNoMemory = "Sorry, not enough memory for a DOS shell";
inline constexpr const char* kShellFailed = "Unable to shell to DOS";

// The command interpreter named by the environment.
std::string ShellProgram(const std::vector<std::string>& environment);

class ShellCommand {
 public:
  ShellCommand(FullScreen& full_screen, Console& console, ProcessLauncher& launcher, TextScreen& screen,
               const ShutdownRequest& shutdown)
      : full_screen_(full_screen), console_(console), launcher_(launcher), screen_(screen), shutdown_(shutdown) {}

  // Runs the shell until the operator leaves it. Problem (with the text for a " Problem " box,
  // which the caller reports) when it could not start; Ok otherwise, whatever its exit status.
  ResultCode Run(ProblemText& problem);

  // The shell's environment, taken at each run.
  std::function<std::vector<std::string>()> environment = CurrentEnvironment;
  // Draws everything again after the shell (the edit window when it is open, else the
  // desktop); the whole screen counts as changed in any case.
  std::function<void()> repaint;

 private:
  FullScreen& full_screen_;
  Console& console_;
  ProcessLauncher& launcher_;
  TextScreen& screen_;
  const ShutdownRequest& shutdown_;
};

}  // namespace moltrane
