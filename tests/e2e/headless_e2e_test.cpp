// The headless switches through the real binary: what a bad command line or a configuration
// that does not load does to the exit status and the two output streams.
#include <gtest/gtest.h>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::RunProgram;
using testing::TempDir;

TEST(HeadlessE2E, ABadCommandLineExitsTwoWithNothingOnStandardOutput) {
  TempDir dir;
  dir.Write("p.cnc", "M2\n");
  const std::vector<std::vector<std::string>> bad = {
      {"X.INI", "-VERIFY"},
      {"X.INI", "-VERIFY", "p.cnc", "-MOVES", "m.csv"},
      {"X.INI", "-VERIFY", "p.cnc", "-SIMULATE", "p.cnc"},
      {"X.INI", "-SIMULATE", "p.cnc", "-MOVES"},
  };
  for (const auto& args : bad) {
    const auto run = RunProgram(dir.Path().string(), args);
    EXPECT_EQ(run.exit_status, 2) << args.back();
    EXPECT_EQ(run.output, "") << args.back();
    EXPECT_NE(run.errors.find("Usage: moltrane CONFIG.INI -VERIFY PROGRAM"), std::string::npos) << run.errors;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "m.csv"));
}

TEST(HeadlessE2E, AConfigurationThatDoesNotLoadExitsTwoWithTheReportOnStandardError) {
  TempDir dir;
  dir.Write("p.cnc", "M2\n");
  const auto run = RunProgram(dir.Path().string(), {"NOSUCH.INI", "-SIMULATE", "p.cnc", "-MOVES", "m.csv"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.errors.find("ERROR! Error opening NOSUCH.INI."), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("<Press a key>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "m.csv"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "joblog.txt"));
}

}  // namespace
}  // namespace moltrane
