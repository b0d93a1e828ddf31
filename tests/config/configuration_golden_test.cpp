// Golden files: every example loads and saves back byte for byte, and a file with every kind of
// deviation loads with the defaults and is rewritten in normal form beside its backup.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "config/configuration_file.h"
#include "config/position_file.h"
#include "config_fixture.h"

namespace moltrane {
namespace {

using testing::ConfigMachine;
using testing::CrLf;
using testing::FirstDifference;
using testing::SourcePath;

class ExampleGolden : public ::testing::TestWithParam<const char*> {};

// The file without one section and the empty line before it. The simulator's section is
// written by the simulator's own unit, which this machine has not attached (tests/sim saves the
// examples with it).
std::string WithoutSection(const std::string& text, const std::string& section) {
  // The match begins at the CR LF of the empty line before the header, so cutting there removes
  // that line too and keeps the line end of the section above.
  const std::size_t start = text.find("\r\n[" + section + "]\r\n");
  if (start == std::string::npos) return text;
  // Starting 2 further on skips the CR LF just matched, otherwise the search would find the same
  // header again. The tail begins with the next section's own empty line; for a last section there
  // is no tail and the text ends at the cut.
  const std::size_t end = text.find("\r\n[", start + 2);
  return text.substr(0, start) + (end == std::string::npos ? "" : text.substr(end));
}

// Works on a copy in the temporary directory, because the load rewrites the file it reads. The
// same text is then compared after the load, after a save in place and after a save under another
// name.
TEST_P(ExampleGolden, LoadAndSaveReproduceTheFileByteForByte) {
  ConfigMachine m;
  std::ifstream in(SourcePath(std::string("examples/") + GetParam()), std::ios::binary);
  // Binary mode keeps the CR LF pairs for the byte comparison. The extra parentheses around the
  // first argument keep the line from being parsed as a function declaration.
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An example that can't be opened reads as an empty string, so a wrong path stops the test at
  // this point.
  ASSERT_FALSE(golden.empty());
  m.dir.Write("COPY.INI", golden);
  const std::string file = m.dir.File("COPY.INI");

  ASSERT_EQ(LoadConfiguration(file, m.parts), ResultCode::Ok) << m.problem.Text();
  EXPECT_EQ(FirstDifference(m.dir.Read("COPY.INI"), golden), "")
      << "the load's rewrite is already normal form";
  // The backup takes the name of the file with the extension OLD and holds the bytes from before
  // the load.
  EXPECT_EQ(FirstDifference(m.dir.Read("COPY.OLD"), golden), "");
  // The persistent modes come back with the position restore, as at start-up.
  RestorePosition(m.parts, m.tools, m.fixtures);
  const std::string saved = WithoutSection(golden, "Simulator");
  // WithoutSection returns its text unchanged when the section is not found, so equality would
  // mean that nothing was cut.
  ASSERT_NE(saved, golden) << "every example has a simulator section";
  // An empty name saves to the file that was loaded, as the next comparison of COPY.INI shows.
  ASSERT_EQ(SaveConfiguration("", m.parts), ResultCode::Ok) << m.problem.Text();
  EXPECT_EQ(FirstDifference(m.dir.Read("COPY.INI"), saved), "");
  ASSERT_EQ(SaveConfiguration(m.dir.File("OTHER.INI"), m.parts), ResultCode::Ok);
  EXPECT_EQ(FirstDifference(m.dir.Read("OTHER.INI"), saved), "");
  // Saving under a new name also makes that the held configuration name, so a later save with an
  // empty name would go there.
  EXPECT_EQ(m.config.ConfigFileName, m.dir.File("OTHER.INI"));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleGolden,
                         ::testing::Values("MILL3IN.INI", "LATHE2MM.INI", "MILL4MM.INI"));

TEST(ExampleContent, TheExamplesDescribeTheirMachines) {
  struct Case {
    const char* file;
    int axes;
    bool imperial;
    MachineType type;
    // One letter for each axis in axis order: axis n is compared with letters[n - 1].
    const char* letters;
  };
  const Case cases[] = {{"MILL3IN.INI", 3, true, MachineType::MillDrill, "XYZ"},
                        {"LATHE2MM.INI", 2, false, MachineType::LatheD, "XZ"},
                        {"MILL4MM.INI", 4, false, MachineType::MillDrill, "XYZA"}};
  for (const Case& c : cases) {
    ConfigMachine m;
    std::ifstream in(SourcePath(std::string("examples/") + c.file), std::ios::binary);
    m.dir.Write("C.INI", std::string((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>()));
    ASSERT_EQ(LoadConfiguration(m.dir.File("C.INI"), m.parts), ResultCode::Ok) << c.file;
    EXPECT_EQ(m.config.AxisCount(), c.axes) << c.file;
    EXPECT_EQ(m.config.General.ConfiguredAsImperial, c.imperial) << c.file;
    EXPECT_EQ(m.config.General.machine_type, c.type) << c.file;
    for (int n = 1; n <= c.axes; ++n) {
      const AxisConfig& axis = m.config.Axis(n);
      EXPECT_EQ(axis.Letter(), c.letters[n - 1]) << c.file;
      EXPECT_LE(axis.MaxSpeed, 20000) << c.file;
      // The file gives a pin number; a mask other than 0 shows that the load turned it into the
      // bit for the port.
      EXPECT_NE(axis.StepMask, 0) << c.file;
      EXPECT_TRUE(m.config.Line(32 + n).Enabled) << c.file << " home switch " << n;
    }
    for (int line : {io::kSpindleOn, io::kSpindleFwd, io::kCoolantA, io::kEmergencyStop,
                     io::kLimit1, io::kTouchProbe, io::kSpindleIndex, io::kDriveEnable1}) {
      EXPECT_TRUE(m.config.Line(line).Enabled) << c.file << " line " << line;
    }
  }
  // Only this example has a fourth axis, so its linear or rotary setting is checked apart from the
  // table.
  ConfigMachine m;
  std::ifstream in(SourcePath("examples/MILL4MM.INI"), std::ios::binary);
  m.dir.Write("C.INI", std::string((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>()));
  ASSERT_EQ(LoadConfiguration(m.dir.File("C.INI"), m.parts), ResultCode::Ok);
  EXPECT_FALSE(m.config.Axis(4).IsLinear) << "A is rotary";
}

// Nothing in this text ends the load: a bad value gives way to its default, and the rewrite
// repairs only the layout, not the values. The later save then writes the values actually held.
TEST(DeviantFile, LoadsWithDefaultsAndIsRewrittenInNormalForm) {
  ConfigMachine m;
  const std::string long_description(90, 'd');
  std::string text;
  text += "; a comment first\r\n\r\n   \r\n";
  text += "[General]\n";
  text += "NumberOfAxes=2\r\n";
  text += "ReverseDelay(ms)=5 ;five ms\r\n";  // a trailing comment spoils the number
  text += "Default_Feed=abc\n";
  text += "Verbose=No\r\n";
  text += "Mystery=42\n";  // unknown key
  text += "Metric_Places= 3\n";
  text += "IniDescription=" + long_description + "\n";  // over 80 characters: cut
  // The explicit length of 11 keeps both NUL bytes; built from the bare literal, the string would
  // end after "Nul".
  text += std::string("Nul\0Line=1\0", 11) + "\n";
  text += "\n\n[AXIS1]\nDesignator=X\nStepPin=3\n";
  text += "junk before [AXIS2] and after\r\n";  // text before "[" is allowed
  text += "Designator=Z\nSlow_Jog=90;slow\n";
  text += "[general]\nNumberOfAxes=5\n";  // a second General is never read
  text += "[Jog_KeyBoard]\nMappedKey7=kyF1:kyF2\nMappedKey8=kyBogus:kyF2\n";
  m.dir.Write("DEV.INI", text);
  const std::string file = m.dir.File("DEV.INI");

  ASSERT_EQ(LoadConfiguration(file, m.parts), ResultCode::Ok) << m.problem.Text();
  const GeneralConfig& g = m.config.General;
  EXPECT_EQ(g.NumberOfAxes, 2);
  // "5 ;five ms" is not a number as a whole, so the default 0 is taken rather than the leading 5.
  EXPECT_EQ(g.ReverseDelay_ms, 0);
  EXPECT_EQ(g.Default_Feed, 10);
  EXPECT_FALSE(g.Verbose);
  EXPECT_EQ(g.Metric_Places, 3);
  // The limit of 80 counts the whole line: "IniDescription=" takes 15 characters, which leaves 65
  // of the 90.
  EXPECT_EQ(g.IniDescription, std::string(65, 'd'));
  EXPECT_EQ(g.ListExt, ".CNC");
  EXPECT_EQ(g.PointFilename, ".\\POINTS.DAT");
  EXPECT_EQ(m.config.Axis(1).Designator, "X");
  EXPECT_EQ(m.config.Axis(1).StepMask, OutputPinMask(3));
  EXPECT_EQ(m.config.Axis(2).Designator, "Z");
  EXPECT_EQ(m.config.Axis(2).Slow_Jog, 50);
  // The entry is chosen by the code of the key on the left, kyF1 = 59, and not by the 7 in
  // MappedKey7; kyF2 is 60.
  EXPECT_EQ(m.config.JogKeys.Entry[59].MappedCode, 60);
  const std::string trace = m.Trace();
  EXPECT_NE(trace.find("Remapping: kyF1:kyF2\r\n"), std::string::npos);
  EXPECT_NE(trace.find("Remapping: kyBogus:kyF2\r\n   *** Error: Invalid KeyName(s) ***\r\n"),
            std::string::npos);

  EXPECT_EQ(m.dir.Read("DEV.OLD"), text);
  // Normal form ends lines with CR LF, drops empty lines and puts one before each section header.
  // The line of three spaces is not empty and stays, as do the NUL bytes and the unreadable
  // values; an empty VARS section is added at the end.
  EXPECT_EQ(FirstDifference(m.dir.Read("DEV.INI"),
            CrLf({"; a comment first", "   ", "", "[General]", "NumberOfAxes=2",
                  "ReverseDelay(ms)=5 ;five ms", "Default_Feed=abc", "Verbose=No", "Mystery=42",
                  "Metric_Places= 3", "IniDescription=" + std::string(65, 'd'),
                  std::string("Nul\0Line=1\0", 11), "", "[AXIS1]", "Designator=X", "StepPin=3",
                  "", "junk before [AXIS2] and after", "Designator=Z", "Slow_Jog=90;slow", "",
                  "[general]", "NumberOfAxes=5", "", "[Jog_KeyBoard]", "MappedKey7=kyF1:kyF2",
                  "MappedKey8=kyBogus:kyF2", "", "[VARS]", ""})),
            "");

  // A save writes only what the model holds: comments and unknown keys are gone.
  ASSERT_EQ(SaveConfiguration("", m.parts), ResultCode::Ok);
  const std::string saved = m.dir.Read("DEV.INI");
  EXPECT_EQ(saved.find("Mystery"), std::string::npos);
  EXPECT_EQ(saved.find("comment"), std::string::npos);
  // The save numbers the entry by its key code, so what was read as MappedKey7 comes back as
  // MappedKey59.
  EXPECT_NE(saved.find("\r\nMappedKey59=kyF1:kyF2\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nDefault_Feed=10.000000000000\r\n"), std::string::npos);
}

}  // namespace
}  // namespace moltrane
