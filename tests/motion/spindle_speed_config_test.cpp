/*
 * Checks how speed maps and the spindle speed controller's settings travel to and from the
 * configuration file. The first tests work on single lines and on the list of lines for the
 * section, with no file involved. The fixture's tests then load and save a whole INI file in a
 * temporary directory and look at the settings, the trace and the rewritten text. Loading also
 * writes the file back, so one load exercises both directions.
 */
#include "motion/spindle_speed_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "config/configuration_file.h"
#include "config/vars_section.h"
#include "motion/spindle_speed.h"
#include "platform/console.h"
#include "support/io_rig.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

struct LineCase {
  const char* line;
  SpeedMapLine expected;
};

TEST(SpeedMapSection, ReadsOnePointALine) {
  // Two kinds of refusal are told apart. InvalidData covers text that does not parse and map
  // numbers or positions out of range; NotAdded covers a line that reads well but whose point the
  // map refuses, here a negative rpm.
  const LineCase cases[] = {
      {"1:100=500", SpeedMapLine::Added},
      {" 4 : 1023 = 9000.5 ", SpeedMapLine::Added},
      {"0:100=500", SpeedMapLine::InvalidData},
      {"5:100=500", SpeedMapLine::InvalidData},
      {"1:0=500", SpeedMapLine::InvalidData},
      {"1:1024=500", SpeedMapLine::InvalidData},
      {"1:100=fast", SpeedMapLine::InvalidData},
      {"1:100", SpeedMapLine::InvalidData},
      {"100=500", SpeedMapLine::InvalidData},
      {"1:100=", SpeedMapLine::InvalidData},
      {"1:100=-5", SpeedMapLine::NotAdded},
  };
  for (const LineCase& c : cases) {
    // A fresh map for each line keeps an earlier point from influencing a later result.
    SpeedMap map;
    EXPECT_EQ(ReadSpeedMapLine(map, c.line), c.expected) << c.line;
  }
  SpeedMap map;
  ReadSpeedMapLine(map, " 4 : 1023 = 9000.5 ");
  ASSERT_EQ(map.Points(4).size(), 1u);
  EXPECT_EQ(map.Points(4)[0].value, 1023);
  EXPECT_DOUBLE_EQ(map.Points(4)[0].rpm, 9000.5);
}

TEST(SpeedMapSection, WritesMapsInOrderWithAnEmptyLineBetween) {
  SpeedMap map;
  map.AddPoint(1, 100, 500);
  map.AddPoint(1, 300, 1500.256);
  map.AddPoint(3, 7, 1.5);
  // Each of the four maps is closed by an empty line, even when it holds no points. Map 1 gives
  // two points and an empty line, map 2 just the empty line, map 3 one point and its empty line,
  // map 4 the last one. The rpm is rounded to two decimals, 1500.256 to 1500.26.
  const std::vector<std::string> expected = {"[Speed_Map]", "1:100=500.00", "1:300=1500.26",
                                             "", "", "3:7=1.50", "", ""};
  EXPECT_EQ(SpeedMapSectionLines(map), expected);
}

// A point reads with any real rpm; the line written holds that rpm whole (a fixed buffer used to
// cut 1e70 down to a 63-digit number).
TEST(SpeedMapSection, WritesAHugeRpmWhole) {
  SpeedMap map;
  map.AddPoint(2, 5, 1e70);
  char expected[128];
  std::snprintf(expected, sizeof expected, "2:5=%.2f", 1e70);
  const std::vector<std::string> lines = SpeedMapSectionLines(map);
  // The heading, map 1's empty line, the point, then the empty lines of maps 2, 3 and 4 make six,
  // which puts the point at index 2.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], expected);
  SpeedMap again;
  EXPECT_EQ(ReadSpeedMapLine(again, lines[2]), SpeedMapLine::Added);
  EXPECT_EQ(again.Points(2).at(0).rpm, 1e70);
}

// The configuration file with the unit attached, as start-up attaches it: the model, the INI
// layer with the VARS section and then the map section, and the controller on the simulated
// machine.
struct ConfigFileTest : ::testing::Test {
  // Members are built in the order they are declared, so the console, reporter, INI layer and the
  // rest must stay above the parts and the unit that are constructed from them.
  testing::TempDir dir;
  testing::IoRig rig;
  MemoryConsole console;
  Reporter reporter{console};
  IniFile ini{reporter};
  UserVariables vars;
  ProblemText problem;
  ConfigParts parts{rig.config, rig.state, rig.modal, vars, ini, reporter, problem, {}};
  SpindleSpeedUnit unit{rig.ports, rig.time, rig.modal, rig.run, rig.op, reporter};

  // The VARS section is installed before the unit attaches, yet the load test expects [Speed_Map]
  // ahead of [VARS] in the file. The trace goes to a file in the temporary directory because that
  // test reads its messages back.
  ConfigFileTest() {
    InstallVarsSection(ini, vars);
    unit.Attach(rig.config, rig.ports, ini);
    reporter.trace_enabled = true;
    reporter.trace_path = dir.File("DEBUG.TXT");
  }
  // Writes a copy of the example with the extra text appended and returns the copy's path, so
  // loading and saving rewrite the copy and leave the example alone. Binary mode keeps the CR LF
  // line ends that the tests compare.
  std::string Example(const std::string& extra) {
    std::ifstream in(testing::SourcePath("examples/MILL3IN.INI"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf() << extra;
    dir.Write("MILL.INI", text.str());
    return dir.File("MILL.INI");
  }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

// A bad map line costs just that line: the load still returns Ok, the trace names the line and its
// reason, and the rewritten file no longer has it. The section is found in spite of its odd
// capitals and written back under its normal name. Port address $278 is held as port number 2.
TEST_F(ConfigFileTest, LoadReadsBothSectionsAndRewritesThemInNormalForm) {
  const std::string file = Example(
      "\r\n[RotavelControl]\r\nPortAddress=$278\r\nStepPin=5\r\nDirectionPin=6\r\n"
      "EnablePin=17\r\nConfigured=yes\r\n\r\n[speed_MAP]\r\n1:100=500\r\nbad line\r\n"
      "2:10=-3\r\n1:300=1500\r\n");
  ASSERT_EQ(LoadConfiguration(file, parts), ResultCode::Ok) << problem.Text();
  const RotavelSettings& s = unit.controller.settings;
  EXPECT_EQ(s.port, 2);
  EXPECT_EQ(s.step_pin, 5);
  EXPECT_EQ(s.direction_pin, 6);
  EXPECT_EQ(s.enable_pin, 17);
  EXPECT_TRUE(s.configured);
  ASSERT_EQ(unit.map.Points(1).size(), 2u);
  EXPECT_TRUE(unit.map.Points(2).empty());
  const std::string trace = dir.Read("DEBUG.TXT");
  EXPECT_TRUE(Contains(trace, "Reading SpeedMap from configuration file."));
  EXPECT_TRUE(Contains(trace, "bad line Invalid Data"));
  EXPECT_TRUE(Contains(trace, "2:10=-3 Unable to add item to map."));
  EXPECT_TRUE(Contains(trace, "Writing SpeedMap to configuration file."));

  const std::string rewritten = dir.Read("MILL.INI");
  EXPECT_TRUE(Contains(rewritten, "[RotavelControl]\r\nPortAddress=$278\r\n"));
  EXPECT_TRUE(Contains(rewritten, "[Speed_Map]\r\n1:100=500.00\r\n1:300=1500.00\r\n\r\n\r\n\r\n"));
  EXPECT_FALSE(Contains(rewritten, "speed_MAP"));
  EXPECT_FALSE(Contains(rewritten, "bad line"));
  // The map section ends before the variables.
  EXPECT_LT(rewritten.find("[Speed_Map]"), rewritten.find("[VARS]"));
}

TEST_F(ConfigFileTest, SaveWritesTheControllerOnlyWhenConfigured) {
  const std::string file = Example("");
  ASSERT_EQ(LoadConfiguration(file, parts), ResultCode::Ok) << problem.Text();
  EXPECT_FALSE(unit.controller.settings.configured);
  // Map 1 is empty here, so its empty line comes directly after the heading and before map 2's
  // point.
  unit.map.AddPoint(2, 50, 250);
  ASSERT_EQ(SaveConfiguration(file, parts), ResultCode::Ok) << problem.Text();
  std::string saved = dir.Read("MILL.INI");
  EXPECT_FALSE(Contains(saved, "RotavelControl"));
  EXPECT_TRUE(Contains(saved, "[Speed_Map]\r\n\r\n2:50=250.00\r\n"));

  // The values are port, step pin, direction pin, enable pin and configured, in that order; port 3
  // is written as address $3BC. The same save left the section out above, while configured was
  // false.
  unit.controller.settings = {3, 7, 8, 9, true};
  ASSERT_EQ(SaveConfiguration(file, parts), ResultCode::Ok) << problem.Text();
  saved = dir.Read("MILL.INI");
  EXPECT_TRUE(Contains(saved,
                       "[RotavelControl]\r\nPortAddress=$3BC\r\nStepPin=7\r\nDirectionPin=8\r\n"
                       "EnablePin=9\r\nConfigured=YES\r\n"));
}

TEST_F(ConfigFileTest, OtherFilesWrittenThroughTheLayerGetNoMap) {
  // The map is given a point first, so the missing section in the tool file cannot be put down to
  // an empty map.
  unit.map.AddPoint(1, 50, 250);
  ASSERT_TRUE(ini.Create(";tool file"));
  ini.WriteString("Description", "Tool1", "drill");
  ASSERT_TRUE(ini.Close(dir.File("T.TL"), false));
  EXPECT_FALSE(Contains(dir.Read("T.TL"), "Speed_Map"));
}

}  // namespace
}  // namespace moltrane
