/*
 * Exercises the tool and fixture tables in memory and their trip through the offset file.
 * Selecting a tool or loading a file recomputes the program position from the machine position
 * plus the fixture and tool offsets, each converted to the machine's units. Saving writes just the
 * entries that hold something, and loading matches offsets to axes by letter, not by position. A
 * load ends as Ok, as Warning with data read, or as Problem with the tables untouched.
 */
#include "config/offset_file.h"

#include <gtest/gtest.h>

#include "config_fixture.h"

namespace moltrane {
namespace {

using testing::ConfigMachine;
using testing::CrLf;
using testing::FirstDifference;

// A machine with one axis for each letter given, in that order; axis 1 takes the first letter.
struct OffsetMachine : ConfigMachine {
  explicit OffsetMachine(const std::string& letters = "XYZ") {
    config.General.NumberOfAxes = static_cast<std::int16_t>(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
      config.Axis(static_cast<int>(i) + 1).Designator = std::string(1, letters[i]);
    }
  }
  // Bundles the machine's own tables and state for SelectTool, whose results the tests then read
  // from the machine itself.
  OffsetParts Offsets() { return OffsetParts{config, state, modal, tools, fixtures}; }
};

// On this millimetre machine the tool's 1 inch on X counts as 25.4, and the fixture's 0.5 is
// already in millimetres. The third axis is rotary, so its 5 degrees are added as they are,
// although the tool is marked imperial.
TEST(OffsetTables, ApplyOffsetsConvertsUnitsButNotDegrees) {
  OffsetMachine m("XYA");
  m.config.General.ConfiguredAsImperial = false;  // millimetre machine
  m.config.Axis(3).IsLinear = false;
  m.state.MachinePosition = {10, 20, 30};
  m.tools.Entry(2).Offset = {1, 0, 5};  // inches, degrees
  m.tools.Entry(2).ImperialMeasure = true;
  m.fixtures.Entry(1).Offset = {0.5, -1, 1};
  m.fixtures.Entry(1).ImperialMeasure = false;
  m.modal.fixture_in_use = 1;
  OffsetParts parts = m.Offsets();
  ASSERT_EQ(SelectTool(2, parts, m.problem), ResultCode::Ok);
  EXPECT_DOUBLE_EQ(m.state.ProgramPosition[0], 10 + 0.5 + 25.4);
  EXPECT_DOUBLE_EQ(m.state.ProgramPosition[1], 20 - 1);
  EXPECT_DOUBLE_EQ(m.state.ProgramPosition[2], 30 + 1 + 5);
  // Tool 0 means no tool: its offset drops out, and the fixture alone gives 10 + 0.5.
  ASSERT_EQ(SelectTool(0, parts, m.problem), ResultCode::Ok);
  EXPECT_DOUBLE_EQ(m.state.ProgramPosition[0], 10.5);

  EXPECT_EQ(SelectTool(61, parts, m.problem), ResultCode::Problem);
  EXPECT_EQ(m.problem.Text(), "Tool number 61 is out of range");
  EXPECT_EQ(SelectTool(-1, parts, m.problem), ResultCode::Problem);
  // A refused number leaves the selection as it was, here the tool 0 chosen before.
  EXPECT_EQ(m.modal.tool_in_use, 0);
}

// An emptied entry has no units of its own, so it takes those the program works in, here metric.
TEST(OffsetTables, ClearingTakesTheProgramUnits) {
  OffsetMachine m;
  m.tools.Entry(5).Description = "drill";
  m.tools.Entry(5).InvertMotion = true;
  m.modal.WorkInImperialSystem = false;
  ClearTools(m.tools, m.modal);
  EXPECT_EQ(m.tools.Entry(5).Description, "");
  EXPECT_FALSE(m.tools.Entry(5).InvertMotion);
  EXPECT_FALSE(m.tools.Entry(60).ImperialMeasure);
  m.fixtures.Entry(6).Offset[7] = 3;
  ClearFixtures(m.fixtures, m.modal);
  EXPECT_EQ(m.fixtures.Entry(6).Offset[7], 0);
}

// LastTool and LastFixture are 0 when no entry holds anything, and no entry section follows them.
TEST(OffsetFile, AnEmptyTableWritesOnlyTheCounts) {
  OffsetMachine m;
  m.vars.save_switch = false;
  ASSERT_EQ(SaveOffsetFile(m.dir.File("T.TL"), m.parts, m.tools, m.fixtures), ResultCode::Ok);
  EXPECT_EQ(m.dir.Read("T.TL"),
            CrLf({";Tool and Fixture offset file for Moltrane v4.0a", "", "[General]",
                  "NumberOfAxes=3", "LastTool=0", "LastFixture=0", ""}));
}

// LastTool is the highest tool written, 7, although just tools 3 and 7 have sections. Zero offsets
// and empty descriptions are left out of the file, so the load has to restore them as defaults.
TEST(OffsetFile, SaveAndLoadRoundTrip) {
  OffsetMachine m;
  m.vars.save_switch = false;
  m.tools.Entry(3).Description = "1/4 end mill";
  m.tools.Entry(3).Offset = {0, 0, -1.5};
  m.tools.Entry(3).InvertMotion = true;
  m.tools.Entry(7).Offset = {0.0000005, 0.25, 0};  // below a millionth: not written
  m.tools.Entry(7).ImperialMeasure = false;
  m.fixtures.Entry(2).Offset = {-3, 0, 0};
  ASSERT_EQ(SaveOffsetFile(m.dir.File("T.TL"), m.parts, m.tools, m.fixtures), ResultCode::Ok);
  EXPECT_EQ(FirstDifference(m.dir.Read("T.TL"),
                            CrLf({";Tool and Fixture offset file for Moltrane v4.0a", "",
                                  "[General]", "NumberOfAxes=3", "LastTool=7", "LastFixture=2",
                                  "", "[Tool3]", "Description=1/4 end mill",
                                  "ImperialMeasure=YES", "InvertMotion=YES",
                                  "ZOffset=-1.500000000000", "", "[Tool7]",
                                  "ImperialMeasure=NO", "InvertMotion=NO",
                                  "YOffset=0.250000000000", "", "[Fixture2]",
                                  "ImperialMeasure=YES", "XOffset=-3.000000000000", ""})),
            "");

  OffsetMachine n;
  // Choosing tool 3 before the load shows that the new offsets take effect at once: 2 on the
  // machine and -1.5 from the tool give 0.5.
  n.modal.tool_in_use = 3;
  n.state.MachinePosition = {0, 0, 2};
  // The file lies in the first machine's folder, reached from this one through "..", so the load
  // also has to move the working tool folder there.
  ASSERT_EQ(OpenOffsetFile(n.dir.File("../") + m.dir.Path().filename().string() + "/T.TL",
                           n.parts, n.tools, n.fixtures),
            ResultCode::Ok)
      << n.problem.Text();
  EXPECT_EQ(n.tools.Entry(3).Description, "1/4 end mill");
  EXPECT_TRUE(n.tools.Entry(3).InvertMotion);
  EXPECT_EQ(n.tools.Entry(3).Offset[2], -1.5);
  EXPECT_FALSE(n.tools.Entry(7).ImperialMeasure);
  EXPECT_EQ(n.tools.Entry(7).Offset[0], 0);
  EXPECT_EQ(n.fixtures.Entry(2).Offset[0], -3);
  EXPECT_DOUBLE_EQ(n.state.ProgramPosition[2], 0.5) << "the program position is recomputed";
  EXPECT_EQ(n.config.Working.ToolExt, ".tl") << "the same ignoring case: kept";
  const std::string dir = n.config.Working.ToolDir;
  // Compares only the end of the path, the folder's name with its closing slash, because the part
  // before it differs from run to run.
  EXPECT_EQ(dir.substr(dir.size() - m.dir.Path().filename().string().size() - 1),
            m.dir.Path().filename().string() + "/");
}

TEST(OffsetFile, LoadRemarksAndFailures) {
  struct Case {
    std::string text;
    ResultCode result;
    std::string problem;
  };
  // The "|" characters are part of the message text, so the comparison includes them.
  const std::string different =
      "Tooling is defined for a different number| of axes than exist on this machine. Data| "
      "loaded for all possible axes.";
  const std::string more =
      "  More tooling is defined than that   |supported by this version of Moltrane.|   The "
      "first 60 tools were loaded.";
  // Too many tools or another axis count is a warning, and both together give a message of their
  // own. No axes, or more than 6 fixtures, stops the load.
  const Case cases[] = {
      {"[General]\nNumberOfAxes=3\nLastTool=75\n[Tool60]\nXOffset=1\n", ResultCode::Warning,
       more},
      {"[General]\nNumberOfAxes=2\nLastTool=0\nLastFixture=0\n", ResultCode::Warning, different},
      {"[General]\nNumberOfAxes=2\nLastTool=61\n", ResultCode::Warning,
       "Multiple file problems.  All possibledata has been read.  Check Tools and Fixtures "
       "before use."},
      {"[General]\nNumberOfAxes=0\n", ResultCode::Problem,
       "Invalid file!  No axes,| or too many fixtures."},
      {"[General]\nNumberOfAxes=3\nLastFixture=7\n", ResultCode::Problem,
       "Invalid file!  No axes,| or too many fixtures."},
  };
  for (const Case& c : cases) {
    OffsetMachine m;
    m.tools.Entry(1).Description = "before";
    m.dir.Write("T.TL", c.text);
    EXPECT_EQ(OpenOffsetFile(m.dir.File("T.TL"), m.parts, m.tools, m.fixtures), c.result)
        << c.text;
    EXPECT_EQ(m.problem.Text(), c.problem) << c.text;
    const bool loaded = c.result != ResultCode::Problem;
    // The file does not define tool 1, so a load that goes ahead clears its old description, while
    // a refused file must leave it standing.
    EXPECT_EQ(m.tools.Entry(1).Description, loaded ? "" : "before") << c.text;
    // Tool 60 is the last the table can hold and must still be read when the file claims 75.
    if (c.text.find("Tool60") != std::string::npos) {
      EXPECT_EQ(m.tools.Entry(60).Offset[0], 1);
    }
  }
  OffsetMachine m;
  EXPECT_EQ(OpenOffsetFile(m.dir.File("none.tl"), m.parts, m.tools, m.fixtures),
            ResultCode::Problem);
  EXPECT_EQ(m.problem.Text(), "Could not find tool file");
}

// Offsets 1, 2, 3 saved for X, Y, Z land on a machine ordered X, Z, Y, A as 1, 3, 2, 0. The
// warning comes from three axes in the file against four here.
TEST(OffsetFile, AxesAreMatchedByLetter) {
  OffsetMachine three("XYZ");
  three.vars.save_switch = false;
  three.tools.Entry(1).Offset = {1, 2, 3};
  ASSERT_EQ(SaveOffsetFile(three.dir.File("T.TL"), three.parts, three.tools, three.fixtures),
            ResultCode::Ok);
  OffsetMachine four("XZYA");
  // Axis A is not in the file, so this old 9 must be cleared and not survive the load.
  four.tools.Entry(1).Offset[3] = 9;
  four.dir.Write("T.TL", three.dir.Read("T.TL"));
  EXPECT_EQ(OpenOffsetFile(four.dir.File("T.TL"), four.parts, four.tools, four.fixtures),
            ResultCode::Warning);
  EXPECT_EQ(four.tools.Entry(1).Offset, (std::array<double, kMaxAxes>{1, 3, 2, 0}));
}

// After the marker line the old format has eight values for each tool, one a line, with no names
// or units. Tools that hold a nonzero value get an import description and count as imperial.
TEST(OffsetFile, OldFormatImport) {
  OffsetMachine m;
  std::string text = "  {QORVEX3.0}  \r\n";
  // Tool 1: all zero; tool 2: one value; tool 3: a line that is not a number. The file ends
  // early: the missing lines count as zero.
  for (int i = 0; i < 8; ++i) text += "0\r\n";
  // Tool 2 has 0.125 on its second axis and -2 on its eighth, which shows that the values are
  // taken in groups of eight.
  text += "0\n0.125\n0\n0\n0\n0\n0\n-2\n";
  // The line that is no number counts as 0 but still uses up the first axis, so 1e-1 goes to the
  // second.
  text += "junk\n1e-1\n";
  m.fixtures.Entry(1).Description = "cleared by the import";
  m.dir.Write("OLD.TL", text);
  EXPECT_EQ(OpenOffsetFile(m.dir.File("OLD.TL"), m.parts, m.tools, m.fixtures),
            ResultCode::Warning);
  EXPECT_EQ(m.problem.Text(),
            "      Tool file is in v3.x format.|  Resave the file to convert it to v4.0a|   "
            "format.  Use caution, as the fixture|offsets (G54-59) behave differently in V4.");
  EXPECT_EQ(m.tools.Entry(1).Description, "");
  EXPECT_EQ(m.tools.Entry(2).Description, "V3.x Import - Tool #2");
  EXPECT_EQ(m.tools.Entry(2).Offset, (std::array<double, kMaxAxes>{0, 0.125, 0, 0, 0, 0, 0, -2}));
  EXPECT_TRUE(m.tools.Entry(2).ImperialMeasure);
  EXPECT_EQ(m.tools.Entry(3).Description, "V3.x Import - Tool #3");
  EXPECT_EQ(m.tools.Entry(3).Offset[0], 0);
  EXPECT_EQ(m.tools.Entry(3).Offset[1], 0.1);
  EXPECT_EQ(m.tools.Entry(4).Description, "");
  EXPECT_EQ(m.fixtures.Entry(1).Description, "");
}

}  // namespace
}  // namespace moltrane
