// -SIMULATE through the real binary: the exit status and standard error of a run the simulated
// drives could not follow or whose move list could not be written, and a move list on
// standard output.
#include <gtest/gtest.h>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::RunProgram;
using testing::SourcePath;
using testing::TempDir;

TEST(HeadlessVerdictE2E, TheExitStatusSaysWhatTheDrivesAndTheMoveListMadeOfTheRun) {
  struct Case {
    const char* name;
    const char* pulse_width;  // the simulated drives' MinPulseWidth(us); empty: the example's
    const char* moves;
    int status;
    std::vector<std::string> errors;  // lines standard error must hold
  };
  const Case cases[] = {
      {"a sound run", "", "m.csv", 0, {}},
      {"pulses too narrow for the drives", "50", "m.csv", 1,
       {"The simulated drives saw 15000 timing violations.\n",
        "The table ended away from the machine position on axis X.\n",
        "The table ended away from the machine position on axis Y.\n"}},
      {"a full disk", "", "/dev/full", 1, {"Unable to write the move list /dev/full: No space left on device\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case keeps one run's m.csv and changed configuration out of the
    // next.
    TempDir dir;
    std::string config = TempDir().Read(SourcePath("examples/MILL3IN.INI"));
    const std::string key = "MinPulseWidth(us)=";
    if (*c.pulse_width != '\0') {
      const std::size_t at = config.find(key);
      // A failed ASSERT returns from the whole test, so the cases after this one are then not run.
      ASSERT_NE(at, std::string::npos);
      // Only the text between the '=' and the carriage return is replaced, so the line keeps its
      // CRLF ending: in the second case it becomes MinPulseWidth(us)=50. The configuration must
      // have CRLF line ends, or the replacement would run on to the end of the text.
      config.replace(at + key.size(), config.find('\r', at) - at - key.size(), c.pulse_width);
    }
    dir.Write("MILL.INI", config);
    dir.Write("p.cnc", "G0 X1 Y0.5\nM30\n");
    // The relative m.csv lands in the case's own folder because RunProgram changes into it first.
    // On Linux /dev/full opens normally but fails writes with "No space left on device".
    const auto run = RunProgram(dir.Path().string(), {"MILL.INI", "-SIMULATE", "p.cnc", "-MOVES", c.moves});
    EXPECT_EQ(run.exit_status, c.status) << run.errors;
    // Each line is searched for on its own, so neither the order of the lines nor other text
    // between them matters.
    for (const std::string& line : c.errors) EXPECT_NE(run.errors.find(line), std::string::npos) << run.errors;
    if (c.errors.empty()) {
      EXPECT_EQ(run.errors.find("The simulated drives"), std::string::npos) << run.errors;
      EXPECT_EQ(run.errors.find("The table ended"), std::string::npos) << run.errors;
    }
  }
}

TEST(HeadlessVerdictE2E, AMoveListOnStandardOutputIsAllThatGoesThere) {
  TempDir dir;
  dir.Write("MILL.INI", TempDir().Read(SourcePath("examples/MILL3IN.INI")));
  const auto run = RunProgram(dir.Path().string(), {"MILL.INI", "-SIMULATE", "-", "-MOVES", "-"},
                              "G0 X1 Y0.5\nM30\n");
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  // The whole output is compared, so one stray message would fail the test. The G0 block gives the
  // only row; M30 moves nothing and adds none.
  EXPECT_EQ(run.output, "line,kind,X,Y,Z\r\n1,rapid,1.000000,0.500000,0.000000\r\n");
  EXPECT_NE(run.errors.find("\nPosition: X=1.000000 Y=0.500000 Z=0.000000\n"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("\n2: 10 M30 Stop\n"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace moltrane
