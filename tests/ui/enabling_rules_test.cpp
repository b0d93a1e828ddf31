// The enabling rules in each situation, as the menus show them (every entry greyed that cannot
// apply, every other one choosable), and as the key line and the hot keys obey them: a key of
// a command that cannot apply only beeps.
#include "ui/enabling_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "desktop_rig.h"

namespace moltrane {
namespace {

using testing::DesktopRig;

// Checks which commands can be chosen, first as sets of greyed menu ids and then through keys, a
// mouse click and the drawn screen. A test sets the configuration and the open program on a
// DesktopRig, lets the session work on them, and reads back the menus, the bells, the log or a
// saved screen. Input is queued before the session runs and ends with Alt+X, which lets Run
// return. CollectGreyed gathers the ids by calling itself on each entry's submenu, whether or not
// the entry itself is greyed.
void CollectGreyed(const std::vector<MenuItem>& items, std::set<int>& greyed) {
  for (const MenuItem& item : items) {
    if (item.greyed) greyed.insert(item.command);
    CollectGreyed(item.submenu, greyed);
  }
}

// The result is a set, so a command found in several menus counts once and the order of the menus
// does not matter when sets are compared.
std::set<int> Greyed(MenuBar& bar) {
  std::set<int> greyed;
  for (const Menu& menu : bar.Menus()) CollectGreyed(menu.items, greyed);
  return greyed;
}

enum class Open { Nothing, DiskFile, EditWindow };

struct Situation {
  const char* name;
  const char* example;  // "": no configuration
  Open open;
  bool drive_enable_line;  // line 6 (the examples' only drive enable) stays enabled
  // The complete set of greyed ids: an id too many fails the comparison just as a missing one
  // does.
  std::set<int> greyed;
};

TEST(EnablingRules, EachSituationGreysExactlyTheEntriesThatCannotApply) {
  // The sets group commands by what they need. These need only a configuration: they stay greyed
  // without one even when a program is open.
  const std::set<int> kNeedConfiguration{1106, 1107, 1301, 1302, 1303, 1314, 1315, 1502, 1505, 1508, 1513, 1514, 1515};
  // These need both a configuration and an open program, so either one missing greys them.
  const std::set<int> kRun{1401, 1402, 1403, 1407, 1408};
  // Any open program is enough for these, from disk or in the edit window, even without a
  // configuration.
  const std::set<int> kProgram{1108, 1109, 1405, 1406};
  // Only the edit window enables these; a disk file leaves them greyed.
  const std::set<int> kEdit{1103, 1104};
  // The reverse of the others: these are greyed while a program is open, whichever kind it is.
  const std::set<int> kNoProgram{1101, 1102, 1111, 1501};
  // These follow the drive-enable lines and not the open program.
  const std::set<int> kDrives{1312, 1313};
  // Joins the groups into one expected set.
  const auto all = [](std::initializer_list<std::set<int>> parts) {
    std::set<int> joined;
    for (const auto& part : parts) joined.insert(part.begin(), part.end());
    return joined;
  };
  const Situation situations[] = {
      {"no configuration", "", Open::Nothing, false, all({kNeedConfiguration, kRun, kProgram, kEdit, kDrives})},
      {"configured, nothing open", "MILL3IN.INI", Open::Nothing, true, all({kRun, kProgram, kEdit})},
      {"a disk file open", "MILL3IN.INI", Open::DiskFile, true, all({kEdit, kNoProgram})},
      {"the edit window open", "MILL3IN.INI", Open::EditWindow, true, kNoProgram},
      {"no drive-enable line", "MILL3IN.INI", Open::EditWindow, false, all({kNoProgram, kDrives})},
      {"a program open without a configuration", "", Open::DiskFile, false,
       all({kNeedConfiguration, kRun, kEdit, kNoProgram, kDrives})},
  };
  for (const Situation& s : situations) {
    SCOPED_TRACE(s.name);
    DesktopRig rig(s.example);
    rig.machine.config.Line(io::kDriveEnable1).Enabled = s.drive_enable_line;
    // At most one of the two flags is set; Open::Nothing leaves both false.
    rig.sources.disk_file = s.open == Open::DiskFile;
    rig.sources.edit_window = s.open == Open::EditWindow;
    // The line and the program flags are set before this call, so the menus read next reflect the
    // situation of this case.
    rig.session.Open(rig.loaded);
    EXPECT_EQ(Greyed(rig.session.Menus().Bar()), s.greyed);
  }
}

TEST(EnablingRules, EachDriveEnableLineEnablesTheDriveEntries) {
  for (int line : {io::kDriveEnable1, io::kDriveEnable2, io::kDriveEnable3}) {
    // A new configuration for each pass, so a line enabled in an earlier pass cannot satisfy the
    // check for this one.
    MachineConfig config;
    config.Line(line).Enabled = true;
    testing::CallLog log;
    testing::FakeSources nothing(log);
    EXPECT_TRUE(CommandEnabled(1312, CurrentFacts(config, nothing))) << line;
    EXPECT_TRUE(CommandEnabled(1313, CurrentFacts(config, nothing))) << line;
  }
}

TEST(EnablingRules, TheRulesFollowTheProgramAfterEveryEvent) {
  DesktopRig rig;
  rig.machine.config.General.Verbose = false;
  // Run From File opens a file to run from disk: the File menu opened next has New greyed.
  rig.sources.on_command = [&](int id) {
    // Stands in for opening a file: the flag changes while the session is running, so the greying
    // worked out at the start no longer holds when the File menu opens.
    if (id == 1111) rig.sources.disk_file = true;
  };
  rig.Key(0x1312);  // Ctrl+R
  rig.Alt('F');
  // Keeps the screen while the File menu is open; Esc closes the menu before the checks after Run
  // can look at it.
  rig.Look();
  rig.Key(keys::kEsc);
  rig.Alt('X');
  rig.Run();
  const TextScreen& open = rig.LastLook();
  const int column = DesktopRig::ColumnOf(open, 3, "New");
  ASSERT_GT(column, 0);
  EXPECT_EQ(open.At(column, 3).attribute, rig.palette[Role::MenuGreyed]);
}

struct KeyCase {
  const char* name;
  const char* example;
  Open open;
  KeyCode key;
  // One bell for a refused key, none for a key whose command is carried out.
  int bells;
  // A refused key adds no entry of its own, so only the closing entries remain. F6 with a disk
  // file gives "program 1402 disk file" first, then "close disk file" and "close windows".
  std::vector<std::string> log;  // after the start's "hook 0", Alt+X (Verbose clear) included
};

TEST(EnablingRules, AKeyOfACommandThatCannotApplyOnlyBeeps) {
  const KeyCase cases[] = {
      {"F6 with no configuration", "", Open::Nothing, keys::kF6, 1, {"close windows"}},
      {"F7 with no configuration", "", Open::Nothing, keys::kF7, 1, {"close windows"}},
      {"F8 with no configuration", "", Open::Nothing, keys::kF8, 1, {"close windows"}},
      {"F9 with no configuration", "", Open::Nothing, keys::kF9, 1, {"close windows"}},
      {"F6 with no program", "MILL3IN.INI", Open::Nothing, keys::kF6, 1, {"close windows"}},
      {"F3 with no program", "MILL3IN.INI", Open::Nothing, keys::kF3, 1, {"close windows"}},
      {"Ctrl+W with no program", "MILL3IN.INI", Open::Nothing, 0x1117, 1, {"close windows"}},
      {"Ctrl+N with a disk file", "MILL3IN.INI", Open::DiskFile, 0x310E, 1, {"close disk file", "close windows"}},
      {"Ctrl+O with a disk file", "MILL3IN.INI", Open::DiskFile, 0x180F, 1, {"close disk file", "close windows"}},
      {"Ctrl+R with the edit window", "MILL3IN.INI", Open::EditWindow, 0x1312, 1, {"close windows"}},
      {"F6 with a disk file", "MILL3IN.INI", Open::DiskFile, keys::kF6, 0, {"program 1402 disk file", "close disk file", "close windows"}},
      {"F3 with the edit window", "MILL3IN.INI", Open::EditWindow, keys::kF3, 0, {"program 1406 edit window", "close windows"}},
      {"F8 configured", "MILL3IN.INI", Open::Nothing, keys::kF8, 0, {"module 1301", "close windows"}},
      {"F9 configured", "MILL3IN.INI", Open::Nothing, keys::kF9, 0, {"module 1302", "close windows"}},
      {"Ctrl+N with no program", "", Open::Nothing, 0x310E, 0, {"program 1101 edit window", "close windows"}},
      {"Ctrl+W with a disk file", "MILL3IN.INI", Open::DiskFile, 0x1117, 0, {"program 1108 disk file", "close disk file", "close windows"}},
      {"Alt+2 on three axes", "MILL3IN.INI", Open::Nothing, 0x7900, 0, {"module 1152", "close windows"}},
      {"Ctrl+F2", "", Open::Nothing, 0x5F00, 0, {"module 1802", "close windows"}},
      {"F2", "", Open::Nothing, keys::kF2, 0, {"port monitor", "close windows"}},
      {"Alt+F2", "", Open::Nothing, 0x6900, 0, {"port monitor mode", "close windows"}},
      {"Shift+F2", "", Open::Nothing, 0x5500, 0, {"port monitor mode", "close windows"}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopRig rig(c.example);
    // With Verbose clear, Alt+X has to end the run alone: no key is queued after it to answer a
    // question.
    rig.machine.config.General.Verbose = false;
    rig.sources.disk_file = c.open == Open::DiskFile;
    rig.sources.edit_window = c.open == Open::EditWindow;
    rig.Key(c.key);
    rig.Alt('X');
    rig.Run();
    EXPECT_EQ(rig.terminal.bells, c.bells);
    std::vector<std::string> expected{"mouse on", "hook 0"};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    // The whole log is compared, so a command that beeped but still ran would fail here.
    EXPECT_EQ(rig.log, expected);
  }
}

TEST(EnablingRules, AClickOnTheLabelOfAKeyThatCannotApplyBeepsAsTheKeyDoes) {
  DesktopRig rig("");
  rig.machine.config.General.Verbose = false;
  // Opened ahead of Run, because the key line must be drawn before the label's column can be found
  // and the click aimed at it.
  rig.session.Open(false);
  const int column = DesktopRig::ColumnOf(rig.screen, 25, "F6 Run");
  ASSERT_GT(column, 0);
  rig.terminal.PushMouse(column + 2, 25);
  rig.Alt('X');
  rig.session.Run();
  EXPECT_EQ(rig.terminal.bells, 1);
  // The single 0 is the call made at the start; the click added no other.
  EXPECT_EQ(rig.module.ids, (std::vector<int>{0}));
}

TEST(EnablingRules, AGreyedEntryIsDrawnGreyedAndCannotBeChosen) {
  DesktopRig rig("");
  rig.machine.config.General.Verbose = false;
  rig.Alt('S');
  // Taken before J is pressed, so the saved screen shows the menu as it first opened, with its
  // initial highlight.
  rig.Look();
  rig.Key('J');  // Jog, greyed: nothing
  // The refused J leaves the menu open, so Esc has to close it before Alt+X.
  rig.Key(keys::kEsc);
  rig.Alt('X');
  rig.Run();
  const TextScreen& open = rig.LastLook();
  const int column = DesktopRig::ColumnOf(open, 3, "Jog Machine...");
  ASSERT_GT(column, 0);
  EXPECT_EQ(open.At(column, 3).attribute, rig.palette[Role::MenuGreyed]);
  const int feed = DesktopRig::ColumnOf(open, 7, "Feed Override Adjust");
  ASSERT_GT(feed, 0);
  // The highlight passes over the greyed Jog entry in row 3 and starts on row 7.
  EXPECT_EQ(open.At(feed + 1, 7).attribute, rig.palette[Role::MenuSelected]);  // the first choosable entry
  EXPECT_EQ(rig.module.ids, (std::vector<int>{0}));
}

}  // namespace
}  // namespace moltrane
