// The configuration file commands on the example mill in a temporary folder: save with and
// without the user variables, save as with its names, load with the variables merged, replaced
// or left, the position saved to the file it belongs to first, a load that fails, and the ports
// reset with its offer to save.
#include "ui/configuration_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config_dialog_rig.h"

namespace moltrane {
namespace {

using testing::DialogRig;
using testing::Repeat;
using testing::Script;

struct FilesRig : DialogRig {
  FilesRig() { machine.vars.changed = false; }
  // The picker's name field emptied, the name typed and taken.
  void Pick(const std::string& name) { ui.Keys(Script(Repeat(keys::kBackspace, 8), name.c_str(), keys::kEnter)); }
  std::string Machine() const { return dir.File("MACHINE.INI"); }
  // This is a plain substring search over the whole file, blind to sections, so the text looked
  // for has to be distinctive enough by itself.
  bool Holds(const std::string& file, const std::string& text) const {
    return dir.Read(file).find(text) != std::string::npos;
  }
  // The parts and the status belong to the base rigs and so exist before this member, which is
  // built from them.
  ConfigurationFiles files{parts, status};
};

TEST(ConfigurationFiles, SaveAsNames) {
  // An extension of one or three characters is kept, while the six of "CONFIG" and the empty one
  // after a closing dot get ".ini" added. The dot in the folder "v1.2" does not count as an
  // extension of the name.
  const std::pair<const char*, const char*> cases[] = {
      {"MILL", "MILL.ini"},
      {"MILL.CONFIG", "MILL.CONFIG.ini"},
      {"MILL.INI", "MILL.INI"},
      {"MILL.A", "MILL.A"},
      {"/cnc/v1.2/MILL", "/cnc/v1.2/MILL.ini"},
      {"MILL.", "MILL..ini"},
  };
  for (const auto& [chosen, saved] : cases) EXPECT_EQ(ConfigurationSaveName(chosen), saved) << chosen;
}

TEST(ConfigurationFiles, SaveAsWritesUnderTheNameGivenWhichBecomesCurrent) {
  for (const char* typed : {"MILL", "MILL.CONFIG"}) {
    SCOPED_TRACE(typed);
    FilesRig rig;
    const std::string saved = rig.dir.File(std::string(typed) + ".ini");
    // Pick only queues the keys. They have to be in place before SaveAs opens the picker that
    // takes them.
    rig.Pick(typed);
    rig.files.SaveAs();
    EXPECT_TRUE(rig.ui.terminal.ScriptDone());
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(rig.machine.config.ConfigFileName, saved);
    EXPECT_EQ(rig.Boxes(), (std::vector<std::string>{
                               " User Variables  / Do you want to save the|user variables to the| configuration file?",
                               " Success!  / Configuration data saved to:|" + saved}));
  }
}

TEST(ConfigurationFiles, SaveAsksAboutTheVariablesForThisSaveOnly) {
  struct Case {
    const char* name;
    int answer;
    bool written;    // the file was written
    bool has_vars;   // with variable 12 in it
  };
  const Case cases[] = {{"Yes", 0, true, true}, {"No", 1, true, false}, {"Esc", Operator::kEscaped, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilesRig rig;
    // The marker replaces the file after the configuration was loaded, so any save at all can be
    // told from none by the text no longer being there.
    rig.dir.Write("MACHINE.INI", "untouched");
    ProblemText problem;
    rig.machine.vars.SetVariable(12, "3.5", problem);
    rig.op.AnswerButton(c.answer);
    rig.files.Save();
    EXPECT_EQ(rig.dir.Read("MACHINE.INI") != "untouched", c.written);
    EXPECT_EQ(rig.Holds("MACHINE.INI", "12=3.5"), c.has_vars);
    // Answering No leaves the variables out of this one save. The switch must be on again
    // afterwards, or later saves would silently drop them too.
    EXPECT_TRUE(rig.machine.vars.save_switch);
    std::vector<std::string> boxes = {
        " User Variables  / Do you want to save the|user variables to the| configuration file?"};
    if (c.written) boxes.push_back(" Done  / Configuration data saved to:|" + rig.Machine());
    EXPECT_EQ(rig.Boxes(), boxes);
  }
}

TEST(ConfigurationFiles, ASaveThatFailsIsReported) {
  FilesRig rig;
  const std::string name = rig.dir.File("missing/MACHINE.INI");
  rig.machine.config.ConfigFileName = name;
  rig.files.Save();
  // The variables question comes first and the problem second; the size is asserted because the
  // second box is indexed next.
  ASSERT_EQ(rig.Boxes().size(), 2u);
  EXPECT_EQ(rig.Boxes()[1], " Problem  / Could not save " + name);
}

// OTHER.INI: the mill again, its description changed and variable 12 in its VARS section.
struct LoadRig : FilesRig {
  LoadRig() {
    std::string text = dir.Read("MACHINE.INI");
    // 16 is the length of "3-axis inch mill". The rest of the description stays, which gives "The
    // other mill, 0.0001 in per step" after a load.
    text.replace(text.find("3-axis inch mill"), 16, "The other mill");
    // The line is added at the very end, so it lands in the VARS section only as long as that
    // section is the last one in the file.
    dir.Write("OTHER.INI", text + "12=3.5\r\n");
    ProblemText problem;
    // Variable 7 exists only in memory and 12 both in memory and in the file with another value;
    // between them they tell the three ways of loading apart.
    machine.vars.SetVariable(7, "old", problem);
    machine.vars.SetVariable(12, "x", problem);
    // The count starts again here, so that the tests see only the initialisations made by the load
    // itself.
    port_inits = 0;
  }
};

TEST(ConfigurationFiles, LoadMergesReplacesOrLeavesTheVariables) {
  struct Case {
    const char* name;
    int answer;
    std::string seven, twelve;
  };
  // Merge keeps 7 and overwrites 12, Replace clears 7 and reads 12 from the file, and Noload
  // leaves both as they were in memory.
  const Case cases[] = {{"Merge", 0, "old", "3.5"}, {"Replace", 1, "", "3.5"}, {"Noload", 2, "old", "x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRig rig;
    rig.Pick("OTHER.INI");
    rig.op.AnswerButton(c.answer);
    rig.files.Load(rig.effects);
    EXPECT_EQ(rig.machine.vars.GetVariable(7), c.seven);
    EXPECT_EQ(rig.machine.vars.GetVariable(12), c.twelve);
    EXPECT_EQ(rig.machine.config.General.IniDescription, "The other mill, 0.0001 in per step");
    EXPECT_EQ(rig.machine.config.ConfigFileName, rig.dir.File("OTHER.INI"));
    EXPECT_FALSE(rig.machine.vars.load_switch);
    EXPECT_EQ(rig.port_inits, 1);
    EXPECT_EQ(rig.effects.replaced, 1);
    EXPECT_GE(rig.status.refreshes, 1);
    EXPECT_EQ(rig.Boxes(), (std::vector<std::string>{
                               " Load User Variables?  / Merge - overwriting current values|Replace - clear variables "
                               "and reload,|Noload - do not load variables from file||",
                               " Success!  / Loaded successfully.|Ports have been reset."}));
  }
}

TEST(ConfigurationFiles, LoadFirstSavesThePositionToTheFileItBelongsTo) {
  for (const bool no_position : {false, true}) {
    SCOPED_TRACE(no_position ? "-NOPOS" : "position kept");
    LoadRig rig;
    // The switch holds back the position alone: the M01 setting is still written to the old file
    // in both rounds.
    rig.machine.state.NoPositionSave = no_position;
    rig.machine.state.MachinePosition[0] = 1.5;
    rig.machine.state.Halt_On_M01 = true;
    rig.Pick("OTHER.INI");
    rig.files.Load(rig.effects);
    EXPECT_EQ(rig.Holds("MACHINE.INI", "1=1.500000000000"), !no_position);
    EXPECT_TRUE(rig.Holds("MACHINE.INI", "Halt_On_M01=YES"));
    EXPECT_FALSE(rig.Holds("OTHER.INI", "1=1.500000000000"));
  }
}

TEST(ConfigurationFiles, ALoadThatFailsIsReportedAndLeavesThePorts) {
  LoadRig rig;
  std::string text = rig.dir.Read("OTHER.INI");
  // 14 is the length of "NumberOfAxes=3". The load refuses nine axes and names the file in its
  // message.
  text.replace(text.find("NumberOfAxes=3"), 14, "NumberOfAxes=9");
  rig.dir.Write("OTHER.INI", text);
  rig.Pick("OTHER.INI");
  rig.files.Load(rig.effects);
  EXPECT_EQ(rig.port_inits, 0);
  EXPECT_FALSE(rig.machine.config.Valid());
  // The effects are told of the replacement even though the load failed, so whoever receives that
  // call must cope with a configuration that is not valid.
  EXPECT_EQ(rig.effects.replaced, 1);
  ASSERT_EQ(rig.Boxes().size(), 2u);
  EXPECT_EQ(rig.Boxes()[1], " Problem  / Number of Axes in " + rig.dir.File("OTHER.INI") + " is bad");
}

TEST(ConfigurationFiles, NoFileChosenLoadsNothing) {
  for (const bool picked : {false, true}) {
    LoadRig rig;
    if (picked) {
      rig.Pick("OTHER.INI");
      rig.op.AnswerButton(Operator::kEscaped);  // the variables question dismissed
    } else {
      rig.ui.Keys({keys::kEsc});
    }
    rig.files.Load(rig.effects);
    EXPECT_EQ(rig.machine.config.ConfigFileName, rig.Machine());
    EXPECT_EQ(rig.port_inits, 0);
    // The last box is compared because the round with a file picked shows the variables question
    // before this warning.
    EXPECT_EQ(rig.Boxes().back(), " Warning!  / No ini data was loaded.");
  }
}

TEST(ConfigurationFiles, ResetPortsOffersASaveUnderANewName) {
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "not saved");
    FilesRig rig;
    rig.op.AnswerButton(save ? 0 : 1);
    // A name is queued only when the save is accepted. After a No the picker must not open, and
    // keys left over would fail the check that the script is done.
    if (save) rig.Pick("RESET");
    rig.files.ResetPorts();
    EXPECT_EQ(rig.port_inits, 1);
    EXPECT_GE(rig.status.refreshes, 1);
    // The first box is compared because an accepted save goes on to show boxes of its own.
    EXPECT_EQ(rig.Boxes().front(), " Success!  /   Ports have been reset.|Save current configuration?");
    EXPECT_EQ(std::filesystem::exists(rig.dir.File("RESET.ini")), save);
    EXPECT_TRUE(rig.ui.terminal.ScriptDone());
  }
}

}  // namespace
}  // namespace moltrane
