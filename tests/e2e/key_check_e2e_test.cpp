// -KEYS in a real terminal: the small-terminal message, the key screen once the terminal is
// large enough, keys and a click named as tmux sends them, and the terminal left as it was.
#include <csignal>
#include <regex>

#include <gtest/gtest.h>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::SourcePath;
using testing::TempDir;
using testing::TerminalSession;

// The terminal's settings without its size, which the test changes.
std::string SettingsWithoutSize(const std::string& stty) {
  return std::regex_replace(stty, std::regex("rows [0-9]+; columns [0-9]+;"), "");
}

TEST(KeyCheckE2E, SmallTerminalThenKeysMouseAndAClearWayOut) {
  TempDir dir;
  dir.Write("COPY.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  TerminalSession session(dir.Path().string(), {"COPY.INI", "-KEYS", "-DEBUG"}, 80, 24);

  ASSERT_TRUE(session.WaitForScreen("Moltrane needs a terminal of at least 80 x 25.")) << session.Screen();
  EXPECT_NE(session.Screen().find("This one is 80 x 24. Enlarge it to go on."), std::string::npos);
  EXPECT_EQ(session.Screen().find("Key:"), std::string::npos);
  // Keys are read behind the message.
  session.SendKeys("F3");

  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForScreen("Moltrane key check")) << session.Screen();
  EXPECT_NE(session.Screen().find("Key: F3  code: 3D00"), std::string::npos) << session.Screen();
  EXPECT_EQ(session.Screen().find("Enlarge it"), std::string::npos);

  const struct {
    const char* key;
    const char* shown;
  } cases[] = {
      {"F2", "Key: F2  code: 3C00"},         {"M-F2", "Key: Alt+F2  code: 6900"},
      {"C-F2", "Key: Ctrl+F2  code: 5F00"},  {"S-F2", "Key: Shift+F2  code: 5500"},
      {"C-n", "Key: Ctrl+N  code: 310E"},    {"Escape", "Key: Esc  code: 011B"},
      {"C-s", "Key: Ctrl+S  code: 1F13"},    {"C-c", "Key: Ctrl+C  code: 2E03"},
      {"C-z", "Key: Ctrl+Z  code: 2C1A"},    {"C-q", "Key: Ctrl+Q  code: 1011"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    session.SendKeys(c.key);
    EXPECT_TRUE(session.WaitForScreen(c.shown, 5000)) << session.Screen();
  }
  session.SendBytes("\x1b[<0;12;7M");
  EXPECT_TRUE(session.WaitForScreen("Mouse: Left at column 12, row 7", 5000)) << session.Screen();
  session.SendBytes("\x1b[<2;40;20M\x1b[<2;40;20m");
  EXPECT_TRUE(session.WaitForScreen("Released: Right at column 40, row 20", 5000)) << session.Screen();
  EXPECT_NE(session.Screen().find("Mouse: Right at column 40, row 20"), std::string::npos);

  session.SendKeys("M-x");
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_NE(session.Output().find("Exited Moltrane normally: "), std::string::npos) << session.Output();
  EXPECT_NE(dir.Read("DEBUG.TXT").find("Using key check switch (-KEYS)"), std::string::npos);
  const std::string before = dir.Read(".stty-before");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(SettingsWithoutSize(dir.Read(".stty-after")), SettingsWithoutSize(before));
  // The normal screen is back: the exit line's shell prompt area shows no key screen.
  EXPECT_EQ(session.Screen().find("Moltrane key check"), std::string::npos);
}

TEST(KeyCheckE2E, TerminateLeavesTheScreenAndShutsDownInOrder) {
  TempDir dir;
  dir.Write("COPY.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  TerminalSession session(dir.Path().string(), {"COPY.INI", "-KEYS"});
  ASSERT_TRUE(session.WaitForScreen("Moltrane key check")) << session.Screen();
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_NE(session.Output().find("Exited Moltrane normally: "), std::string::npos);
  EXPECT_EQ(SettingsWithoutSize(dir.Read(".stty-after")), SettingsWithoutSize(dir.Read(".stty-before")));
}

TEST(KeyCheckE2E, ACrashStillRestoresTheTerminal) {
  TempDir dir;
  dir.Write("COPY.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  TerminalSession session(dir.Path().string(), {"COPY.INI", "-KEYS"});
  ASSERT_TRUE(session.WaitForScreen("Moltrane key check")) << session.Screen();
  session.Signal(SIGSEGV);
  // The signal goes on to what handled it before: the default ends the program with it (a
  // sanitizer's handler reports and exits, or aborts, instead).
  const int status = session.WaitForExit();
  EXPECT_TRUE(status == 128 + SIGSEGV || status == 1 || status == 128 + SIGABRT) << status;
  EXPECT_EQ(SettingsWithoutSize(dir.Read(".stty-after")), SettingsWithoutSize(dir.Read(".stty-before")));
  EXPECT_EQ(session.Screen().find("Moltrane key check"), std::string::npos);
}

}  // namespace
}  // namespace moltrane
