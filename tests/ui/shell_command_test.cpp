// The DOS shell command: which interpreter runs, the screen given up and drawn anew around it,
// the signals ignored only while it runs, the failures the operator is told of; and one shell
// script run through the real launcher.
#include "ui/shell_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

#include "platform/ignored_signals.h"
#include "platform/recording_launcher.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

// Records the calls in order.
struct RecordingFullScreen final : FullScreen {
  void Leave() override { calls.push_back("leave"); }
  void Resume() override { calls.push_back("resume"); }
  std::vector<std::string> calls;
};

// The screen double and the repaint hook write to one list, so the order of leaving, resuming and
// repainting can be compared as a whole.
struct ShellFixture : ::testing::Test {
  RecordingFullScreen full_screen;
  MemoryConsole console;
  RecordingLauncher launcher;
  TextScreen screen;
  ShutdownRequest shutdown;
  ShellCommand shell{full_screen, console, launcher, screen, shutdown};
  ProblemText problem;
  ShellFixture() {
    // A fixed environment keeps the choice of interpreter independent of whoever runs the tests.
    // It has no COMSPEC, so SHELL decides.
    shell.environment = [] { return std::vector<std::string>{"HOME=/home/op", "SHELL=/bin/bash"}; };
    shell.repaint = [this] { full_screen.calls.push_back("repaint"); };
  }
};

TEST(ShellProgram, ComspecThenShellThenSh) {
  struct Case {
    std::vector<std::string> environment;
    std::string program;
  };
  // A variable that is set but empty counts as missing: "COMSPEC=" falls through to SHELL, and
  // "SHELL=" falls through to plain sh.
  const Case cases[] = {
      {{"COMSPEC=/usr/bin/fish", "SHELL=/bin/bash"}, "/usr/bin/fish"},
      {{"COMSPEC=", "SHELL=/bin/zsh"}, "/bin/zsh"},
      {{"SHELL=/bin/bash"}, "/bin/bash"},
      {{"SHELL="}, "sh"},
      {{"HOME=/home/op"}, "sh"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellProgram(c.environment), c.program) << c.environment[0];
}

TEST_F(ShellFixture, LeavesTheScreenGreetsRunsTheShellAndDrawsEverythingAgain) {
  // Holds what was true while the shell ran. Run undoes the ignored signals and resumes the screen
  // before it returns, so these have to be copied from inside the launch.
  struct During {
    std::vector<std::string> calls;
    std::vector<std::string> console_lines;
    bool int_ignored = false, quit_ignored = false, term_ignored = false, hup_ignored = false;
  } during;
  // The recording launcher calls this in place of running a process.
  launcher.during = [&] {
    during.calls = full_screen.calls;
    for (const MemoryConsole::Line& line : console.Lines()) during.console_lines.push_back(line.text);
    during.int_ignored = SignalIgnored(SIGINT);
    during.quit_ignored = SignalIgnored(SIGQUIT);
    during.term_ignored = SignalIgnored(SIGTERM);
    during.hup_ignored = SignalIgnored(SIGHUP);
  };
  // A shell that ran and exited with status 1 is still a success for Run; only a failure to start
  // is reported as a problem.
  launcher.outcome = {ProcessOutcome::End::Exited, 1, 0, {}};  // the operator's last command failed
  screen.Write(1, 1, "desktop", 0x1F);
  // With the damage cleared here, any damage found after Run was caused by Run itself.
  screen.ClearDamage();
  // A test run in the background may start with them ignored already.
  const bool int_before = SignalIgnored(SIGINT), quit_before = SignalIgnored(SIGQUIT);
  const bool term_before = SignalIgnored(SIGTERM), hup_before = SignalIgnored(SIGHUP);

  EXPECT_EQ(shell.Run(problem), ResultCode::Ok);
  // Stops the test here if nothing was launched, since the first run is indexed next.
  ASSERT_EQ(launcher.Runs().size(), 1u);
  const RecordingLauncher::Run& run = launcher.Runs()[0];
  EXPECT_TRUE(run.interactive);
  // The interpreter's path is the whole argument list: no command or option is passed to it.
  EXPECT_EQ(run.request.arguments, std::vector<std::string>{"/bin/bash"});
  EXPECT_EQ(run.request.environment, (std::vector<std::string>{"HOME=/home/op", "SHELL=/bin/bash"}));
  EXPECT_EQ(during.calls, std::vector<std::string>{"leave"});
  EXPECT_EQ(during.console_lines, std::vector<std::string>{"Type 'Exit' to return to Moltrane"});
  EXPECT_TRUE(during.int_ignored);
  EXPECT_TRUE(during.quit_ignored);
  EXPECT_EQ(during.term_ignored, term_before);  // still the shut-down signals
  EXPECT_EQ(during.hup_ignored, hup_before);
  EXPECT_EQ(SignalIgnored(SIGINT), int_before);
  EXPECT_EQ(SignalIgnored(SIGQUIT), quit_before);
  EXPECT_EQ(full_screen.calls, (std::vector<std::string>{"leave", "resume", "repaint"}));
  // Two opposite corners stand for the whole screen. The shell has written over the terminal, so
  // cells that did not change in memory must be drawn again too.
  EXPECT_TRUE(screen.Damaged(1, 1));
  EXPECT_TRUE(screen.Damaged(kScreenColumns, kScreenRows));
  EXPECT_TRUE(problem.Empty());
}

TEST_F(ShellFixture, AShutDownRequestEndsTheWaitForTheShell) {
  shell.Run(problem);
  // Calling an empty function would throw, so its presence is checked first.
  ASSERT_TRUE(launcher.last_stop);
  EXPECT_FALSE(launcher.last_stop());
  shutdown.Raise();
  // The same function now answers differently, so it reads the request at each call and not a
  // value taken when the shell was launched.
  EXPECT_TRUE(launcher.last_stop());
}

TEST_F(ShellFixture, AShellThatCannotStartIsAProblemAfterTheScreenIsBack) {
  struct Case {
    int error;
    const char* text;
  };
  // The first two errors mean that memory or processes ran short and share one message; the others
  // get the general one.
  const Case cases[] = {
      {ENOMEM, "Sorry, not enough memory for a DOS shell"},
      {EAGAIN, "Sorry, not enough memory for a DOS shell"},
      {ENOENT, "Unable to shell to DOS"},
      {EACCES, "Unable to shell to DOS"},
  };
  for (const Case& c : cases) {
    // The fixture serves all four cases, so the calls of the case before have to be dropped.
    full_screen.calls.clear();
    // For a process that was not started, the third field carries the errno that selects the
    // message.
    launcher.outcome = {ProcessOutcome::End::NotStarted, 0, c.error, {}};
    EXPECT_EQ(shell.Run(problem), ResultCode::Problem) << c.error;
    EXPECT_EQ(problem.Text(), c.text);
    EXPECT_EQ(full_screen.calls, (std::vector<std::string>{"leave", "resume", "repaint"}));
  }
}

TEST_F(ShellFixture, ARealShellScriptRunsWithTheTerminalAndSignalsItExpects) {
  testing::TempDir dir;
  // Writes the mask of ignored signals it started with and a variable of its environment.
  dir.Write("shell.sh", "#!/bin/sh\ngrep SigIgn /proc/$$/status > \"$OUT\"\necho \"$MARK\" >> \"$OUT\"\nexit 0\n");
  // Without the execute permission the system would refuse to start the script.
  chmod(dir.File("shell.sh").c_str(), 0755);
  LinuxProcessLauncher real;
  // Shares the fixture's screen and console doubles but starts real processes.
  ShellCommand command{full_screen, console, real, screen, shutdown};
  const std::string out = dir.File("out.txt");
  // COMSPEC makes the script the interpreter, OUT and MARK are what it reads, and PATH lets it
  // find grep.
  command.environment = [&] {
    return std::vector<std::string>{"COMSPEC=" + dir.File("shell.sh"), "OUT=" + out, "MARK=in-the-shell",
                                    "PATH=/usr/bin:/bin"};
  };
  EXPECT_EQ(command.Run(problem), ResultCode::Ok) << problem.Text();
  const std::string written = dir.Read("out.txt");
  ASSERT_NE(written.find("in-the-shell"), std::string::npos) << written;
  // The line reads "SigIgn:", a tab and a hexadecimal mask. The conversion skips the tab and stops
  // at the line end, so the text after it does no harm.
  const unsigned long long ignored = std::stoull(written.substr(written.find(':') + 1), nullptr, 16);
  // Signal n is bit n - 1 of the mask: SIGINT is 2, so bit 1. Ignored signals stay ignored across
  // exec, so they must be reset in the child or Ctrl-C would do nothing in the shell.
  EXPECT_EQ(ignored & (1ULL << (SIGINT - 1)), 0u);
  EXPECT_EQ(ignored & (1ULL << (SIGQUIT - 1)), 0u);

  // The same failure as with the recording launcher, this time from the errno of a real attempt to
  // start a missing file.
  command.environment = [&] { return std::vector<std::string>{"COMSPEC=" + dir.File("no-such-shell")}; };
  EXPECT_EQ(command.Run(problem), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Unable to shell to DOS");
}

}  // namespace
}  // namespace moltrane
