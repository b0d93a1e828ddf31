// The dispatcher: every identifier of the menus and the key line to its action or to the command
// hook, the program commands to the source that is open, Exit with and without its question,
// F1 opening the Help menu, and Home Axes on the simulated machine.
#include "ui/command_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "desktop_rig.h"
#include "ui/main_menus.h"

namespace moltrane {
namespace {

using testing::DesktopRig;

// Goes down through the submenus. An item that opens a submenu adds its own identifier as well as
// those below it, and separators add none.
void CollectIds(const std::vector<MenuItem>& items, std::set<int>& ids) {
  for (const MenuItem& item : items) {
    if (!item.IsSeparator()) ids.insert(item.command);
    CollectIds(item.submenu, ids);
  }
}

// A set, so an identifier found both in a menu and on the key line is tried once.
std::set<int> EveryIdentifier() {
  std::set<int> ids{0, 2010, 9001, 4242};  // the start's 0, modules' entries, one nobody knows
  for (const Menu& menu : MainMenuTable()) {
    ids.insert(menu.command);
    CollectIds(menu.items, ids);
  }
  for (const KeyLineItem& item : KeyLineTable()) ids.insert(item.command);
  // Added by number, so they are tried whether or not a menu table lists them.
  for (int id = 1151; id <= 1158; ++id) ids.insert(id);
  return ids;
}

TEST(CommandDispatch, EveryIdentifierGoesToItsActionOrToTheCommandHook) {
  // What each identifier does that is not the hook's, with the edit window open and with a file
  // run from disk.
  struct Own {
    // The log lines expected when the edit window is the open source; the next field has those for
    // a file run from disk. Most commands give the same in both.
    std::vector<std::string> edit_window;
    std::vector<std::string> disk_file;
    // Continue unless an entry says otherwise, as Exit's does.
    LoopStep step = LoopStep::Continue;
  };
  const std::map<int, Own> own{
      {1105, {{"shell"}, {"shell"}}},
      {1110, {{}, {"close disk file"}, LoopStep::End}},
      {1303, {{"status refresh"}, {"status refresh"}}},
      {1603, {{"help GREF.QHF"}, {"help GREF.QHF"}}},
      {1605, {{"help WNEW.QHF"}, {"help WNEW.QHF"}}},
      {1606, {{"help MREF.QHF"}, {"help MREF.QHF"}}},
      {1607, {{"help INTRO.QHF"}, {"help INTRO.QHF"}}},
      {1608, {{"Alt+H queued"}, {"Alt+H queued"}}},
      {1609, {{"help Moltrane.QHF"}, {"help Moltrane.QHF"}}},
      {1610, {{"help EDITKEYS.QHF"}, {"help EDITKEYS.QHF"}}},
      {1801, {{"port monitor"}, {"port monitor"}}},
      {1803, {{"port monitor mode"}, {"port monitor mode"}}},
  };
  // A copy that can be extended: the two loops below add the commands whose log lines follow a
  // pattern.
  std::map<int, Own> own_all = own;
  // A program command has to reach the source that is open, so its log line ends differently in
  // the two passes.
  for (const int id : {1101, 1102, 1103, 1104, 1108, 1109, 1111, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408}) {
    const std::string program = "program " + std::to_string(id);
    own_all[id] = {{program + " edit window"}, {program + " disk file"}};
  }
  // These go to a module whatever the source, so both passes expect the same line.
  for (const int id : {1106, 1107, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1158, 1301, 1302, 1306, 1307,
                       1308, 1309, 1311, 1312, 1313, 1314, 1315, 1318, 1501, 1503, 1504, 1505, 1506, 1507,
                       1508, 1509, 1510, 1513, 1514, 1515, 1701, 1802}) {
    const std::string module = "module " + std::to_string(id);
    own_all[id] = {{module}, {module}};
  }
  for (const bool disk : {false, true}) {
    DesktopRig rig("");
    // With Verbose on, Exit would ask its question in the middle of the loop over the identifiers.
    rig.machine.config.General.Verbose = false;
    rig.session.Open(false);
    for (const int id : EveryIdentifier()) {
      SCOPED_TRACE(std::to_string(id) + (disk ? " with a disk file" : " with the edit window"));
      rig.sources.disk_file = disk;
      rig.sources.edit_window = !disk;
      // The rig is shared by all identifiers of a pass, so the log is emptied to hold only what
      // the next dispatch does.
      rig.log.clear();
      const LoopStep step = rig.session.Dispatcher().Dispatch(id);
      // The help key works by queueing Alt+H instead of calling anything. Taking the event out
      // turns it into a log line and keeps it from the next identifier; an event queued by any
      // other command would fail here.
      if (const std::optional<Event> queued = rig.loop.Poll()) {
        EXPECT_TRUE(queued->IsKey(AltKey('H')));
        rig.log.push_back("Alt+H queued");
      }
      // An identifier without an entry must reach the hook, once and with its own number: 4242
      // gives "hook 4242" and the loop goes on.
      const auto found = own_all.find(id);
      if (found == own_all.end()) {
        EXPECT_EQ(rig.log, std::vector<std::string>{"hook " + std::to_string(id)});
        EXPECT_EQ(step, LoopStep::Continue);
      } else {
        EXPECT_EQ(rig.log, disk ? found->second.disk_file : found->second.edit_window);
        EXPECT_EQ(step, found->second.step);
      }
    }
  }
}

TEST(CommandDispatch, ExitAsksWhenVerboseAndEndsTheLoopOnlyOnOk) {
  struct Case {
    const char* name;
    bool verbose;
    // An answer is the index of the button, so 0 is OK and 1 is Cancel.
    std::vector<int> answers;  // to the " Exiting " boxes, in order
    int refusals;              // of the windows to close
    int exits;                 // Alt+X pressed
    int questions;
    // How often the windows were asked to close, refusals included.
    int window_closes;
  };
  // In "Cancel then OK" the first Alt+X stops at the question, so two questions lead to one
  // closing. In "a window refuses once" the first Alt+X gets as far as the windows and is turned
  // down, and the second succeeds: two closings without a question.
  const Case cases[] = {
      {"verbose, OK", true, {0}, 0, 1, 1, 1},
      {"verbose, Cancel then OK", true, {1, 0}, 0, 2, 2, 1},
      {"verbose, Esc then OK", true, {Operator::kEscaped, 0}, 0, 2, 2, 1},
      {"verbose clear: no question", false, {}, 0, 1, 0, 1},
      {"a window refuses once", false, {}, 1, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopRig rig;
    rig.machine.config.General.Verbose = c.verbose;
    rig.windows.refusals = c.refusals;
    for (int answer : c.answers) rig.op.AnswerButton(answer);
    // A press beyond the first is only reached if the one before it left the loop running.
    for (int n = 0; n < c.exits; ++n) rig.Alt('X');
    rig.Run();
    const auto questions = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
    ASSERT_EQ(static_cast<int>(questions.size()), c.questions);
    for (const auto& q : questions) {
      EXPECT_EQ(q.title, " Exiting ");
      EXPECT_EQ(q.text, "   Exit Moltrane?");
      EXPECT_EQ(q.buttons, (std::vector<std::string>{"   ~O~K   ", " ~C~ancel "}));
    }
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "close windows"), c.window_closes);
  }
}

TEST(CommandDispatch, ExitClosesTheDiskFileBeforeTheWindows) {
  DesktopRig rig;
  rig.machine.config.General.Verbose = false;
  rig.sources.disk_file = true;
  rig.Alt('F');
  rig.Key('X');  // File, Exit
  rig.Run();
  // Comparing the whole log fixes the order: the file is closed ahead of the windows, and nothing
  // else happens between them.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"mouse on", "hook 0", "close disk file", "close windows"}));
}

TEST(CommandDispatch, F1OpensTheHelpMenuAsAltHDoes) {
  DesktopRig rig;
  rig.machine.config.General.Verbose = false;
  rig.Key(keys::kF1);
  // The look has to come before the next key, which picks an entry and closes the menu.
  rig.Look();
  rig.Key('G');  // G-Codes...
  rig.Alt('X');
  rig.Run();
  const TextScreen& open = rig.LastLook();
  const int help_title = DesktopRig::ColumnOf(open, 1, "Help");
  // ColumnOf gives 0 for a missing title, which is no column to read a cell from, so the test
  // stops.
  ASSERT_GT(help_title, 0);
  EXPECT_EQ(open.At(help_title, 1).attribute, rig.palette[Role::MenuSelectedLetter]);
  const char* entries[] = {"Introduction...", "G-Codes...", "M-Codes...", "Programming...", "What's New...",
                           "Editing Keys..."};
  // The entries stand one to a row from row 3 to row 8, in the order listed.
  for (int i = 0; i < 6; ++i) EXPECT_GT(DesktopRig::ColumnOf(open, 3 + i, entries[i]), 0) << entries[i];
  // The bottom row describes the selected entry, here the first. The text starts in the second
  // column and is 31 characters long.
  EXPECT_EQ(open.RowText(25).substr(1, 31), "Introduction to CNC Programming");
  EXPECT_EQ(rig.log, (std::vector<std::string>{"mouse on", "hook 0", "help GREF.QHF", "close windows"}));
}

TEST(CommandDispatch, HomeAxesFindsEverySwitchAndRefreshesTheStatus) {
  DesktopRig rig;  // the example mill: home switches on X, Y and Z
  rig.Alt('S');
  rig.Key('H');
  rig.Alt('X');
  rig.Run();
  // Any box raised by the homing itself would make this more than one.
  EXPECT_TRUE(rig.op.RecordsOf(ScriptedOperator::Kind::Question).size() == 1u);  // the Exit question alone
  const double home[] = {-0.3, -0.3, 0.6};
  for (int axis = 1; axis <= 3; ++axis) {
    // Axes are numbered from 1, while the arrays that hold their positions and settings start at
    // 0.
    const auto i = static_cast<std::size_t>(axis - 1);
    // Two views of one result: the position the control keeps must be exactly the home value, and
    // the simulated table must really stand at its switch, within 0.01.
    EXPECT_DOUBLE_EQ(rig.machine.state.MachinePosition[i], home[i]) << axis;
    // The table stands where its switch let go.
    EXPECT_NEAR(rig.sim->TablePosition(axis), rig.sim_settings.Axes[i].HomeSwitch, 0.01) << axis;
  }
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "status refresh"), 1);
}

TEST(CommandDispatch, HomeAxesReportsAMachineWithoutHomeSwitches) {
  DesktopRig rig;
  // The home switch inputs of the three axes have consecutive numbers, so the axis is added to the
  // first.
  for (int axis = 1; axis <= 3; ++axis) rig.machine.config.Line(io::kHomeSwitch1 + axis - 1).Enabled = false;
  // Without the Exit question, the only box left to count is the one about the switches.
  rig.machine.config.General.Verbose = false;
  rig.Alt('S');
  rig.Key('H');
  rig.Alt('X');
  rig.Run();
  const auto questions = rig.op.RecordsOf(ScriptedOperator::Kind::Question);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, " Problem ");
  EXPECT_EQ(questions[0].text, "No axes with home switches defined.");
  // The status is refreshed even though no axis was homed.
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "status refresh"), 1);
  // The X position keeps its 0; a homing run would have set it to -0.3, as in the test above.
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0.0);
}

}  // namespace
}  // namespace moltrane
