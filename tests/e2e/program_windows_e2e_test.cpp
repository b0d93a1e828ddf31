// A part program on the desktop in a real terminal: preloaded into the edit window and made in
// piecework until the operator cancels, and run from disk in the run window.
#include <gtest/gtest.h>


#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::SourcePath;
using testing::TempDir;
using testing::TerminalSession;

void WriteMill(const TempDir& dir) {
  dir.Write("COPY.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  dir.Write("DEMO.CNC", "G90 G20\nG0 X0.05\nG1 Y0.05 F30\nG0 X0 Y0\nM30\n");
}

void ExitDesktop(TerminalSession& session) {
  session.SendKeys("M-x");
  if (session.WaitForScreen("Exit Moltrane?", 2000)) session.SendKeys("Enter");
}

TEST(ProgramWindowsE2E, ThePreloadedProgramIsMadeInPieceworkUntilCancelled) {
  TempDir dir;
  WriteMill(dir);
  TerminalSession session(dir.Path().string(), {"COPY.INI", "-QUICK", "-RUN", "DEMO.CNC"}, 100, 30);
  ASSERT_TRUE(session.WaitForScreen("Piecework production"));
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Completed"));
  EXPECT_NE(session.Screen().find("DEMO.CNC"), std::string::npos);
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Continue?"));
  session.SendEscape();
  // The window closed: nothing was changed, so nothing is asked.
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  EXPECT_TRUE(session.WaitForScreen("Cycle count: 00001"));
  ExitDesktop(session);
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string log = dir.Read("joblog.txt");
  EXPECT_NE(log.find("DEMO.CNC:"), std::string::npos) << log;
  EXPECT_EQ(log.find("DEMO.CNC: "), std::string::npos) << log;
  EXPECT_EQ(dir.Read(".stty-after"), dir.Read(".stty-before"));
}

TEST(ProgramWindowsE2E, AProgramRunFromDiskRunsInItsWindow) {
  TempDir dir;
  WriteMill(dir);
  TerminalSession session(dir.Path().string(), {"COPY.INI", "-QUICK"}, 100, 30);
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  session.SendKeys("M-f");
  ASSERT_TRUE(session.WaitForScreen("Run From File..."));
  session.SendKeys("r");
  ASSERT_TRUE(session.WaitForScreen("Open a file"));
  // The name field holds the pattern "*.CNC" first.
  for (int n = 0; n < 5; ++n) session.SendKeys("BSpace");
  session.SendKeys(testing::ShellQuote(dir.File("DEMO.CNC")));
  session.SendKeys("Enter");
  // The file's label stands in the run window's top border.
  ASSERT_TRUE(session.WaitForScreen("DEMO.CNC "));
  EXPECT_TRUE(session.WaitForScreen("File: "));
  EXPECT_TRUE(session.WaitForScreen("G0 X0.05"));
  EXPECT_TRUE(session.WaitForScreen("Current Line#"));
  session.SendKeys("F6");
  ASSERT_TRUE(session.WaitForScreen("M30: Program Stop"));
  session.SendKeys("M-o");
  ASSERT_TRUE(session.WaitForScreen("Cycle Complete:"));
  EXPECT_TRUE(session.WaitForScreen("problems found."));
  session.SendKeys("M-o");
  EXPECT_TRUE(session.WaitForScreen("Command: Cycle Complete"));
  EXPECT_TRUE(session.WaitForScreen("Cycle count: 00001"));
  ExitDesktop(session);
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string log = dir.Read("joblog.txt");
  EXPECT_NE(log.find("DEMO.CNC: "), std::string::npos) << log;
  EXPECT_NE(session.Output().find("Saving machine position to "), std::string::npos);
  EXPECT_EQ(dir.Read(".stty-after"), dir.Read(".stty-before"));
}

}  // namespace
}  // namespace moltrane
