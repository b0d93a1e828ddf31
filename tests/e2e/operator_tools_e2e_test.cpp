// Jog mode, MDI and the calculator in a real terminal on the example mill.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::SourcePath;
using testing::TempDir;
using testing::TerminalSession;

struct Mill {
  Mill() { dir.Write("MILL.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI"))); }
  TempDir dir;
};

// The question about leaving does not have to appear: after about two seconds without it the
// helper goes straight on to wait for the exit. A program that never ends gives -1 and fails the
// check.
void Leave(TerminalSession& session) {
  session.SendKeys("M-x");
  if (session.WaitForScreen("Exit Moltrane?", 2000)) session.SendKeys("Enter");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(OperatorToolsE2E, HeldRightKeysJogXAndEscLeavesJogMode) {
  Mill mill;
  TerminalSession session(mill.dir.Path().string(), {"MILL.INI", "-QUICK"}, 100, 30);
  ASSERT_TRUE(session.WaitForScreen("X:  0.000000in"));
  session.SendKeys("F8");
  ASSERT_TRUE(session.WaitForScreen("Jog Mode - Keyboard only"));
  // A terminal of tmux is no console of this PC: its own key repeat tells a key held.
  EXPECT_TRUE(session.WaitForScreen("Held keys: terminal key repeat"));
  // Twenty-five presses about 30 ms apart stand in for a held key's repeat, roughly 750 ms in all
  // plus the time tmux takes for each one.
  for (int n = 0; n < 25; ++n) {
    session.SendKeys("Right");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  // With no more presses coming, this pause lets the held key count as released before Esc is
  // sent.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  session.SendEscape();
  ASSERT_TRUE(session.WaitForScreen("F8 Jog"));
  // The "F8 Jog" text can be on the screen before the jog window has gone, so its title is polled
  // for up to 50 times 100 ms before the check below.
  for (int n = 0; n < 50 && session.Screen().find("Jog Mode - Keyboard only") != std::string::npos; ++n)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(session.Screen().find("Jog Mode - Keyboard only"), std::string::npos);
  // The distance depends on timing, so the test asks only that X no longer shows its starting
  // value.
  EXPECT_EQ(session.Screen().find("X:  0.000000in"), std::string::npos) << session.Screen();
  Leave(session);
}

TEST(OperatorToolsE2E, AnMdiBlockMovesTheMachine) {
  Mill mill;
  TerminalSession session(mill.dir.Path().string(), {"MILL.INI", "-QUICK"}, 100, 30);
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  session.SendKeys("F9");
  ASSERT_TRUE(session.WaitForScreen("Enter single block of code"));
  // SendKeys pastes its text into a shell command. Without the quotes G0 and X1 would reach tmux
  // as two arguments and the space between them would be lost.
  session.SendKeys(testing::ShellQuote("G0 X1"));
  session.SendKeys("Enter");
  EXPECT_TRUE(session.WaitForScreen("X:  1.000000in"));
  session.SendEscape();
  ASSERT_TRUE(session.WaitForScreen("F9 MDI"));
  Leave(session);
  // MDI.CNC is read only after Leave has seen the program exit.
  EXPECT_NE(mill.dir.Read("MDI.CNC").find("G0 X1"), std::string::npos);
}

TEST(OperatorToolsE2E, TheCalculatorAddsAndKeepsItsTape) {
  Mill mill;
  TerminalSession session(mill.dir.Path().string(), {"MILL.INI", "-QUICK"}, 100, 30);
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  session.SendKeys("M-t");
  ASSERT_TRUE(session.WaitForScreen("Calculator"));
  session.SendKeys("c");
  // The plain word already matched the open menu; the border character after it tells the window's
  // title from the menu entry.
  ASSERT_TRUE(session.WaitForScreen("Calculator ═"));
  for (const char* key : {"2", "+", "3", "="}) session.SendKeys(key);
  EXPECT_TRUE(session.WaitForScreen("5 ="));
  EXPECT_NE(session.Screen().find("2 +"), std::string::npos);
  // No plus is typed after the 3: the "=" key enters the pending 3 on the tape as "3 +" and then
  // prints the total, "5 =".
  EXPECT_NE(session.Screen().find("3 +"), std::string::npos);
  session.SendEscape();
  for (int n = 0; n < 50 && session.Screen().find("Calculator ═") != std::string::npos; ++n)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(session.Screen().find("Calculator ═"), std::string::npos);
  Leave(session);
}

}  // namespace
}  // namespace moltrane
