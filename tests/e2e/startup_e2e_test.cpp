/*
 * Runs the whole program in a fresh temporary directory for each case and judges it by exit
 * status, printed text and the files left in that directory. Runs that need no keyboard go through
 * RunProgram, which hands back status and output together, while runs that are answered or
 * signalled midway use a TerminalSession. In a session a key or signal goes out after the text
 * showing that the program has reached that point, so the waits and sends must keep their order.
 */
#include <signal.h>

#include <gtest/gtest.h>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::RunProgram;
using testing::TempDir;
using testing::TerminalSession;

TEST(ProgramE2E, HelpAndVersion) {
  TempDir dir;
  auto help = RunProgram(dir.Path().string(), {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.output.find("Usage: moltrane"), std::string::npos);
  auto version = RunProgram(dir.Path().string(), {"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_NE(version.output.find("Moltrane 4.01"), std::string::npos);
}

TEST(ProgramE2E, CheckOfAMissingConfigurationExitsTwo) {
  TempDir dir;
  auto run = RunProgram(dir.Path().string(), {"NOSUCH.INI", "-CHECK", "-DEBUG"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.output.find("ERROR! Error opening NOSUCH.INI."), std::string::npos);
  EXPECT_NE(run.output.find("Exited Moltrane normally: "), std::string::npos);
  const std::string trace = dir.Read("DEBUG.TXT");
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // the trace opens with the 53 equals signs and the banner.
  EXPECT_EQ(trace.rfind(std::string(53, '=') + "\r\nMoltrane 4.01   Build: 050312 (DPMI) ", 0), 0u);
  EXPECT_NE(trace.find("Using configuration check switch (-CHECK)"), std::string::npos);
  EXPECT_NE(trace.find("Problem, loading: NOSUCH.INI"), std::string::npos);
  EXPECT_NE(trace.find("Exited Moltrane normally: "), std::string::npos);
}

TEST(ProgramE2E, ClosingPauseWaitsForAKey) {
  TempDir dir;
  TerminalSession session(dir.Path().string(), {"NOSUCH.INI"});
  ASSERT_TRUE(session.WaitForOutput("<Press a key>"));
  // The exit line must still be absent here, which shows that the program is held at the pause and
  // has not already shut down.
  EXPECT_EQ(session.Output().find("Exited Moltrane normally"), std::string::npos);
  session.SendKeys("Space");
  // The desktop follows the report; Alt+X leaves it (asking first when Verbose is set).
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  session.SendKeys("M-x");
  if (session.WaitForScreen("Exit Moltrane?", 3000)) session.SendKeys("Enter");
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_NE(session.Output().find("Exited Moltrane normally: "), std::string::npos);
}

TEST(ProgramE2E, TerminateDuringThePauseShutsDownInOrder) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    // The example is copied under a new name because shutdown saves the position into the
    // configuration file it was started with.
    dir.Write("MILL.INI", TempDir().Read(testing::SourcePath("examples/MILL3IN.INI")));
    TerminalSession session(dir.Path().string(), {"MILL.INI"});
    ASSERT_TRUE(session.WaitForOutput("<Press a key>"));
    session.Signal(sig);
    // Status 0 and the two lines below rule out the signals' default action, which would end the
    // process before it saved anything.
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_NE(session.Output().find("Saving machine position to MILL.INI"), std::string::npos);
    EXPECT_NE(session.Output().find("Exited Moltrane normally: "), std::string::npos);
  }
}

}  // namespace
}  // namespace moltrane
