// The build installed into a staging prefix and run from there: the files land where the
// package puts them, and the installed program finds its configuration and help files from its
// own place, not from the build tree.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::ShellQuote;
using testing::TempDir;
using testing::TerminalSession;

constexpr const char* kHelpFiles[] = {"INTRO.QHF", "GREF.QHF", "MREF.QHF", "Moltrane.QHF", "WNEW.QHF", "EDITKEYS.QHF"};

struct StagedInstall : ::testing::Test {
  TempDir prefix;
  TempDir work;
  std::string binary;

  void SetUp() override {
    const std::string log = prefix.File("install.log");
    const std::string command = ShellQuote(MOLTRANE_CMAKE) + " --install " + ShellQuote(MOLTRANE_BUILD_DIR) +
                                " --prefix " + ShellQuote(prefix.Path().string()) + " >" + ShellQuote(log) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << prefix.Read("install.log");
    binary = prefix.File("bin/moltrane");
  }

  // A copy of an installed example, as its operator would make one.
  void CopyExample(const std::string& example, const fs::path& to) const {
    fs::copy_file(prefix.Path() / "share/moltrane/examples" / example, to, fs::copy_options::overwrite_existing);
  }
};

TEST_F(StagedInstall, PutsEveryFileUnderThePrefix) {
  std::vector<std::string> expected{"bin/moltrane", "share/man/man1/moltrane.1", "share/doc/moltrane/README.md"};
  for (const char* example : {"MILL3IN.INI", "LATHE2MM.INI", "MILL4MM.INI", "DRILLS.CNC", "THREAD.CNC"})
    expected.push_back(std::string("share/moltrane/examples/") + example);
  for (const char* help : kHelpFiles) expected.push_back(std::string("share/moltrane/help/") + help);
  for (const std::string& file : expected) EXPECT_TRUE(fs::is_regular_file(prefix.Path() / file)) << file;
  EXPECT_TRUE((fs::status(binary).permissions() & fs::perms::owner_exec) != fs::perms::none);

  const auto run = RunProgram(work.Path().string(), {"--version"}, "", binary);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, "Moltrane 4.01 for Linux\n");
}

TEST_F(StagedInstall, ChecksACopyOfAnInstalledExample) {
  CopyExample("MILL3IN.INI", work.Path() / "MILL.INI");
  const auto run = RunProgram(work.Path().string(), {"MILL.INI", "-CHECK"}, "", binary);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_NE(run.output.find("Saving machine position to MILL.INI"), std::string::npos) << run.output;
}

// Without a configuration named: moltrane.INI in the current folder, else beside the program.
TEST_F(StagedInstall, FindsTheDefaultConfigurationHereThenBesideTheProgram) {
  auto run = RunProgram(work.Path().string(), {"-CHECK"}, "", binary);
  EXPECT_EQ(run.exit_status, 2) << "no moltrane.INI anywhere\n" << run.output;

  CopyExample("LATHE2MM.INI", prefix.Path() / "bin/moltrane.INI");
  run = RunProgram(work.Path().string(), {"-CHECK"}, "", binary);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_NE(run.output.find("Saving machine position to " + prefix.File("bin/moltrane.INI")), std::string::npos)
      << run.output;

  // The current folder's file wins even over a good one beside the program: this one cannot load.
  std::string bad = prefix.Read("share/moltrane/examples/MILL3IN.INI");
  const auto at = bad.find("NumberOfAxes=");
  ASSERT_NE(at, std::string::npos);
  bad.replace(at, bad.find('\r', at) - at, "NumberOfAxes=9");
  work.Write("moltrane.INI", bad);
  run = RunProgram(work.Path().string(), {"-CHECK"}, "", binary);
  EXPECT_EQ(run.exit_status, 2) << run.output;

  CopyExample("MILL3IN.INI", work.Path() / "moltrane.INI");
  run = RunProgram(work.Path().string(), {"-CHECK"}, "", binary);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_NE(run.output.find("Saving machine position to moltrane.INI"), std::string::npos) << run.output;
}

// The Help menu opens the prefix's own copy: its first line is marked so that no other copy
// (the build tree's, one under the configured prefix) could pass.
TEST_F(StagedInstall, TheDesktopShowsTheHelpFilesUnderThePrefix) {
  const std::string text = prefix.Read("share/moltrane/help/GREF.QHF");
  ASSERT_FALSE(text.empty());
  prefix.Write("share/moltrane/help/GREF.QHF", "STAGED COPY OF THE G-CODE REFERENCE\r\n" + text);
  CopyExample("MILL3IN.INI", work.Path() / "MILL.INI");

  TerminalSession session(work.Path().string(), {"MILL.INI", "-QUICK"}, 100, 30, binary);
  ASSERT_TRUE(session.WaitForScreen("Alt+X Exit"));
  session.SendKeys("M-h");
  ASSERT_TRUE(session.WaitForScreen("G-Codes..."));
  session.SendKeys("g");
  EXPECT_TRUE(session.WaitForScreen("Browsing GREF.QHF Reference"));
  EXPECT_TRUE(session.WaitForScreen("STAGED COPY OF THE G-CODE REFERENCE")) << session.Screen();
  session.SendEscape();
  session.SendKeys("M-x");
  ASSERT_TRUE(session.WaitForScreen("Exit Moltrane?"));
  session.SendKeys("Enter");
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace moltrane
