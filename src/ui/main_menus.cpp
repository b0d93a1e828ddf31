/*
 * Holds the pull-down menus and the function-key line as tables, and adapts them to the machine
 * configuration. The tables are built once, in the MainMenus constructor, which then runs
 * UpdateNativeUnitsEntry and RebuildAxisEntries to bring them in line with the configuration.
 * Those two find their entries by command identifier and change them in place, so they have to be
 * called again when the units or the number of axes change. Menu entries and keys carry the same
 * identifiers, so either way of choosing leads to the same command.
 */
#include "ui/main_menus.h"

#include <algorithm>
#include <string>

#include "tui/hot_keys.h"
#include "ui/command_ids.h"

namespace moltrane {

namespace {

// The PC's key words of the shifted function key F2 (Shift, Ctrl, Alt).
constexpr KeyCode kShiftF2 = 0x5500;
// The scan code is in the high byte; the low byte is zero because these keys have no character.
constexpr KeyCode kCtrlF2 = 0x5F00;
constexpr KeyCode kAltF2 = 0x6900;

// Ctrl with a letter: the letter key's scan code and the control character.
KeyCode CtrlKey(char letter) { return static_cast<KeyCode>(AltKey(letter) | (letter - 'A' + 1)); }

// Makes an entry with an empty submenu; RebuildAxisEntries later fills the one of Configure Axes.
MenuItem Entry(int id, const char* label, const char* help) { return MenuItem{id, label, help, false, {}}; }

// Tildes enclose the selection letter. The letters differ within each menu, hence "Save ~A~s"
// beside "~S~ave", and a new entry needs one that is still free in its menu. The titles' letters
// must differ too, since Alt with such a letter opens the menu.
Menu FileMenu() {
  return {cmd::kFileMenu,
          " ~F~ile",
          "File management commands.",
          {Entry(cmd::kNew, "~N~ew", "Create new file in a new Edit Window"),
           Entry(cmd::kOpen, "~O~pen in Editor...", "Locate and open file in an Edit window"),
           Entry(cmd::kRunFromFile, "~R~un From File...",
                 "Do not load file into memory - allows very large part files."),
           Entry(cmd::kClose, "~C~lose", "Close file, Free resources"),
           Entry(cmd::kSave, "~S~ave", "Save the file in the active Edit window"),
           Entry(cmd::kSaveAs, "Save ~A~s...",
                 "Save the file in the active Edit window under a different name, directory, or drive"),
           Entry(cmd::kPrint, "~P~rint", "Print the open file"),
           Separator(),
           Entry(cmd::kShell, "~D~OS shell", "Temporarily exit to DOS"),
           Separator(),
           Entry(cmd::kLoadTooling, "~L~oad Tooling File...", "Load tool/fixture offsets from disk"),
           Entry(cmd::kSaveTooling, "Save ~T~ooling File As...", "Save current tool/fixture offsets"),
           Separator(),
           Entry(cmd::kExit, "E~x~it:Alt-X", "Exit Moltrane")}};
}

// Single Step, Single Cycle and Go to Block share their identifiers with F7, F6 and F3 in
// KeyLineTable.
Menu RunMenu() {
  return {cmd::kRunMenu,
          " ~R~un",
          "Run a file and cycle options",
          {Entry(cmd::kSingleStep, "~S~ingle Step", "Execute program one step at a time"),
           Entry(cmd::kSingleCycle, "Single ~C~ycle", "Run program once"),
           Entry(cmd::kPiecework, "~P~iecework", "Repeat program with operator confirm each time"),
           Entry(cmd::kAutomated, "~A~utomated...", "Repeat program many times unattended"),
           Entry(cmd::kDryVerify, "~D~ry Verify", "Run file without actually moving"),
           Separator(),
           Entry(cmd::kResetFile, "~R~eset File", "\"Rewind\" the file to the beginning"),
           Entry(cmd::kGoToBlock, "~G~o to Block/Cursor...",
                 "Advance program to cursor position or specific block address"),
           Separator(),
           Entry(cmd::kSetCycleCount, "Set C~y~cle Count", "Set or Reset cycle counter")}};
}

Menu SetupMenu() {
  return {cmd::kSetupMenu,
          " ~S~etup",
          "Jog mode and option settings",
          {Entry(cmd::kJog, "~J~og Machine...", "Manually move axes to setup"),
           Entry(cmd::kMdi, "~M~DI Mode...", "Enter and execute one code block"),
           Entry(cmd::kHomeAxes, "~H~ome Axes", "Allow axes to find their home position"),
           Separator(),
           Entry(cmd::kFeedOverride, "~F~eed Override Adjust", "Change feed override"),
           Entry(cmd::kShowBacklash, "Toggle ~S~how Backlash", "Show backlash motion in status window"),
           Entry(cmd::kOptionalBreaks, "Toggle ~O~ptional Breaks (M01)", "Change behavior when M01 is read"),
           Entry(cmd::kMarkedBlocks, "Toggle Marked ~B~locks ('/')", "Change whether block delete \"/\" is read"),
           Entry(cmd::kWorkingUnits, "Toggle Working ~U~nits", "Change units (inches vs. mm)"),
           Separator(),
           Entry(cmd::kManageFixtures, "Manage Fi~x~tures", "Manage Fixture offsets for G54 -> G59"),
           Entry(cmd::kManageTooling, "Manage ~T~ooling", "Manage Tooling offsets for M6 & Cutter Compensation"),
           Entry(cmd::kManageVariables, "Manage ~V~ariables", "Set/Clear Variables"),
           Separator(),
           Entry(cmd::kDisableDrives, "~D~isable Drives", "Sets drive enable pins inactive."),
           Entry(cmd::kEnableDrives, "~E~nable Drives", "Sets drive enable pins ACTIVE.")}};
}

// The entries kConfigureAxes and kNativeUnits are looked up again by identifier after
// construction. Without them the update methods find nothing and leave the menu as it is. The
// units text here is only a starting value, which the constructor sets anew from the
// configuration.
Menu ConfigureMenu() {
  return {cmd::kConfigureMenu,
          " ~C~onfigure",
          "Configure Moltrane for machine",
          {Entry(cmd::kNumberOfAxes, "~N~umber of Axes...", "Specify number of axes on machine"),
           Entry(cmd::kConfigureAxes, "~C~onfigure Axes...", "Set parameters for each axis"),
           Entry(cmd::kIoLines, "Configure ~I~O Lines...", "Set up machine I/O lines"),
           Entry(cmd::kJogIncrements, "~J~og Increments...", "Configure Incrmental Jog move sizes"),
           Entry(cmd::kNativeUnits, "Set Native ~U~nits to Metric", "Use 'mm' as dimension"),
           Entry(cmd::kGeneralConfig, "~G~eneral Config...", "Configure Program Operation"),
           Entry(cmd::kTimeDelays, "Set ~T~ime Delay Values...", "Set Various Time Delays"),
           Entry(cmd::kEditorConfig, "Configure ~E~ditor...", "Set Editor Defaults"),
           Entry(cmd::kDialect, "RS 274 ~D~ialect...", "Adjust G/Mcode settings"),
           Separator(),
           Entry(cmd::kLoadConfiguration, "~L~oad New Configuration...", "Load new configuration from INI file"),
           Entry(cmd::kSaveConfiguration, "~S~ave Configuration", "Save configuration"),
           Entry(cmd::kSaveConfigurationAs, "Save Configuration ~A~s...", "Save configuration to an INI file"),
           Separator(),
           Entry(cmd::kResetPorts, "~R~eset Ports", "Resets and initializes the parallel ports")}};
}

Menu ToolsMenu() {
  return {cmd::kToolsMenu, " ~T~ools ", "CNC oriented tools", {Entry(cmd::kCalculator, "~C~alculator", "Calculator")}};
}

// One row feeds both the Help menu and HelpFileName, so an entry and its file cannot drift apart.
struct HelpEntry {
  int id;
  const char* label;
  const char* help;
  const char* file;
};

// The order here is the order in the menu; a further help page needs just one more row.
constexpr HelpEntry kHelpEntries[] = {
    {cmd::kHelpIntroduction, "~I~ntroduction...", "Introduction to CNC Programming", "INTRO.QHF"},
    {cmd::kHelpGCodes, "~G~-Codes...", "Quick G-Code reference", "GREF.QHF"},
    {cmd::kHelpMCodes, "~M~-Codes...", "Quick M-Code reference", "MREF.QHF"},
    {cmd::kHelpProgramming, "~P~rogramming... ", "Moltrane programming enhancements", "Moltrane.QHF"},
    {cmd::kHelpWhatsNew, "~W~hat's New...", "Release notes", "WNEW.QHF"},
    {cmd::kHelpEditingKeys, "~E~diting Keys...", "Editor Keyboard Shortcuts", "EDITKEYS.QHF"},
};

Menu HelpMenu() {
  Menu menu{cmd::kHelpMenu, " ~H~elp", "Moltrane Help System", {}};
  for (const HelpEntry& entry : kHelpEntries) menu.items.push_back(Entry(entry.id, entry.label, entry.help));
  return menu;
}

// Relies on the identifiers for axes 1 to 8 being consecutive, as RebuildAxisEntries computes them
// as kConfigureAxis1 + n - 1.
bool IsAxisEntry(int id) { return id >= cmd::kConfigureAxis1 && id <= cmd::kConfigureAxis8; }

}  // namespace

std::vector<Menu> MainMenuTable() {
  return {FileMenu(), RunMenu(), SetupMenu(), ConfigureMenu(), ToolsMenu(), HelpMenu()};
}

// Items with an empty label are the hidden hot keys. The main loop offers each event to the menu
// bar first, so a key that opens a menu, such as Alt+F, would have no effect here. CtrlKey expects
// a capital letter: for 'N' the control character is 78 - 65 + 1 = 14.
std::vector<KeyLineItem> KeyLineTable() {
  return {
      {keys::kF1, "~F1~ Help", cmd::kHelpKey},
      {keys::kF2, "~F2~ Ports", cmd::kPortMonitor},
      {keys::kF3, "~F3~ GoTo", cmd::kGoToBlock},
      {keys::kF6, "~F6~ Run", cmd::kSingleCycle},
      {keys::kF7, "~F7~ Single Step", cmd::kSingleStep},
      {keys::kF8, "~F8~ Jog", cmd::kJog},
      {keys::kF9, "~F9~ MDI", cmd::kMdi},
      {AltKey('X'), "~Alt+X~ Exit", cmd::kExit},
      {kCtrlF2, "", cmd::kPortMonitorSettings},
      {kAltF2, "", cmd::kPortMonitorMode},
      // The Linux console keeps Alt+F2 for itself (it switches consoles).
      {kShiftF2, "", cmd::kPortMonitorMode},
      {CtrlKey('N'), "", cmd::kNew},
      {CtrlKey('O'), "", cmd::kOpen},
      {CtrlKey('R'), "", cmd::kRunFromFile},
      {CtrlKey('W'), "", cmd::kClose},
  };
}

// The view points at a string literal and stays valid for the whole run. An unknown identifier
// gives an empty view, which callers have to test for.
std::string_view HelpFileName(int id) {
  for (const HelpEntry& entry : kHelpEntries)
    if (entry.id == id) return entry.file;
  return {};
}

MainMenus::MainMenus(EventLoop& loop, const Palette& palette, const MachineConfig& config)
    : config_(config), bar_(loop, palette, MainMenuTable()), keys_(loop, palette, KeyLineTable()) {
  // The callback keeps `this`, so the object must stay at its address; the deleted copy operations
  // see to that. Help texts from the menu bar are passed to the key line for display.
  bar_.on_help = [this](std::string_view help) { keys_.ShowHelp(help); };
  UpdateNativeUnitsEntry();
  RebuildAxisEntries();
}

// The item is moved only when a menu matches, and goes after the existing entries. Growing the
// vector can relocate them, so a pointer to an entry of this menu must not be kept across the
// call.
bool MainMenus::Append(int menu_id, MenuItem item) {
  for (Menu& menu : bar_.Menus()) {
    if (menu.command != menu_id) continue;
    menu.items.push_back(std::move(item));
    return true;
  }
  return false;
}

void MainMenus::UpdateNativeUnitsEntry() {
  MenuItem* entry = bar_.Find(cmd::kNativeUnits);
  if (entry == nullptr) return;
  // The label names the system that is not in use, because choosing the entry switches to it.
  if (config_.General.ConfiguredAsImperial) {
    entry->label = "Set Native ~U~nits to Metric";
    entry->help = "Use 'mm' as dimension";
  } else {
    entry->label = "Set Native ~U~nits to Imperial";
    entry->help = "Use 'Inches' as dimension";
  }
}

void MainMenus::RebuildAxisEntries() {
  // Clears the digits of all possible axes, since the previous count is not kept. Going from six
  // axes to four would otherwise leave Alt+5 and Alt+6 behind.
  for (int n = 1; n <= kMaxAxes; ++n) keys_.Remove(AltKey(static_cast<char>('0' + n)));
  MenuItem* axes = bar_.Find(cmd::kConfigureAxes);
  if (axes == nullptr) return;
  std::vector<MenuItem>& items = axes->submenu;
  // Only the axis entries are removed; anything else in the submenu survives and ends up below the
  // new ones.
  items.erase(std::remove_if(items.begin(), items.end(), [](const MenuItem& i) { return IsAxisEntry(i.command); }),
              items.end());
  // Clamping keeps the axis lookup in range and the digit a single character: a negative count
  // gives no entries, one that is too large gives kMaxAxes.
  const int count = std::clamp<int>(config_.General.NumberOfAxes, 0, kMaxAxes);
  std::vector<MenuItem> entries;
  for (int n = 1; n <= count; ++n) {
    const char digit = static_cast<char>('0' + n);
    const int id = cmd::kConfigureAxis1 + n - 1;
    // For n = 3 and an axis with letter Z, the label is "Configure Axis ~3~ Z", the identifier
    // kConfigureAxis1 + 2 and the hot key Alt+3.
    entries.push_back(MenuItem{id, std::string("Configure Axis ~") + digit + "~ " + config_.Axis(n).Letter(), " ",
                               false, {}});
    keys_.Add({AltKey(digit), "", id});
  }
  // Inserted in one go at the front, which keeps the axes in ascending order.
  items.insert(items.begin(), entries.begin(), entries.end());
}

void MainMenus::Draw() const {
  bar_.Draw();
  keys_.Draw();
}

}  // namespace moltrane
