// The desktop in a real terminal on the example mill: the status column, the port monitor, the
// menus, a help browse window, the shell and back, and the two ways out (Alt+X, kill -TERM),
// each leaving the terminal as it was.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::SourcePath;
using testing::TempDir;
using testing::TerminalSession;

TEST(DesktopE2E, TheOperatorWalksTheDesktopAndLeavesIt) {
  TempDir dir;
  dir.Write("MILL.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  TerminalSession session(dir.Path().string(), {"MILL.INI", "-QUICK"}, 100, 30);
  ASSERT_TRUE(session.WaitForScreen("STOPPED"));
  ASSERT_TRUE(session.WaitForScreen("Cycle count: 00000"));
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  session.SendKeys("F2");
  EXPECT_TRUE(session.WaitForScreen("Port: LPT1 (0378h)"));
  session.SendKeys("M-f");
  EXPECT_TRUE(session.WaitForScreen("Run From File..."));
  session.SendEscape();
  session.SendKeys("M-h");
  ASSERT_TRUE(session.WaitForScreen("G-Codes..."));
  session.SendKeys("g");
  EXPECT_TRUE(session.WaitForScreen("Browsing GREF.QHF Reference"));
  session.SendEscape();
  session.SendKeys("M-f");
  ASSERT_TRUE(session.WaitForScreen("DOS shell"));
  session.SendKeys("d");
  // The shell shares the program's standard output, which this harness keeps in a file.
  ASSERT_TRUE(session.WaitForOutput("Type 'Exit' to return to Moltrane"));
  session.SendKeys("exit");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  session.SendKeys("M-x");
  ASSERT_TRUE(session.WaitForScreen("Exit Moltrane?"));
  session.SendKeys("Enter");
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_NE(session.Output().find("Exited Moltrane normally: "), std::string::npos);
  EXPECT_EQ(dir.Read(".stty-after"), dir.Read(".stty-before"));
}

TEST(DesktopE2E, TerminateOnTheDesktopShutsDownInOrder) {
  TempDir dir;
  dir.Write("MILL.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  TerminalSession session(dir.Path().string(), {"MILL.INI", "-QUICK"}, 100, 30);
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_NE(session.Output().find("Saving machine position to MILL.INI"), std::string::npos);
  EXPECT_NE(session.Output().find("Exited Moltrane normally: "), std::string::npos);
  EXPECT_EQ(dir.Read(".stty-after"), dir.Read(".stty-before"));
}

// A dialog open at the signal closes as on Esc, even one the operator may not leave with Esc;
// the shut-down goes on in order. Then the same when the terminal goes away under a dialog.
TEST(DesktopE2E, ASignalUnderADialogStillShutsDown) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    TempDir dir;
    dir.Write("MILL.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
    TerminalSession session(dir.Path().string(), {"MILL.INI", "-QUICK"}, 100, 30);
    ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
    session.SendKeys("C-r");
    ASSERT_TRUE(session.WaitForScreen("Open a file"));
    session.Signal(signal_number);
    EXPECT_EQ(session.WaitForExit(), 0) << signal_number;
    EXPECT_NE(session.Output().find("Exited Moltrane normally: "), std::string::npos) << signal_number;
  }
}

}  // namespace
}  // namespace moltrane
