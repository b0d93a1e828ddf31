/*
 * Checks how RestorePosition and SavePosition carry machine position, backlash direction and
 * operating modes between the INI file and memory. Most tests start from Loaded, which writes a
 * small two-axis INI with the section under test appended, loads it, and marks where the console
 * stood, so that later checks see just the messages of the call being tested. The order matters:
 * the configuration is loaded first, because positions and backlash are handled for configured
 * axes. The closing test chains load, restore, change and save over the same file text, to show
 * that what one run saves the next finds, without sections being repeated.
 */
#include "config/position_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "config/configuration_file.h"
#include "config_fixture.h"

namespace moltrane {
namespace {

using testing::ConfigMachine;

// Ends in a newline because test sections are appended straight after it. It already holds a
// [General] section, so one appended by a test is the second in the file.
const char* const kTwoAxes =
    "[General]\nNumberOfAxes=2\n[AXIS1]\nDesignator=X\n[AXIS2]\nDesignator=Z\nStepPin=4\n";

struct Loaded : ConfigMachine {
  explicit Loaded(const std::string& extra) {
    dir.Write("P.INI", kTwoAxes + extra);
    // EXPECT rather than ASSERT, since a fatal gtest assertion returns from the function and
    // cannot be used in a constructor.
    EXPECT_EQ(LoadConfiguration(dir.File("P.INI"), parts), ResultCode::Ok) << problem.Text();
    // Taken after the load, so that whatever the load itself reports stays out of NewLines.
    console_lines_before = console.Lines().size();
  }
  // Copies the console text from the remembered count onwards; empty when nothing was printed
  // since the load.
  std::vector<std::string> NewLines() const {
    std::vector<std::string> lines;
    for (std::size_t i = console_lines_before; i < console.Lines().size(); ++i) {
      lines.push_back(console.Lines()[i].text);
    }
    return lines;
  }
  std::size_t console_lines_before = 0;
};

TEST(RestorePosition, ReadsPositionsBacklashAndModes) {
  Loaded m("[POSITION]\n1=1.5\n2=-2.25\n[LASTBACKLASH]\n1=-1\n2=1\n"
           "[Persistent]\nHalt_On_M01=YES\nExecute_Slash=NO\nShow_Backlash=NO\nJog Mode=NO\n"
           "WorkInImperialSystem=NO\n");
  // The offsets must be in place before the restore, which derives the program position from them:
  // 1.5 from the file plus 0.5 for tool 1 gives 2.0 on the first axis.
  m.modal.tool_in_use = 1;
  m.tools.Entry(1).Offset[0] = 0.5;
  RestorePosition(m.parts, m.tools, m.fixtures);
  EXPECT_EQ(m.state.MachinePosition[0], 1.5);
  EXPECT_EQ(m.state.MachinePosition[1], -2.25);
  // The commanded position has to agree with the restored machine position.
  EXPECT_EQ(m.state.CommandedPosition[1], -2.25);
  EXPECT_EQ(m.state.ProgramPosition[0], 2.0) << "the offsets in use are applied";
  EXPECT_EQ(m.config.Axis(1).LastBacklashDir, -1);
  EXPECT_EQ(m.config.Axis(2).LastBacklashDir, 1);
  EXPECT_TRUE(m.state.Halt_On_M01);
  EXPECT_FALSE(m.state.Execute_Slash);
  EXPECT_FALSE(m.state.Show_Backlash);
  EXPECT_FALSE(m.state.JogMode);
  EXPECT_FALSE(m.modal.WorkInImperialSystem);
  EXPECT_FALSE(m.vars.load_switch);
  EXPECT_EQ(m.NewLines(), std::vector<std::string>{"Reading machine position from " +
                                                   m.dir.File("P.INI") + "....done."});
}

// Absent or unreadable entries fall back to defaults: position 0, inch program units and
// Execute_Slash on. A bad entry does not stop the ones after it from being read.
TEST(RestorePosition, DefaultsAndBadBacklash) {
  struct Case {
    std::string extra;
    double x;
    bool imperial;
    bool execute_slash;
  };
  const Case cases[] = {{"", 0, true, true},
                        {"[General]\nMetric=YES\n", 0, false, true},  // second General: unread
                        {"[POSITION]\n1=junk\n", 0, true, true}};
  for (const Case& c : cases) {
    Loaded m(c.extra);
    RestorePosition(m.parts, m.tools, m.fixtures);
    EXPECT_EQ(m.state.MachinePosition[0], c.x) << c.extra;
    EXPECT_TRUE(m.modal.WorkInImperialSystem) << c.extra;
    EXPECT_EQ(m.state.Execute_Slash, c.execute_slash) << c.extra;
  }
  // Metric in General (the first one) gives millimetre program units.
  ConfigMachine metric;
  metric.dir.Write("P.INI", "[General]\nNumberOfAxes=1\nMetric=YES\n[AXIS1]\nDesignator=X\n");
  ASSERT_EQ(LoadConfiguration(metric.dir.File("P.INI"), metric.parts), ResultCode::Ok);
  RestorePosition(metric.parts, metric.tools, metric.fixtures);
  EXPECT_FALSE(metric.modal.WorkInImperialSystem);

  // Direction 2 is not accepted and leaves axis 1 at 0, while the valid 1 for axis 2 is still
  // taken.
  Loaded bad("[LASTBACKLASH]\n1=2\n2=1\n");
  RestorePosition(bad.parts, bad.tools, bad.fixtures);
  EXPECT_EQ(bad.config.Axis(1).LastBacklashDir, 0);
  EXPECT_EQ(bad.config.Axis(2).LastBacklashDir, 1);
  // The report is built on an open console line. The backlash message finishes that line, so the
  // closing ".done." lands on a line of its own instead of following the three dots.
  EXPECT_EQ(bad.NewLines(),
            (std::vector<std::string>{"Reading machine position from " + bad.dir.File("P.INI") +
                                          "...Unable to read backlash for axis \"X\"",
                                      ".done."}));
}

TEST(RestorePosition, WithoutAFileOrAxesReportsNotFound) {
  ConfigMachine m;
  // The name is set by hand with no load before it, so neither half of this test has any
  // configured axes.
  m.config.ConfigFileName = m.dir.File("missing.ini");
  RestorePosition(m.parts, m.tools, m.fixtures);
  EXPECT_EQ(m.ConsoleLines(), std::vector<std::string>{"Error! Position data not found."});

  ConfigMachine none;
  // Here the file exists and holds a position, but without axes the 5 is not taken up and the INI
  // is not left loaded.
  none.dir.Write("P.INI", "[POSITION]\n1=5\n");
  none.config.ConfigFileName = none.dir.File("P.INI");
  RestorePosition(none.parts, none.tools, none.fixtures);
  EXPECT_EQ(none.state.MachinePosition[0], 0);
  EXPECT_EQ(none.ConsoleLines(), std::vector<std::string>{"Error! Position data not found."});
  EXPECT_FALSE(none.ini.Loaded());
}

TEST(SavePosition, WritesPositionsAndModesKeepingEveryOtherLine) {
  Loaded m("[Custom]\nKeep=me\n");
  m.state.MachinePosition = {1.25, -0.5};
  m.config.Axis(2).LastBacklashDir = -1;
  m.state.Halt_On_M01 = true;
  SavePosition(m.parts);
  const std::string saved = m.dir.Read("P.INI");
  // The test wrote bare newlines, while the saved file ends its lines with CR LF, so the searches
  // must include both characters.
  EXPECT_NE(saved.find("\r\n[Custom]\r\nKeep=me\r\n"), std::string::npos);
  // Positions are written with twelve decimals, so -0.5 becomes -0.500000000000.
  EXPECT_NE(saved.find("\r\n[POSITION]\r\n1=1.250000000000\r\n2=-0.500000000000\r\n"),
            std::string::npos);
  // No direction was ever set for axis 1, which is therefore saved as 0.
  EXPECT_NE(saved.find("\r\n[LASTBACKLASH]\r\n1=0\r\n2=-1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n[Persistent]\r\nHalt_On_M01=YES\r\n"), std::string::npos);
  EXPECT_EQ(m.NewLines(), std::vector<std::string>{"Saving machine position to " +
                                                   m.dir.File("P.INI") + "....done."});

  // The next run reads back what this one saved.
  Loaded next("");
  // Replacing the file after the load shows that the restore reads the file on disk again, not
  // values kept from loading.
  next.dir.Write("P.INI", saved);
  RestorePosition(next.parts, next.tools, next.fixtures);
  EXPECT_EQ(next.state.MachinePosition[0], 1.25);
  EXPECT_EQ(next.config.Axis(2).LastBacklashDir, -1);
  EXPECT_TRUE(next.state.Halt_On_M01);
}

// With NoPositionSave set, the old text must survive untouched, even "7.000" in its own format and
// the unreadable "junk", and no backlash section is added. The modes are still saved.
TEST(SavePosition, NoPosLeavesThePositionsExactlyAsTheyWere) {
  Loaded m("[POSITION]\n1=7.000\n2=junk\n");
  m.state.NoPositionSave = true;
  m.state.MachinePosition = {3, 4};
  m.state.JogMode = false;
  SavePosition(m.parts);
  const std::string saved = m.dir.Read("P.INI");
  EXPECT_NE(saved.find("\r\n[POSITION]\r\n1=7.000\r\n2=junk\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("LASTBACKLASH"), std::string::npos);
  EXPECT_NE(saved.find("Jog Mode=NO"), std::string::npos);
  EXPECT_EQ(m.NewLines(),
            std::vector<std::string>{"(-NOPOS) Saving only persistent modes to " +
                                     m.dir.File("P.INI") + "..done."});
}

TEST(SavePosition, FailuresAreReported) {
  ConfigMachine none;
  SavePosition(none.parts);
  EXPECT_TRUE(none.ConsoleLines().empty()) << "no axes: nothing to save";

  Loaded gone("");
  // Removed after a good load, so axes are configured and the save gets as far as opening the
  // file, where it reports the failure in place of "done."
  std::filesystem::remove(gone.dir.File("P.INI"));
  SavePosition(gone.parts);
  EXPECT_EQ(gone.NewLines(), std::vector<std::string>{"Saving machine position to " +
                                                      gone.dir.File("P.INI") +
                                                      "..Unable to open!"});
}

}  // namespace
}  // namespace moltrane

namespace moltrane {
namespace {

// One run of the program after another on the same file: load, restore, work, save at exit.
TEST(PositionCycle, TheNextRunFindsPositionsModesAndVariables) {
  testing::ConfigMachine first;
  // Binary mode keeps the line ends of the example exactly as they are.
  std::ifstream in(testing::SourcePath("examples/MILL3IN.INI"), std::ios::binary);
  first.dir.Write("RUN.INI", std::string((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>()));
  const std::string file = first.dir.File("RUN.INI");
  ASSERT_EQ(LoadConfiguration(file, first.parts), ResultCode::Ok);
  first.vars.load_switch = false;
  RestorePosition(first.parts, first.tools, first.fixtures);
  first.state.MachinePosition = {1.5, -2, 0.25};
  first.config.Axis(3).LastBacklashDir = 1;
  first.modal.WorkInImperialSystem = false;
  ProblemText problem;
  first.vars.SetVariable(5, "abc", problem);
  // Variable 5 must come back in the next run, but 1500 must not: it reads as empty there.
  first.vars.SetVariable(1500, "scratch", problem);
  SavePosition(first.parts);

  // Each run works in its own folder on the text the previous one saved. The second pass therefore
  // starts from a file that has been saved twice, which would show values that drift or sections
  // that pile up.
  for (int run = 0; run < 2; ++run) {
    testing::ConfigMachine next;
    next.dir.Write("RUN.INI", first.dir.Read("RUN.INI"));
    ASSERT_EQ(LoadConfiguration(next.dir.File("RUN.INI"), next.parts), ResultCode::Ok);
    next.vars.load_switch = false;
    RestorePosition(next.parts, next.tools, next.fixtures);
    EXPECT_EQ(next.state.MachinePosition[0], 1.5);
    EXPECT_EQ(next.state.MachinePosition[2], 0.25);
    EXPECT_EQ(next.config.Axis(3).LastBacklashDir, 1);
    EXPECT_FALSE(next.modal.WorkInImperialSystem);
    EXPECT_EQ(next.vars.GetVariable(5), "abc");
    EXPECT_EQ(next.vars.GetVariable(1500), "");
    SavePosition(next.parts);
    const std::string saved = next.dir.Read("RUN.INI");
    // The first and last occurrence being the same means that the section was replaced, not
    // appended again.
    EXPECT_EQ(saved.find("[VARS]"), saved.rfind("[VARS]"));
    EXPECT_EQ(saved.find("[POSITION]"), saved.rfind("[POSITION]"));
    first.dir.Write("RUN.INI", saved);
  }
}

}  // namespace
}  // namespace moltrane
