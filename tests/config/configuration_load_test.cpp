// The configuration load's checks, treatments and messages, and what the save makes of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/config_settings.h"
#include "config/configuration_file.h"
#include "config/offset_file.h"
#include "config/position_file.h"
#include "config_fixture.h"

namespace moltrane {
namespace {

using testing::ConfigMachine;

// A small valid file: one step and direction axis and whatever the case adds.
std::string OneAxis(const std::string& general, const std::string& rest = "",
                    const std::string& designator = "X") {
  // The general text stands before the AXIS1 header and so extends General, though it may open
  // further sections itself. The rest begins inside AXIS1 and may do the same.
  return "[General]\nNumberOfAxes=1\n" + general + "[AXIS1]\nDesignator=" + designator + "\n" +
         rest;
}

// Loads each text on a fresh machine and checks both outcomes. A refused file must leave no trace:
// no axes in the model, the file unchanged, no backup and the ini file closed again.
TEST(LoadConfiguration, ChecksThatEndTheLoad) {
  struct Case {
    std::string text;
    std::string problem;  // empty: the load succeeds
  };
  // Limits come in pairs where possible: 8 axes load and 9 do not, 1000 ms loads and 1000.5 does
  // not, 120000 loads and 120001 does not. Pins are checked by direction, so 10 is refused as an
  // output and 2 as an input, but a line with Enabled=NO and the step pin of a phase drive are not
  // checked. A speed, acceleration or step increment that is no finite positive number ends the
  // load instead of falling back to a default; 1e400 is beyond the range of a double.
  const Case cases[] = {
      {"[General]\nNumberOfAxes=0\n", "Number of Axes in @ is bad"},
      {"[General]\nNumberOfAxes=9\n", "Number of Axes in @ is bad"},
      {"[General]\nNumberOfAxes=x\n", "Number of Axes in @ is bad"},
      {"[General]\nNumberOfAxes=8\n", ""},
      {OneAxis("ReverseDelay(ms)=1000\n"), ""},
      {OneAxis("ReverseDelay(ms)=1000.5\n"), "Bad value for ReverseDelay(ms)"},
      {OneAxis("ReverseDelay(ms)=-1\n"), "Bad value for ReverseDelay(ms)"},
      {OneAxis("TurretIndexTime(ms)=120000\n"), ""},
      {OneAxis("TurretIndexTime(ms)=120001\n"), "Bad value for TurretIndexTime(ms)"},
      {OneAxis("ColletOpenTime(ms)=1e6\n"), "Bad value for ColletOpenTime(ms)"},
      {OneAxis("ColletCloseTime(ms)=-5\n"), "Bad value for ColletCloseTime(ms)"},
      {OneAxis("", "IsStep/Dir=False\nStepPin=0\n"), ""},
      {OneAxis("", "StepPin=10\n"), "AXIS1 step pin set to invalid value "},
      {OneAxis("", "DirPin=15\n"), "AXIS1 direction pin set to invalid value "},
      {OneAxis("", "PortAddress=888\n"), ""},
      {OneAxis("", "PortAddress=$2F8\n"), "AXIS1 set to unrecognized Port address: $2F8"},
      {OneAxis("", "PortAddress=0x3bc\n"), "AXIS1 set to unrecognized Port address: 0x3bc"},
      {OneAxis("", "[TOUCH_PROBE_(INPUT)]\nEnabled=YES\nPin=2\n"),
       "Touch Probe (In) pin set to invalid value."},
      {OneAxis("", "[SPINDLE_ON_(OUTPUT)]\nEnabled=YES\nPin=10\n"),
       "Spindle Power (Out) pin set to invalid value."},
      {OneAxis("", "[TOUCH_PROBE_(INPUT)]\nEnabled=YES\nPin=15\nPortAddress=LPT9\n"),
       "TOUCH_PROBE_(INPUT) set to unrecognized Port address: LPT9"},
      {OneAxis("", "[TOUCH_PROBE_(INPUT)]\nEnabled=NO\nPin=2\n"), ""},
      // Axis values the step loop cannot run with.
      {OneAxis("", "StepIncrement=0.0001\nMaxSpeed=1\nAcceleration=0.5\nStartSpeed=0\n"), ""},
      {OneAxis("", "StepIncrement=0\n"), "AXIS1 StepIncrement set to invalid value"},
      {OneAxis("", "StepIncrement=-0.001\n"), "AXIS1 StepIncrement set to invalid value"},
      {OneAxis("", "StepIncrement=abc\n"), "AXIS1 StepIncrement set to invalid value"},
      {OneAxis("", "StepIncrement=\n"), "AXIS1 StepIncrement set to invalid value"},
      {OneAxis("", "MaxSpeed=0\n"), "AXIS1 MaxSpeed set to invalid value"},
      {OneAxis("", "MaxSpeed=-5500\n"), "AXIS1 MaxSpeed set to invalid value"},
      {OneAxis("", "MaxSpeed=inf\n"), "AXIS1 MaxSpeed set to invalid value"},
      {OneAxis("", "MaxSpeed=1e400\n"), "AXIS1 MaxSpeed set to invalid value"},
      {OneAxis("", "Acceleration=nan\n"), "AXIS1 Acceleration set to invalid value"},
      {OneAxis("", "Acceleration=0\n"), "AXIS1 Acceleration set to invalid value"},
      {OneAxis("", "Acceleration=2500 ; fast\n"), "AXIS1 Acceleration set to invalid value"},
      {"[General]\nNumberOfAxes=2\n[AXIS1]\nDesignator=X\n[AXIS2]\nDesignator=Y\nMaxSpeed=abc\n",
       "AXIS2 MaxSpeed set to invalid value"},
  };
  for (const Case& c : cases) {
    ConfigMachine m;
    const std::string file = m.dir.File("T.INI");
    // A VARS section must not make a failed load rewrite the file.
    const std::string text = c.text + "[VARS]\n5=x\n";
    m.dir.Write("T.INI", text);
    const ResultCode result = LoadConfiguration(file, m.parts);
    if (c.problem.empty()) {
      EXPECT_EQ(result, ResultCode::Ok) << c.text << m.problem.Text();
      EXPECT_TRUE(m.config.Valid());
      continue;
    }
    std::string expected = c.problem;
    // The message contains the full path, which is known only once the temporary directory exists,
    // so the table holds "@" in its place.
    if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, file);
    EXPECT_EQ(result, ResultCode::Problem) << c.text;
    EXPECT_EQ(m.problem.Text(), expected) << c.text;
    // A refused load leaves the model with no axes, not with the part read before the bad value.
    EXPECT_EQ(m.config.AxisCount(), 0) << c.text;
    EXPECT_EQ(m.dir.Read("T.INI"), text) << "a failed load leaves the file alone: " << c.text;
    EXPECT_FALSE(std::filesystem::exists(m.dir.File("T.OLD"))) << c.text;
    EXPECT_FALSE(m.ini.Loaded()) << c.text;
  }
}

// A file that can't be opened is refused before the model is touched, so the earlier configuration
// name survives. The operator's message names the file, and the system's reason goes to the trace.
TEST(LoadConfiguration, AMissingFileChangesNothing) {
  ConfigMachine m;
  m.config.ConfigFileName = "before.ini";
  const std::string file = m.dir.File("none.ini");
  EXPECT_EQ(LoadConfiguration(file, m.parts), ResultCode::Problem);
  EXPECT_EQ(m.problem.Text(), "Error opening " + file + ".");
  EXPECT_EQ(m.config.ConfigFileName, "before.ini");
  EXPECT_NE(m.Trace().find("No such file or directory"), std::string::npos);
}

// Follows single values through the load: some are reshaped, some fall back to a fixed value and
// some keep what the model held before. The later loops load into the same machine again, so each
// case starts from the result of the one before.
TEST(LoadConfiguration, TreatmentsOfValues) {
  ConfigMachine m;
  m.config.General.IniDescription = "held before";
  m.config.General.machine_type = MachineType::LatheD;
  m.dir.Write("T.INI", OneAxis("ListExt=..nc\nListDir=C:\\CNC\\\\\nToolDir=\nToolExt=tap\n"
                               "MachineType=Lathe\n[Dialect]\nArcIJKMode=259\nG04Letter=Xray\n"
                               "Jump_Target=\n",
                               "", ""));
  ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok) << m.problem.Text();
  const GeneralConfig& g = m.config.General;
  // The file has no IniDescription line, and for this key that means the earlier text stays.
  EXPECT_EQ(g.IniDescription, "held before");
  EXPECT_EQ(g.ListExt, ".nc");
  // The file holds two backslashes at the end; a directory is kept with exactly one.
  EXPECT_EQ(g.ListDir, "C:\\CNC\\");
  EXPECT_EQ(g.ToolExt, ".tap");
  EXPECT_EQ(g.machine_type, MachineType::LatheD) << "an unknown type keeps the previous one";
  // With ToolDir empty, the tool file is placed in the directory of the configuration, and its
  // extension is ToolExt after the dot was added.
  EXPECT_EQ(m.config.ToolFilePath, m.dir.Path().string() + "/moltrane.tap");
  EXPECT_EQ(m.config.Working.ToolFilePath, m.config.ToolFilePath);
  EXPECT_EQ(m.config.Dialect.ArcIJKMode, 3) << "one byte: 259 is 3";
  EXPECT_EQ(m.config.Dialect.G04Letter, "X");
  // A key present with nothing after "=" gives an empty text, unlike the designator below, where
  // empty becomes "?".
  EXPECT_EQ(m.config.Dialect.Jump_Target, "");
  EXPECT_EQ(m.config.Axis(1).Designator, "?");
  EXPECT_EQ(m.config.ConfigFileName, m.dir.File("T.INI"));

  struct TypeCase {
    const char* text;
    MachineType type;
  };
  // Type names are matched without regard to case.
  for (const TypeCase c : {TypeCase{"milldrill", MachineType::MillDrill},
                           TypeCase{"LATHER", MachineType::LatheR},
                           TypeCase{"notype", MachineType::NoType}}) {
    m.dir.Write("T.INI", OneAxis(std::string("MachineType=") + c.text + "\n"));
    ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok);
    EXPECT_EQ(m.config.General.machine_type, c.type) << c.text;
  }
  struct ModeCase {
    const char* text;
    int mode;
  };
  // A mode outside 1 to 3 becomes 1. The 259 above passes because the byte is taken before the
  // range is tested: 259 - 256 = 3.
  for (const ModeCase c : {ModeCase{"0", 1}, ModeCase{"4", 1}, ModeCase{"2", 2},
                           ModeCase{"-1", 1}}) {
    m.dir.Write("T.INI", OneAxis(std::string("[Dialect]\nArcIJKMode=") + c.text + "\n"));
    ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok);
    EXPECT_EQ(m.config.Dialect.ArcIJKMode, c.mode) << c.text;
  }
}

TEST(LoadConfiguration, DirectoryAndExtensionForms) {
  struct Case {
    const char* in;
    const char* dir;
    const char* ext;
  };
  // Every input goes through both functions, which explains the odd extensions. An extension loses
  // its leading dots, is cut to three characters and gets one dot, so "parts" gives ".par" and
  // "...nc" gives ".nc". A directory has its trailing separators reduced to one, or gets one if it
  // had none, but an empty name or one made of separators alone ends up empty.
  const Case cases[] = {{"", "", ""},
                        {"\\\\", "", ".\\\\"},
                        {"C:\\CNC\\\\", "C:\\CNC\\", ".C:\\"},
                        {"/home/op/parts//", "/home/op/parts/", "./ho"},
                        {"parts", "parts/", ".par"},
                        {"...nc", "...nc/", ".nc"}};
  for (const Case& c : cases) {
    EXPECT_EQ(NormalDirectory(c.in), c.dir) << c.in;
    EXPECT_EQ(NormalExtension(c.in), c.ext) << c.in;
  }
}

// A phase drive has patterns in place of step and direction pins, so StepPin=0 does not stop this
// load.
TEST(LoadConfiguration, PhaseDrivesAndTheirPatterns) {
  ConfigMachine m;
  m.dir.Write("T.INI", OneAxis("", "IsStep/Dir=False\nPhases=40\nPhase1=1x0\nStepPin=0\n"));
  ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok);
  const AxisConfig& axis = m.config.Axis(1);
  EXPECT_EQ(axis.Phases, 16) << "held to the largest cycle";
  // The pattern text is in capitals and filled up with X to 12 places, so the 3 given characters
  // are followed by 9. A phase without a line in the file reads as X throughout.
  EXPECT_EQ(PhasePatternText(axis, 1), "1X0XXXXXXXXX");
  EXPECT_EQ(PhasePatternText(axis, 2), "XXXXXXXXXXXX");
  ASSERT_EQ(SaveConfiguration("", m.parts), ResultCode::Ok);
  const std::string saved = m.dir.Read("T.INI");
  EXPECT_NE(saved.find("\r\nPhases=16\r\nPhase1=1X0XXXXXXXXX\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("StepPin"), std::string::npos) << "no pins for a phase drive";
}

// The first part reads one remapping at a time and checks the whole key table; the second writes
// remappings and loads them back. A bad remapping never fails the load, so the trace is the only
// sign of it.
TEST(LoadConfiguration, JogKeyRemappingBothWays) {
  struct Case {
    const char* value;
    int from;
    int to;  // -1: rejected
  };
  // Either side may be a key name in any case or a decimal code, with blanks around it. A missing
  // side, a missing colon or a code such as 200 is refused. Mapping a key to itself is accepted
  // and changes nothing.
  const Case cases[] = {{"kyF1:kyF2", 59, 60},     {"59:60", 59, 60},
                        {" kyf1 : KYF2 ", 59, 60}, {"kyF1:200", 59, -1},
                        {"kyF1", 59, -1},          {"90:91", 90, 91},
                        {":kyF2", 0, -1},          {"kyA:kyA", 30, 30}};
  for (const Case& c : cases) {
    ConfigMachine m;
    // The number 99 matches none of the expected codes, which shows that the value alone decides
    // the entry.
    m.dir.Write("T.INI", OneAxis("", std::string("[Jog_KeyBoard]\nMappedKey99=") + c.value + "\n"));
    ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok);
    const std::string trace = m.Trace();
    EXPECT_NE(trace.find(std::string("Remapping: ") + c.value), std::string::npos) << c.value;
    const bool rejected = trace.find("   *** Error: Invalid KeyName(s) ***") != std::string::npos;
    EXPECT_EQ(rejected, c.to < 0) << c.value;
    if (c.to >= 0) {
      EXPECT_EQ(m.config.JogKeys.Entry[c.from].MappedCode, c.to) << c.value;
    }
    for (int code = 0; code < kJogKeyCount; ++code) {
      // Apart from an accepted source key, each entry must still map to itself; after a refusal
      // that includes the source key as well.
      if (code != c.from || c.to < 0) {
        EXPECT_EQ(m.config.JogKeys.Entry[code].MappedCode, code) << c.value << " " << code;
      }
    }
  }
  ConfigMachine m;
  m.config.General.NumberOfAxes = 1;
  m.config.Axis(1).StepPin = 2;
  m.config.Axis(1).DirPin = 3;
  m.config.Axis(1).MaxSpeed = 5500;  // the initial 0 would not load back
  // The load derives the masks from the pins it reads. Pins set directly need this call.
  DeriveAxisMasks(m.config.Axis(1));
  m.config.JogKeys.Entry[59].MappedCode = 60;
  m.config.JogKeys.Entry[90].MappedCode = 72;
  // A key mapped to itself needs no line; the expected text below goes from key 90 straight to the
  // next section.
  m.config.JogKeys.Entry[30].MappedCode = 30;
  ASSERT_EQ(SaveConfiguration(m.dir.File("S.INI"), m.parts), ResultCode::Ok);
  const std::string saved = m.dir.Read("S.INI");
  // Code 90 has no key name, so it is written as a number padded to three places, " 90". The
  // reader skips that blank, as the reload below confirms.
  EXPECT_NE(saved.find("\r\n[Jog_KeyBoard]\r\nMappedKey59=kyF1:kyF2\r\nMappedKey90= 90:kyUpArrow\r\n"
                       "\r\n[Persistent]"),
            std::string::npos);
  ConfigMachine again;
  again.dir.Write("S.INI", saved);
  ASSERT_EQ(LoadConfiguration(again.dir.File("S.INI"), again.parts), ResultCode::Ok);
  EXPECT_EQ(again.config.JogKeys.Entry[90].MappedCode, 72);
}

// Variable 7 is held before the load and only 12 is usable in the file, so the pair shows what
// happened. Loading without merging empties the store first, merging keeps 7 beside 12, and with
// loading off the section is ignored.
TEST(LoadConfiguration, VarsSectionFollowsTheLoadAndMergeSwitches) {
  struct Case {
    bool load;
    bool merge;
    const char* var12;
    const char* var7;
  };
  const Case cases[] = {{true, false, "3.5", ""},
                        {true, true, "3.5", "old"},
                        {false, false, "", "old"}};
  for (const Case& c : cases) {
    ConfigMachine m;
    ProblemText problem;
    m.vars.SetVariable(7, "old", problem);
    m.vars.load_switch = c.load;
    m.vars.merge_switch = c.merge;
    // Besides the good line there is a name that is no number, an empty value and a number too
    // high to be kept.
    m.dir.Write("T.INI", OneAxis("", "[VARS]\n12=3.5\nabc=1\n13=\n1000=scratch\n"));
    ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok);
    EXPECT_EQ(m.vars.GetVariable(12), c.var12);
    EXPECT_EQ(m.vars.GetVariable(7), c.var7);
    const std::string rewritten = m.dir.Read("T.INI");
    EXPECT_EQ(rewritten.find("abc"), std::string::npos) << "the section is the store's";
    EXPECT_EQ(rewritten.find("1000="), std::string::npos) << "1000 and above are not kept";
    // Equal first and last positions mean that the rewrite did not add a second VARS section
    // beside the one it read.
    EXPECT_EQ(rewritten.find("[VARS]"), rewritten.rfind("[VARS]"));
  }
}

// Also covers the home settings, which are written only for an axis whose home switch is enabled.
TEST(SaveConfiguration, BacklashBelowAMillionthIsNotWritten) {
  ConfigMachine m;
  m.config.General.NumberOfAxes = 2;
  for (int n = 1; n <= 2; ++n) {
    m.config.Axis(n).StepPin = 2;
    m.config.Axis(n).DirPin = 3;
    m.config.Axis(n).MaxSpeed = 5500;  // the initial 0 would not load back
    DeriveAxisMasks(m.config.Axis(n));
  }
  m.config.Axis(1).Backlash = 0.0000005;
  // A negative backlash larger than the limit in size is written, so the limit applies to the
  // magnitude and not to the signed value.
  m.config.Axis(2).Backlash = -0.002;
  m.config.Line(io::kHomeSwitch1 + 1).Enabled = true;  // axis 2's home switch
  m.config.Line(io::kHomeSwitch1 + 1).PinMask = InputPinMask(10);
  const std::string file = m.dir.File("S.INI");
  ASSERT_EQ(SaveConfiguration(file, m.parts), ResultCode::Ok);
  const std::string saved = m.dir.Read("S.INI");
  EXPECT_EQ(saved.find("Backlash=0.000000500000"), std::string::npos);
  EXPECT_NE(saved.find("Backlash=-0.002000000000"), std::string::npos);
  EXPECT_EQ(saved.find("HomePosition"), saved.rfind("HomePosition")) << "only axis 2 has one";
  EXPECT_NE(saved.find("HomeInPositiveDir=false"), std::string::npos);
  // The file has no Backlash line for axis 1. Setting 1 first proves that the load resets a
  // missing backlash to 0 and that the 0 is not left over.
  m.config.Axis(1).Backlash = 1;
  ASSERT_EQ(LoadConfiguration(file, m.parts), ResultCode::Ok);
  EXPECT_EQ(m.config.Axis(1).Backlash, 0);
}

// Covers two different failures: a target whose folder does not exist, and an ini file that is
// already in use.
TEST(SaveConfiguration, FailuresGiveTheSystemsMessage) {
  ConfigMachine m;
  m.config.General.NumberOfAxes = 1;
  const std::string file = m.dir.File("no/folder/S.INI");
  EXPECT_EQ(SaveConfiguration(file, m.parts), ResultCode::Problem);
  EXPECT_EQ(m.problem.Text(), "Could not save " + file);
  EXPECT_NE(m.Trace().find("No such file or directory"), std::string::npos);
  // This succeeds only because the failed save before it did not leave the ini file open. Once
  // created, it makes the next save fail before any file is written.
  ASSERT_TRUE(m.ini.Create(";busy"));
  EXPECT_EQ(SaveConfiguration("", m.parts), ResultCode::Problem);
  EXPECT_EQ(m.problem.Text(), "Error, could not create ini file");
}

// Shows the two ways for a unit to keep a section. Spindle Map stays in the ini file's line list
// and is read and written by key in the configuration hooks; SIMULATOR is taken out of that list
// on reading and put back by the save hook.
TEST(ConfigurationHooks, UnitsReadAndWriteTheirOwnSections) {
  ConfigMachine m;
  std::string seen;
  // The arguments are key, section and default, so "none" would show that the hook ran without
  // finding the section.
  m.config.HookAfterLoad.push_back(
      [&seen](IniFile& ini) { seen = ini.ReadString("Rate", "Spindle Map", "none"); });
  m.config.HookAfterSave.push_back(
      [](IniFile& ini) { ini.WriteString("Rate", "Spindle Map", "fast"); });
  // A unit that holds its own section outside the line list, as the simulated machine does.
  std::vector<std::string> held;
  // Returning true claims the section, and the handler set just before receives its lines from
  // then on. Returning false leaves other sections to the normal reading.
  m.ini.AddSectionHook([&m, &held](const std::string& header) {
    if (header != "[SIMULATOR]") return false;
    m.ini.SetLineHandler([&held](const std::string& line) { held.push_back(line); });
    return true;
  });
  m.ini.AddSaveHook([&m, &held](std::vector<std::string>& lines) {
    // The save hook belongs to the ini file, which also writes offset files. Without this test the
    // section would end up in those as well.
    if (!HoldsConfiguration(m.ini, m.config)) return;
    lines.emplace_back("[SIMULATOR]");
    lines.insert(lines.end(), held.begin(), held.end());
    // The empty line closes the section, since the VARS header follows directly in the file.
    lines.emplace_back();
  });
  m.dir.Write("T.INI", OneAxis("", "[Spindle Map]\nRate=slow\n[SIMULATOR]\nProbeZ=-1\n"));
  ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok);
  EXPECT_EQ(seen, "slow");
  EXPECT_EQ(held, std::vector<std::string>{"ProbeZ=-1"});
  ASSERT_EQ(SaveConfiguration("", m.parts), ResultCode::Ok);
  const std::string saved = m.dir.Read("T.INI");
  EXPECT_NE(saved.find("\r\n[Persistent]\r\n"), std::string::npos);
  EXPECT_LT(saved.find("[Persistent]"), saved.find("[Spindle Map]\r\nRate=fast\r\n"));
  // The order is fixed: sections written by the configuration hooks, then what the save hook adds,
  // then VARS last.
  EXPECT_NE(saved.find("\r\n[SIMULATOR]\r\nProbeZ=-1\r\n\r\n[VARS]\r\n\r\n"), std::string::npos);
  // The exit's position save keeps the section; an offset file does not get it.
  m.state.NoPositionSave = true;
  SavePosition(m.parts);
  EXPECT_NE(m.dir.Read("T.INI").find("\r\n[SIMULATOR]\r\nProbeZ=-1\r\n"), std::string::npos);
  ASSERT_EQ(SaveOffsetFile(m.dir.File("T.TL"), m.parts, m.tools, m.fixtures), ResultCode::Ok);
  EXPECT_EQ(m.dir.Read("T.TL").find("SIMULATOR"), std::string::npos);
}

// The load selects the plane by running a block through execute_block, G17 for a mill and G18 for
// both lathes, and NoType runs none.
TEST(ConfigurationHooks, TheLoadSelectsTheDefaultPlane) {
  struct Case {
    const char* type;
    const char* block;
  };
  for (const Case c : {Case{"MillDrill", "G17"}, Case{"LatheR", "G18"}, Case{"LatheD", "G18"},
                       Case{"NoType", ""}}) {
    ConfigMachine m;
    std::vector<std::string> blocks;
    // The replacement only records the block, so the test sees what the load asks for without an
    // interpreter.
    m.parts.execute_block = [&blocks](const std::string& block) { blocks.push_back(block); };
    m.dir.Write("T.INI", OneAxis(std::string("MachineType=") + c.type + "\n"));
    ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok);
    EXPECT_EQ(blocks.size(), std::string(c.block).empty() ? 0u : 1u) << c.type;
    if (!blocks.empty()) {
      EXPECT_EQ(blocks[0], c.block);
    }
  }
  ConfigMachine m;
  m.dir.Write("T.INI", OneAxis("MachineType=LatheD\n"));
  ASSERT_EQ(LoadConfiguration(m.dir.File("T.INI"), m.parts), ResultCode::Ok);
  // G18 is the XZ plane, so both ways lead to the same modal state.
  EXPECT_EQ(m.modal.plane, Plane::XZ) << "without the executor the plane is set directly";
}

// Together with the lookups below, this makes each order a full list of the table: a setting added
// to the table but left out of an order would fail here.
TEST(SettingsTable, EachOrderNamesEveryPlainSettingOnce) {
  for (const Setting& setting : AllSettings()) {
    const auto loads = std::count(LoadOrder().begin(), LoadOrder().end(), setting.key);
    const auto saves = std::count(SaveOrder().begin(), SaveOrder().end(), setting.key);
    // The axis count is not part of the load order, though the save order does include it.
    EXPECT_EQ(loads, setting.key == "NumberOfAxes" ? 0 : 1) << setting.key;
    EXPECT_EQ(saves, 1) << setting.key;
  }
  // The other direction: a misspelt or removed key in an order has no setting, which the counts
  // above would not notice.
  for (std::string_view key : LoadOrder()) EXPECT_NE(FindSetting(key), nullptr) << key;
  for (std::string_view key : SaveOrder()) EXPECT_NE(FindSetting(key), nullptr) << key;
}

}  // namespace
}  // namespace moltrane
