// The desktop's menus, key line and painting: every entry with its identifier, label (and so its
// selection letter) and help line, the separators, the key line's keys, the native units entry
// and the axis entries following the configuration, and the desktop as first drawn.
#include "ui/main_menus.h"

#include <gtest/gtest.h>

#include <cstring>

#include "desktop_rig.h"
#include "ui/command_ids.h"

namespace moltrane {
namespace {

using testing::DesktopRig;

// Checks the menus both as plain tables and on a live desktop. The tables from MainMenuTable,
// HelpFileName and KeyLineTable are compared with literal values, while the other tests open a
// DesktopRig session and read its menus or text screen back. Those that change the machine's
// configuration then call the painter, because it is the painting or RebuildAxisEntries that
// carries the change into the entries. Screen rows and columns count from 1, with the menu bar on
// row 1 and the key line on row 25.
struct Entry {
  int id;
  const char* label;  // "-": a separator
  const char* help;
};

// The entries stand in the order they have on screen, separators included, since the comparison
// goes by index. Titles keep their blanks and the tildes around the selection letter, so a lost
// blank fails as surely as a wrong word.
struct MenuCase {
  int id;
  const char* title;
  const char* help;
  std::vector<Entry> entries;
};

// Identifiers do not rise in step with position (1111 stands between 1102 and 1108), so the order
// here is the order of the table and not of the numbers. Inserting an entry shifts the ones after
// it and must be done at the same place here. A separator is an ordinary item with command 0,
// label "-" and empty help.
TEST(MainMenus, EveryMenuHoldsItsEntriesInOrderWithTheirHelpLines) {
  const MenuCase expected[] = {
      {1100, " ~F~ile", "File management commands.",
       {{1101, "~N~ew", "Create new file in a new Edit Window"},
        {1102, "~O~pen in Editor...", "Locate and open file in an Edit window"},
        {1111, "~R~un From File...", "Do not load file into memory - allows very large part files."},
        {1108, "~C~lose", "Close file, Free resources"},
        {1103, "~S~ave", "Save the file in the active Edit window"},
        {1104, "Save ~A~s...", "Save the file in the active Edit window under a different name, directory, or drive"},
        {1109, "~P~rint", "Print the open file"},
        {0, "-", ""},
        {1105, "~D~OS shell", "Temporarily exit to DOS"},
        {0, "-", ""},
        {1106, "~L~oad Tooling File...", "Load tool/fixture offsets from disk"},
        {1107, "Save ~T~ooling File As...", "Save current tool/fixture offsets"},
        {0, "-", ""},
        {1110, "E~x~it:Alt-X", "Exit Moltrane"}}},
      {1400, " ~R~un", "Run a file and cycle options",
       {{1401, "~S~ingle Step", "Execute program one step at a time"},
        {1402, "Single ~C~ycle", "Run program once"},
        {1408, "~P~iecework", "Repeat program with operator confirm each time"},
        {1403, "~A~utomated...", "Repeat program many times unattended"},
        {1407, "~D~ry Verify", "Run file without actually moving"},
        {0, "-", ""},
        {1405, "~R~eset File", "\"Rewind\" the file to the beginning"},
        {1406, "~G~o to Block/Cursor...", "Advance program to cursor position or specific block address"},
        {0, "-", ""},
        {1404, "Set C~y~cle Count", "Set or Reset cycle counter"}}},
      {1300, " ~S~etup", "Jog mode and option settings",
       {{1301, "~J~og Machine...", "Manually move axes to setup"},
        {1302, "~M~DI Mode...", "Enter and execute one code block"},
        {1303, "~H~ome Axes", "Allow axes to find their home position"},
        {0, "-", ""},
        {1311, "~F~eed Override Adjust", "Change feed override"},
        {1306, "Toggle ~S~how Backlash", "Show backlash motion in status window"},
        {1307, "Toggle ~O~ptional Breaks (M01)", "Change behavior when M01 is read"},
        {1308, "Toggle Marked ~B~locks ('/')", "Change whether block delete \"/\" is read"},
        {1309, "Toggle Working ~U~nits", "Change units (inches vs. mm)"},
        {0, "-", ""},
        {1315, "Manage Fi~x~tures", "Manage Fixture offsets for G54 -> G59"},
        {1314, "Manage ~T~ooling", "Manage Tooling offsets for M6 & Cutter Compensation"},
        {1318, "Manage ~V~ariables", "Set/Clear Variables"},
        {0, "-", ""},
        {1312, "~D~isable Drives", "Sets drive enable pins inactive."},
        {1313, "~E~nable Drives", "Sets drive enable pins ACTIVE."}}},
      {1500, " ~C~onfigure", "Configure Moltrane for machine",
       {{1501, "~N~umber of Axes...", "Specify number of axes on machine"},
        {1502, "~C~onfigure Axes...", "Set parameters for each axis"},
        {1503, "Configure ~I~O Lines...", "Set up machine I/O lines"},
        {1514, "~J~og Increments...", "Configure Incrmental Jog move sizes"},
        {1506, "Set Native ~U~nits to Metric", "Use 'mm' as dimension"},
        {1504, "~G~eneral Config...", "Configure Program Operation"},
        {1515, "Set ~T~ime Delay Values...", "Set Various Time Delays"},
        {1510, "Configure ~E~ditor...", "Set Editor Defaults"},
        {1509, "RS 274 ~D~ialect...", "Adjust G/Mcode settings"},
        {0, "-", ""},
        {1507, "~L~oad New Configuration...", "Load new configuration from INI file"},
        {1513, "~S~ave Configuration", "Save configuration"},
        {1505, "Save Configuration ~A~s...", "Save configuration to an INI file"},
        {0, "-", ""},
        {1508, "~R~eset Ports", "Resets and initializes the parallel ports"}}},
      {1700, " ~T~ools ", "CNC oriented tools", {{1701, "~C~alculator", "Calculator"}}},
      {1600, " ~H~elp", "Moltrane Help System",
       {{1607, "~I~ntroduction...", "Introduction to CNC Programming"},
        {1603, "~G~-Codes...", "Quick G-Code reference"},
        {1606, "~M~-Codes...", "Quick M-Code reference"},
        {1609, "~P~rogramming... ", "Moltrane programming enhancements"},
        {1605, "~W~hat's New...", "Release notes"},
        {1610, "~E~diting Keys...", "Editor Keyboard Shortcuts"}}},
  };
  // The table is built without a configuration, so the native units entry has its fixed Metric
  // text here. The submenu of 1502 is not compared; the axis entries have their own test below.
  const std::vector<Menu> menus = MainMenuTable();
  // Stops the test on a different count, because the loop uses the same index for both lists and
  // would read past the end of the expected array.
  ASSERT_EQ(menus.size(), std::size(expected));
  for (std::size_t m = 0; m < menus.size(); ++m) {
    const MenuCase& want = expected[m];
    SCOPED_TRACE(want.title);
    EXPECT_EQ(menus[m].command, want.id);
    EXPECT_EQ(menus[m].label, want.title);
    EXPECT_EQ(menus[m].help, want.help);
    // The same guard for the entries of one menu. It leaves the whole test, so the menus after the
    // failing one are not compared.
    ASSERT_EQ(menus[m].items.size(), want.entries.size());
    for (std::size_t i = 0; i < want.entries.size(); ++i) {
      const MenuItem& item = menus[m].items[i];
      EXPECT_EQ(item.command, want.entries[i].id) << i;
      EXPECT_EQ(item.label, want.entries[i].label) << i;
      EXPECT_EQ(item.help, want.entries[i].help) << i;
    }
  }
}

// A command without a help file gives an empty name. That holds for 1608, the command of F1, as
// well as for 1110, which has nothing to do with help.
TEST(MainMenus, TheHelpEntriesBrowseTheirFiles) {
  const std::pair<int, const char*> files[] = {{1607, "INTRO.QHF"}, {1603, "GREF.QHF"},    {1606, "MREF.QHF"},
                                               {1609, "Moltrane.QHF"}, {1605, "WNEW.QHF"}, {1610, "EDITKEYS.QHF"},
                                               {1608, ""},          {1110, ""}};
  for (const auto& [id, file] : files) EXPECT_EQ(HelpFileName(id), file) << id;
}

// The order of the table counts too. The first eight bindings are the ones the key line shows, and
// the other seven work without being shown. As an example of a Ctrl key, 0x310E is scan code 0x31
// with control character 14, N being the fourteenth letter, and it gives 1101, New. Command 1803
// is bound to two keys.
TEST(MainMenus, TheKeyLineAndItsHiddenHotKeys) {
  // Ctrl with a letter is the letter's scan code and the control character.
  const std::vector<std::pair<KeyCode, int>> expected{
      {keys::kF1, 1608}, {keys::kF2, 1801}, {keys::kF3, 1406}, {keys::kF6, 1402}, {keys::kF7, 1401},
      {keys::kF8, 1301}, {keys::kF9, 1302}, {0x2D00, 1110},    {0x5F00, 1802},    {0x6900, 1803},
      {0x5500, 1803},    {0x310E, 1101},    {0x180F, 1102},    {0x1312, 1111},    {0x1117, 1108}};
  std::vector<std::pair<KeyCode, int>> table;
  // Reduces each item to key and command, so that one comparison covers the whole table; what the
  // line displays is checked on the screen below.
  for (const KeyLineItem& item : KeyLineTable()) table.emplace_back(item.key, item.command);
  EXPECT_EQ(table, expected);

  DesktopRig rig;
  rig.session.Open(true);
  // RowText gives the full 80 columns: the texts take 79 characters and the added blank is the
  // last column.
  EXPECT_EQ(rig.screen.RowText(25),
            " F1 Help  F2 Ports  F3 GoTo  F6 Run  F7 Single Step  F8 Jog  F9 MDI  Alt+X Exit" + std::string(1, ' '));
}

// The entry names the system the operator would change to, not the one in force, so an imperial
// machine is offered Metric.
TEST(MainMenus, TheNativeUnitsEntryOffersTheOtherSystem) {
  struct Case {
    bool imperial;
    const char* label;
    const char* help;
  };
  const Case cases[] = {{true, "Set Native ~U~nits to Metric", "Use 'mm' as dimension"},
                        {false, "Set Native ~U~nits to Imperial", "Use 'Inches' as dimension"}};
  DesktopRig rig;
  rig.session.Open(true);
  for (const Case& c : cases) {
    // Every painting of the desktop brings the entry up to date.
    rig.machine.config.General.ConfiguredAsImperial = c.imperial;
    rig.session.Painter().Paint();
    // Looked up again after each painting, so the test does not rely on an earlier pointer still
    // being good.
    const MenuItem* entry = rig.session.Menus().Bar().Find(cmd::kNativeUnits);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->label, c.label);
    EXPECT_EQ(entry->help, c.help);
  }
  // As built on a metric machine, before any painting.
  DesktopRig metric("MILL4MM.INI");
  // Built straight from the configuration, with no session opened. The table's own text says
  // Metric, so this passes only if construction already adapts the entry to a metric machine.
  MainMenus menus(metric.loop, metric.palette, metric.machine.config);
  EXPECT_EQ(menus.Bar().Find(cmd::kNativeUnits)->label, "Set Native ~U~nits to Imperial");
}

// Axis n has command 1150 + n, and its key is Alt with the digit n, whose code has 0x77 + n in the
// high byte. Axis 3 thus gives 1153 and 0x7A00. The digit is also the selection letter of the
// label, and the axis letter follows it.
TEST(MainMenus, TheAxisEntriesAndHotKeysFollowTheAxisCount) {
  DesktopRig rig;  // three axes, X Y Z
  rig.session.Open(true);
  MainMenus& menus = rig.session.Menus();
  // Reads the submenu afresh at each call and joins command, label and help into one text, so a
  // single comparison shows a wrong count, order or wording. The help of an axis entry is one
  // blank, hence the space after the bar.
  const auto axis_entries = [&] {
    std::vector<std::string> texts;
    for (const MenuItem& item : menus.Bar().Find(cmd::kConfigureAxes)->submenu)
      texts.push_back(std::to_string(item.command) + " " + item.label + "|" + item.help);
    return texts;
  };
  const auto axis_keys = [&] {
    std::vector<std::pair<KeyCode, int>> found;
    // The range leaves room for eight axes and keeps out the fixed keys, whose commands all lie
    // outside it.
    for (const KeyLineItem& item : menus.Keys().Items())
      if (item.command >= 1151 && item.command <= 1158) found.emplace_back(item.key, item.command);
    return found;
  };
  EXPECT_EQ(axis_entries(), (std::vector<std::string>{"1151 Configure Axis ~1~ X| ", "1152 Configure Axis ~2~ Y| ",
                                                      "1153 Configure Axis ~3~ Z| "}));
  EXPECT_EQ(axis_keys(), (std::vector<std::pair<KeyCode, int>>{{0x7800, 1151}, {0x7900, 1152}, {0x7A00, 1153}}));

  // Changing the count does nothing to the menus by itself; the rebuild call has to follow it.
  // That one call must renew the submenu and the hot keys together, or a key would remain for an
  // axis that has no entry.
  rig.machine.config.General.NumberOfAxes = 2;
  rig.session.Painter().RebuildAxisEntries();
  EXPECT_EQ(axis_entries(), (std::vector<std::string>{"1151 Configure Axis ~1~ X| ", "1152 Configure Axis ~2~ Y| "}));
  EXPECT_EQ(axis_keys(), (std::vector<std::pair<KeyCode, int>>{{0x7800, 1151}, {0x7900, 1152}}));
  // The status column where the third axis's window reached is desktop again, then refreshed.
  for (int row = 10; row <= 22; ++row)
    for (int column = 58; column <= 80; ++column) {
      // ASSERT ends the test at the first wrong cell; with EXPECT a missed repaint could report
      // each of the 299 cells in this block.
      ASSERT_EQ(rig.screen.At(column, row).code, 176) << column << "," << row;
      ASSERT_EQ(rig.screen.At(column, row).attribute, rig.palette[Role::Desktop]);
    }
  // The refresh has to be the last thing logged: shade painted after it would cover the status
  // display.
  EXPECT_EQ(rig.log.back(), "status refresh");

  rig.machine.config.General.NumberOfAxes = 0;
  rig.session.Painter().RebuildAxisEntries();
  // With no axes the Configure Axes entry itself must still exist, since the lambda follows the
  // result of Find without testing it; only its submenu is empty.
  EXPECT_TRUE(axis_entries().empty());
  EXPECT_TRUE(axis_keys().empty());
}

TEST(MainMenus, TheDesktopIsShadeBetweenTheBarAndTheKeyLineUnderTheStatusDisplay) {
  DesktopRig rig;
  rig.session.Open(true);
  const TextScreen& s = rig.screen;
  // The title of Tools ends in a blank of its own, which is why three blanks stand before Help and
  // two between the other titles.
  EXPECT_EQ(s.RowText(1).substr(0, 43), " File  Run  Setup  Configure  Tools   Help ");
  EXPECT_EQ(s.At(2, 1).attribute, rig.palette[Role::MenuBarLetter]);  // the F of File
  // Opening the session draws the status display exactly once.
  EXPECT_EQ(rig.status.draws, 1);
  for (int row = 2; row <= 24; ++row)
    for (int column = 1; column <= 80; ++column) {
      // The rig's status display writes the six letters of "status" at columns 59 to 64 of row 3.
      // These cells are left out here and read after the loop.
      if (row == 3 && column >= 59 && column < 65) continue;  // the status display's own cells
      ASSERT_EQ(s.At(column, row).code, 176) << column << "," << row;
      ASSERT_EQ(s.At(column, row).attribute, rig.palette[Role::Desktop]) << column << "," << row;
    }
  EXPECT_EQ(s.TextAt(59, 3, 6), "status");  // drawn over the shade, not under it
  EXPECT_FALSE(s.CursorShown());
}

// The input is lined up first and Run then works through it. A Look takes its copy of the screen
// at its place among the keys, so the first shows the menu just opened and the second the
// highlight one entry further. Esc closes the menu, and Alt+X then ends the session so that Run
// returns.
TEST(MainMenus, AnOpenMenuShowsItsEntriesAndTheHighlightedEntrysHelpOnTheKeyLine) {
  DesktopRig rig;
  rig.sources.edit_window = true;  // Save is then choosable
  rig.Alt('F');
  rig.Look();
  rig.Key(keys::kDown);
  rig.Look();
  rig.Key(keys::kEsc);
  rig.Alt('X');
  rig.Run();
  ASSERT_EQ(rig.looks.size(), 2u);
  const TextScreen& open = rig.looks[0];
  // Finds the text column of the box from its first entry, so the rows below can be read without
  // fixing where the menu opens.
  const int column = DesktopRig::ColumnOf(open, 3, "New");
  ASSERT_GT(column, 0);
  const char* rows[] = {"New", "Open in Editor...", "Run From File...", "Close", "Save"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(open.TextAt(column, 3 + i, static_cast<int>(std::strlen(rows[i]))), rows[i]);
  // New, greyed while the edit window is open, is passed over: Close is the first choosable entry.
  EXPECT_EQ(open.RowText(25).substr(1, 26), "Close file, Free resources");
  // One Down goes from Close to Save, the next entry. The help text starts in column 2, after a
  // blank, which is why the comparison begins at index 1.
  EXPECT_EQ(rig.looks[1].RowText(25).substr(1, 39), "Save the file in the active Edit window");
}

}  // namespace
}  // namespace moltrane
