// The headless switches through the real binary: the exit status and the two output streams
// of bad command lines, bad configurations and real runs of the demo programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::RunProgram;
using testing::TempDir;

// X.INI does not exist in the folder, yet the answer is the usage text, so the switches are judged
// before a missing configuration is reported.
TEST(HeadlessE2E, ABadCommandLineExitsTwoWithNothingOnStandardOutput) {
  TempDir dir;
  dir.Write("p.cnc", "M2\n");
  // In turn: no program after -VERIFY, a move list asked of -VERIFY, both modes at once, and
  // -MOVES without a file name.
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

// Standard output is kept for results, so the load report must go to standard error. Nothing may
// wait for a key, and neither the move list nor a job log may be created.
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

namespace moltrane {
namespace {

using testing::RunProgram;
using testing::SourcePath;
using testing::TempDir;

// Splits at newlines without adding an empty line after a final one: "a\nb\n" gives "a" and "b",
// so back() is the last line with text. Empty lines in between are kept.
std::vector<std::string> OutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a further newline, end is npos and the count is larger than what remains; substr
    // then stops at the end of the text.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A working folder with a copy of an example configuration and of the demo programs.
struct HeadlessFolder {
  // The copy is named MILL.INI whichever example is chosen, and its text is kept in config, so
  // that a test can show the run did not rewrite it.
  explicit HeadlessFolder(const std::string& example = "MILL3IN.INI") {
    config = TempDir().Read(SourcePath("examples/" + example));
    dir.Write("MILL.INI", config);
    for (const char* program : {"DRILLS.CNC", "SUBS.CNC"}) {
      dir.Write(program, TempDir().Read(SourcePath(std::string("examples/") + program)));
    }
  }
  // A set, because directory iteration has no fixed order. Names beginning with a dot are left out
  // of the comparison.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name[0] != '.') names.insert(name);
    }
    return names;
  }
  TempDir dir;
  std::string config;
};

TEST(HeadlessE2E, SimulateRunsTheDemoAndWritesOnlyTheMoveList) {
  HeadlessFolder folder;
  auto run = RunProgram(folder.dir.Path().string(),
                        {"MILL.INI", "-SIMULATE", "DRILLS.CNC", "-MOVES", "moves.csv"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const auto lines = OutputLines(run.output);
  // The summary is indexed from the end, and with fewer than three lines the unsigned subtraction
  // below would wrap around, hence a fatal check.
  ASSERT_GE(lines.size(), 3u);
  const std::string position = lines[lines.size() - 3];
  // "Position:" is nine characters long, so cutting there leaves just the axis values to compare
  // with this line.
  const std::string machine = lines[lines.size() - 2];
  const std::string outputs = lines.back();
  EXPECT_EQ(position.rfind("Position: X=", 0), 0u) << position;
  // No G92 in the program: the simulated table stands where the position says.
  EXPECT_EQ(machine, "Machine:" + position.substr(9) + " violations=0");
  EXPECT_NE(outputs.find("SPINDLE_ON_(OUTPUT)=0"), std::string::npos) << outputs;
  EXPECT_NE(outputs.find("COOLANT_A_ON_(OUTPUT)=0"), std::string::npos) << outputs;
  EXPECT_NE(outputs.find("COOLANT_B_ON_(OUTPUT)=0"), std::string::npos) << outputs;
  // The report went to standard error, and the configuration is as it was.
  EXPECT_NE(run.errors.find("Ports initialized.  OK to power-up drives..."), std::string::npos);
  EXPECT_EQ(folder.dir.Read("MILL.INI"), folder.config);
  // The exact set matters: a backup, trace or log file left behind would fail here.
  EXPECT_EQ(folder.Files(),
            (std::set<std::string>{"DRILLS.CNC", "MILL.INI", "SUBS.CNC", "moves.csv"}));
  const std::string moves = folder.dir.Read("moves.csv");
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
  // the header must open the file.
  EXPECT_EQ(moves.rfind("line,kind,X,Y,Z\r\n", 0), 0u) << moves.substr(0, 40);
  EXPECT_NE(moves.find(",rapid,"), std::string::npos);
  EXPECT_NE(moves.find(",feed,"), std::string::npos);
}

TEST(HeadlessE2E, VerifyGivesTheEstimateOfTheSameProgram) {
  HeadlessFolder folder;
  auto run = RunProgram(folder.dir.Path().string(), {"MILL.INI", "-VERIFY", "SUBS.CNC"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const auto lines = OutputLines(run.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("Estimated run time is: ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find(" seconds."), std::string::npos);
  EXPECT_EQ(folder.dir.Read("MILL.INI"), folder.config);
}

// The dash makes the program come from standard input, which is fed from the case text. A program
// that stops on an error exits with 1, as distinct from the 2 of a bad command line or
// configuration.
TEST(HeadlessE2E, ProgramsFromStandardInput) {
  struct Case {
    const char* program;
    int status;
    const char* line;  // a line standard output must hold
  };
  const Case cases[] = {
      {"G91 G0 X0.5\nG1 Y0.25 F20\n", 0, "3: 3 End-of-file encountered."},
      {"G91 G0 X0.5\nM30\n", 0, "Position: X=0.500000 Y=0.000000 Z=0.000000"},
      {"G1 X1 F0\nM30\n", 1, "1: 2 "},
      {"M98 O10\nM30\nN10 M99\n", 1,
       "1: 2 Jumps and subroutines need a program file, not standard input."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    HeadlessFolder folder;
    auto run = RunProgram(folder.dir.Path().string(), {"MILL.INI", "-SIMULATE", "-"}, c.program);
    EXPECT_EQ(run.exit_status, c.status) << run.errors;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace moltrane
