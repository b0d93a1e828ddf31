// The real process launcher on small shell scripts: the input fed and the output captured, the
// environment and arguments the child gets, the signal dispositions it starts with, exit
// statuses, programs that cannot start, and children asked to end by a stop request.
#include "platform/process_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

#include "platform/ignored_signals.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::TempDir;

// A script in a fresh folder, made executable.
std::string WriteScript(const TempDir& dir, const std::string& name, const std::string& body) {
  // The interpreter line is put in front here, so a body holds only shell commands and the file
  // can be started directly as a program.
  dir.Write(name, "#!/bin/sh\n" + body);
  const std::string path = dir.File(name);
  // Without the execute bit a start fails with EACCES, which is what the plain.txt case in
  // ProgramsThatCannotStart relies on.
  chmod(path.c_str(), 0755);
  return path;
}

// For runs whose child has to end by itself.
const StopRequested kNeverStop = [] { return false; };

TEST(ProcessLauncher, FeedsTheInputAndCapturesOutputArgumentsAndEnvironment) {
  TempDir dir;
  // printf repeats its format for each argument, so two arguments give "args:-P|args:office|". od
  // -c spells out each input byte, and tr squeezes its blanks and newline into single spaces, so
  // the control characters can be searched for as plain text.
  const std::string script = WriteScript(dir, "echoes.sh",
                                         "printf 'args:%s|' \"$@\"\n"
                                         "printf 'env:%s|' \"$LISTING_NAME\"\n"
                                         "od -An -c | tr -s ' \\n' ' '\n"
                                         "echo to-stderr >&2\n"
                                         "exit 3\n");
  LinuxProcessLauncher launcher;
  // The first word is the program itself, so "$@" holds only the two after it. PATH lets the
  // script find od and tr.
  const ProcessRequest request{{script, "-P", "office"}, {"LISTING_NAME=PART.CNC", "PATH=/usr/bin:/bin"}};
  const ProcessOutcome outcome = launcher.RunCaptured(request, "G0\r\n\f", kNeverStop);
  EXPECT_EQ(outcome.end, ProcessOutcome::End::Exited);
  EXPECT_EQ(outcome.status, 3);
  // A normal exit is not enough to succeed: the status of 3 makes this false although the end is
  // Exited.
  EXPECT_FALSE(outcome.Succeeded());
  EXPECT_NE(outcome.output.find("args:-P|args:office|"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("env:PART.CNC|"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find(" G 0 \\r \\n \\f "), std::string::npos) << outcome.output;
  // Standard error lands in the same captured text as standard output.
  EXPECT_NE(outcome.output.find("to-stderr"), std::string::npos) << outcome.output;
}

TEST(ProcessLauncher, TheProgramIsFoundAlongTheChildsPath) {
  TempDir dir;
  WriteScript(dir, "printer", "cat >/dev/null\necho found\n");
  LinuxProcessLauncher launcher;
  // The search has to go on past /nowhere, which lacks the program, to the temporary folder. The
  // last two folders are there for the script's own cat.
  const ProcessOutcome outcome =
      launcher.RunCaptured({{"printer"}, {"PATH=/nowhere:" + dir.Path().string() + ":/usr/bin:/bin"}}, "x", kNeverStop);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_EQ(outcome.output, "found\n");
}

TEST(ProcessLauncher, ProgramsThatCannotStart) {
  TempDir dir;
  dir.Write("plain.txt", "not a program");
  struct Case {
    const char* name;
    ProcessRequest request;
    int error;
  };
  // A bare name is looked up along PATH, while a name with a slash is taken as a path. plain.txt
  // is written without WriteScript, so it exists but may not be executed. An empty argument list
  // names no program and is reported as ENOENT too.
  const Case cases[] = {
      {"no such program", {{"moltrane-no-such-printer"}, {"PATH=" + dir.Path().string()}}, ENOENT},
      {"no such path", {{dir.File("missing")}, {}}, ENOENT},
      {"not executable", {{dir.File("plain.txt")}, {}}, EACCES},
      {"no arguments", {{}, {}}, ENOENT},
  };
  LinuxProcessLauncher launcher;
  for (const Case& c : cases) {
    // Both ways of running must report a failed start alike, as NotStarted with the errno value,
    // not as an exit status of some child.
    for (bool interactive : {false, true}) {
      const ProcessOutcome outcome = interactive ? launcher.RunInteractive(c.request, kNeverStop)
                                                 : launcher.RunCaptured(c.request, "x", kNeverStop);
      EXPECT_EQ(outcome.end, ProcessOutcome::End::NotStarted) << c.name;
      EXPECT_EQ(outcome.error, c.error) << c.name;
    }
  }
}

TEST(ProcessLauncher, AChildThatStopsReadingOrWritesMuchFirstEndsTheRunCleanly) {
  TempDir dir;
  // Far more than a pipe holds, both ways: neither side may wait for the other.
  const std::string input(1 << 20, 'x');
  // The child writes 300000 bytes before it reads any input. A launcher that fed all of the
  // 1048576 input bytes before reading would block on a full pipe while the child blocked on its
  // own.
  const std::string chatty = WriteScript(dir, "chatty.sh", "head -c 300000 /dev/zero\ncat >/dev/null\n");
  const std::string deaf = WriteScript(dir, "deaf.sh", "exit 0\n");
  LinuxProcessLauncher launcher;
  {
    // With SIGPIPE ignored, writing to a pipe whose reader has exited fails with EPIPE; the
    // default action would end the whole test program. The guard lasts only for this run.
    const IgnoredSignals quiet({SIGPIPE});  // as the print channel writes
    const ProcessOutcome early = launcher.RunCaptured({{deaf}, {}}, input, kNeverStop);
    EXPECT_TRUE(early.Succeeded());
  }
  const ProcessOutcome outcome = launcher.RunCaptured({{chatty}, {}}, input, kNeverStop);
  EXPECT_TRUE(outcome.Succeeded());
  // Output past the limit is dropped, yet the child still runs to its successful end. This holds
  // only while kMaxOutput is at most the 300000 bytes the script writes.
  EXPECT_EQ(outcome.output.size(), ProcessLauncher::kMaxOutput);
}

TEST(ProcessLauncher, TheChildStartsWithTheSignalsThisProgramIgnoresSetBack) {
  TempDir dir;
  // SigIgn is the mask of ignored signals: bit n-1 for signal n.
  const std::string script = WriteScript(dir, "signals.sh", "grep SigIgn /proc/self/status\n");
  LinuxProcessLauncher launcher;
  // Ignored signals stay ignored across fork and exec, so without a reset in the child they would
  // reach the shell and then grep, whose own status is printed. The guard must be alive while the
  // child is started.
  const IgnoredSignals waiting({SIGINT, SIGQUIT, SIGPIPE});
  const ProcessOutcome outcome = launcher.RunCaptured({{script}, {}}, "", kNeverStop);
  ASSERT_TRUE(outcome.Succeeded()) << outcome.output;
  const std::size_t colon = outcome.output.find(':');
  ASSERT_NE(colon, std::string::npos) << outcome.output;
  // The text after the colon begins with a tab, which stoull skips before it reads the hexadecimal
  // mask.
  const unsigned long long ignored = std::stoull(outcome.output.substr(colon + 1), nullptr, 16);
  // SIGINT is 2, so its bit is 0x2; SIGPIPE is 13, so its bit is 0x1000. Other bits go unchecked,
  // since the test's own parent may have had further signals ignored.
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE}) EXPECT_EQ(ignored & (1ULL << (sig - 1)), 0u) << "signal " << sig;
}

TEST(ProcessLauncher, InteractiveRunsShareTheTerminalAndGiveTheExitStatus) {
  TempDir dir;
  // The script leaves its proof in a file, as the output of an interactive run is not looked at
  // here. The file's content shows that both the argument and the environment arrived.
  const std::string script = WriteScript(dir, "leaves.sh", "echo \"$MARK\" > \"$1\"\nexit 4\n");
  LinuxProcessLauncher launcher;
  const ProcessOutcome outcome =
      launcher.RunInteractive({{script, dir.File("out.txt")}, {"MARK=shell-ran"}}, kNeverStop);
  EXPECT_EQ(outcome.end, ProcessOutcome::End::Exited);
  EXPECT_EQ(outcome.status, 4);
  EXPECT_EQ(dir.Read("out.txt"), "shell-ran\n");
}

TEST(ProcessLauncher, AStopRequestEndsTheChild) {
  TempDir dir;
  // exec replaces the shell with sleep, so the signal reaches the sleeping process itself and no
  // grandchild is left behind.
  const std::string sleeper = WriteScript(dir, "sleeper.sh", "exec sleep 60\n");
  LinuxProcessLauncher launcher;
  const StopRequested stop_now = [] { return true; };
  const ProcessOutcome shell = launcher.RunInteractive({{sleeper}, {}}, stop_now);
  EXPECT_EQ(shell.end, ProcessOutcome::End::Signalled);
  // After a Signalled end the status holds the signal number, not an exit status: SIGHUP for an
  // interactive run, SIGTERM for a captured one.
  EXPECT_EQ(shell.status, SIGHUP);
  const ProcessOutcome printer = launcher.RunCaptured({{sleeper}, {}}, "x", stop_now);
  EXPECT_EQ(printer.end, ProcessOutcome::End::Signalled);
  EXPECT_EQ(printer.status, SIGTERM);
}

TEST(ProcessEnvironment, ValuesAndWords) {
  const std::vector<std::string> env{"PATH=/bin", "SHELL=", "SHELLX=/bin/zsh", "COMSPEC=/bin/sh -x"};
  EXPECT_EQ(EnvironmentValue(env, "PATH"), "/bin");
  // An empty value counts as set, unlike HOME below, which gives nullopt. SHELLX must not be taken
  // for SHELL.
  EXPECT_EQ(EnvironmentValue(env, "SHELL"), "");
  EXPECT_EQ(EnvironmentValue(env, "COMSPEC"), "/bin/sh -x");
  EXPECT_EQ(EnvironmentValue(env, "PAT"), std::nullopt);
  EXPECT_EQ(EnvironmentValue(env, "HOME"), std::nullopt);

  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  // Quotes have no special meaning, so "two words" in quotes splits into two words that keep their
  // quote marks. Runs of spaces and tabs separate once, and blank text gives no words.
  const Case cases[] = {
      {"lpr", {"lpr"}},
      {"  lpr  -P\toffice ", {"lpr", "-P", "office"}},
      {"lpr \"two words\"", {"lpr", "\"two", "words\""}},
      {"", {}},
      {" \t ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitAtBlanks(c.text), c.words) << c.text;
}

TEST(IgnoredSignals, PutsTheDispositionsBack) {
  // Signals no runner ignores, so the test starts from the default.
  EXPECT_FALSE(SignalIgnored(SIGUSR1));
  {
    const IgnoredSignals outer({SIGUSR1});
    EXPECT_TRUE(SignalIgnored(SIGUSR1));
    {
      // SIGUSR1 is already ignored here, so the inner guard must put back "ignored" and not the
      // default, or the outer guard would lose its effect early.
      const IgnoredSignals inner({SIGUSR1, SIGUSR2});
      EXPECT_TRUE(SignalIgnored(SIGUSR2));
    }
    EXPECT_TRUE(SignalIgnored(SIGUSR1));
    EXPECT_FALSE(SignalIgnored(SIGUSR2));
  }
  EXPECT_FALSE(SignalIgnored(SIGUSR1));
}

}  // namespace
}  // namespace moltrane
