// -PLOT through the real binary: its place on the command line, the picture on standard output
// with the results on standard error, and a plot that cannot be written.
#include <gtest/gtest.h>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::RunProgram;
using testing::SourcePath;
using testing::TempDir;

TEST(PlotE2E, ThePlotSwitchWithoutItsFileOrBesideAMoveListOnStandardOutputIsABadCommandLine) {
  TempDir dir;
  dir.Write("MILL.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  dir.Write("p.cnc", "M2\n");
  // The first line ends where the plot's file name should follow. The second sends both the move
  // list and the plot to standard output, where they would be mixed.
  const std::vector<std::vector<std::string>> bad = {
      {"MILL.INI", "-VERIFY", "p.cnc", "-PLOT"},
      {"MILL.INI", "-SIMULATE", "p.cnc", "-MOVES", "-", "-PLOT", "-"},
  };
  for (const auto& args : bad) {
    const auto run = RunProgram(dir.Path().string(), args);
    EXPECT_EQ(run.exit_status, 2) << run.errors;
    // Nothing may reach standard output on a refused command line, as a caller could be piping it
    // to a file.
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("Usage: moltrane CONFIG.INI -VERIFY PROGRAM | -SIMULATE PROGRAM [-MOVES FILE] "
                              "[-PLOT FILE]\n"),
              std::string::npos)
        << run.errors;
  }
}

TEST(PlotE2E, APlotOnStandardOutputIsAllThatGoesThere) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // The leading newline in these strings ties the match to the start of a line.
    std::string result;  // a line the results put on standard error
  };
  // The first case writes the switch in lower case and the second in capitals, so both spellings
  // must be accepted.
  const Case cases[] = {
      {"verified", {"MILL.INI", "-VERIFY", "p.cnc", "-plot", "-"}, "\nEstimated run time is: "},
      {"simulated, with a move list to a file", {"MILL.INI", "-SIMULATE", "p.cnc", "-MOVES", "m.csv", "-PLOT", "-"},
       "\nPosition: X=1.000000 Y=0.500000 Z=0.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("MILL.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
    dir.Write("p.cnc", "G0 X1 Y0.5\nM30\n");
    const auto run = RunProgram(dir.Path().string(), c.args);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    // Searching backwards from position 0 can match only at the very start, so any message printed
    // before the picture fails here.
    EXPECT_EQ(run.output.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << run.output;
    // The closing tag and its newline are 7 characters, which shows that nothing follows the
    // picture.
    EXPECT_EQ(run.output.substr(run.output.size() - 7), "</svg>\n");
    // The G0 X1 Y0.5 move must be drawn as a line to 1, 0.5 in program units, as the last point of
    // its path.
    EXPECT_NE(run.output.find(" L1 0.5\"/>"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find(c.result), std::string::npos) << run.errors;
  }
}

TEST(PlotE2E, APlotThatCannotBeWrittenExitsOne) {
  TempDir dir;
  dir.Write("MILL.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  dir.Write("p.cnc", "G0 X1 Y0.5\nM30\n");
  const auto run = RunProgram(dir.Path().string(), {"MILL.INI", "-SIMULATE", "p.cnc", "-PLOT", "/dev/full"});
  // A plot that fails while being written gives 1, apart from the 2 that a bad command line gives.
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.errors.find("Unable to write the plot /dev/full: No space left on device\n"), std::string::npos)
      << run.errors;
}

}  // namespace
}  // namespace moltrane
