// The menu bar and its pull-downs: how each way of opening, moving and choosing ends, greyed
// entries and separators passed over, submenus and Esc one level at a time, the help lines, and
// what is drawn.
#include "tui/menu_bar.h"

#include <gtest/gtest.h>

#include <functional>

#include "tui/hot_keys.h"
#include "widget_fixture.h"

namespace moltrane {
namespace {

// Drives a menu bar over a small fixed menu tree with scripted key and mouse events, and checks
// the entry id that comes back, the help texts and the cells drawn. Events are queued on the
// terminal first, then Run gets the opening event and reads the queue until an entry is chosen or
// the menus are left. The ids, the order of the entries and the one greyed entry are shared by the
// tests, so a change to the tree shifts expected ids, rows and columns throughout.
std::vector<Menu> TestMenus() {
  return {
      {1100, " ~F~ile", "File management commands.",
       {{1101, "~N~ew", "Create new file in a new Edit Window", false, {}},
        {1102, "~O~pen in Editor...", "Locate and open file in an Edit window", false, {}},
        Separator(),
        {1103, "~S~ave", "Save the file in the active Edit window", true, {}},
        {1110, "E~x~it:Alt-X", "Exit Moltrane", false, {}}}},
      {1500, " ~C~onfigure", "Configure Moltrane for machine",
       {{1501, "~N~umber of Axes...", "Specify number of axes on machine", false, {}},
        {1502, "~C~onfigure Axes...", "Set parameters for each axis", false,
         {{1151, "Configure Axis ~1~ X", " ", false, {}}, {1152, "Configure Axis ~2~ Y", " ", false, {}}}},
        {1503, "Configure ~I~O Lines...", "Set up machine I/O lines", false, {}}}},
      {1600, " ~H~elp", "Moltrane Help System",
       {{1607, "~I~ntroduction...", "Introduction to CNC Programming", false, {}},
        {1603, "~G~-Codes...", "Quick G-Code reference", false, {}}}},
  };
}

Event Key(KeyCode key, std::uint8_t modifiers = 0) { return Event::Of(KeyEvent{key, modifiers}); }
// Gives the combined Alt code and the Alt flag together. One case below sends a plain 'c' with
// only the flag, and the bar has to accept both forms.
Event Alt(char letter) { return Key(AltKey(letter), modifier::kAlt); }
// A left button press, with columns and rows counted from 1, so row 1 is the bar itself.
Event Click(int column, int row) { return Event::Of(MouseEvent{MouseButton::Left, true, column, row}); }

// Title columns on the bar: " File " 1..6, " Configure " 7..17, " Help " 18..23. The File menu
// drops at column 1, its entries on rows 3 to 7; Configure's at column 7.
constexpr int kConfigureColumn = 8, kHelpColumn = 19;

struct MenuCase {
  const char* name;
  Event opener;
  std::vector<Event> script;
  // Empty when the menus are left without a choice.
  std::optional<int> chosen;
  // Runs before the bar is drawn, to grey entries for one case; the default leaves the tree as it
  // is.
  std::function<void(MenuBar&)> setup = [](MenuBar&) {};
};

TEST(MenuBar, OpeningMovingAndChoosing) {
  const Event enter = Key(keys::kEnter), esc = Key(keys::kEsc), down = Key(keys::kDown), up = Key(keys::kUp);
  const Event left = Key(keys::kLeft), right = Key(keys::kRight);
  // Opening a pull-down highlights its first entry that isn't greyed. With Alt+F that is 1101; the
  // first Down goes to 1102, the second skips the separator and greyed 1103 to reach 1110. After
  // Alt+C, 'c' opens the submenu of 1502, Esc returns to 1502, and Down then reaches 1503. F10
  // drops nothing, so Right moves to Configure, the first Enter drops it and the second chooses
  // 1501.
  const std::vector<MenuCase> cases = {
      {"Alt and the letter, Enter on the first entry", Alt('F'), {enter}, 1101},
      {"Alt as a character with the modifier", Key('c', modifier::kAlt), {enter}, 1501},
      {"Down passes over the separator and the greyed entry", Alt('F'), {down, down, enter}, 1110},
      {"Up wraps to the last entry", Alt('F'), {up, enter}, 1110},
      {"End and Home", Alt('F'), {Key(keys::kEnd), enter}, 1110},
      {"Home after moving", Alt('F'), {down, Key(keys::kHome), enter}, 1101},
      {"the selection letter chooses, either case", Alt('F'), {Key('x')}, 1110},
      {"a greyed entry's letter chooses nothing", Alt('F'), {Key('s'), esc}, std::nullopt},
      {"Esc on the pull-down leaves", Alt('F'), {esc}, std::nullopt},
      {"another Alt letter switches menus", Alt('F'), {Alt('H'), Key('g')}, 1603},
      {"Right goes to the next menu", Alt('F'), {right, enter}, 1501},
      {"Left wraps to the last menu", Alt('F'), {left, enter}, 1607},
      {"a letter opens the submenu and one of its letters chooses", Alt('C'), {Key('c'), Key('2')}, 1152},
      {"Right opens the submenu of the highlighted entry", Alt('C'), {down, right, enter}, 1151},
      {"Enter opens the submenu", Alt('C'), {down, enter, down, enter}, 1152},
      {"Esc closes the submenu only", Alt('C'), {Key('c'), esc, down, enter}, 1503},
      {"Left closes the submenu only", Alt('C'), {Key('c'), left, up, enter}, 1501},
      {"a greyed submenu entry does not open",
       Alt('C'),
       {Key('c'), down, enter},
       1503,
       [](MenuBar& m) { m.SetGreyed(1502, true); }},
      {"a greyed entry inside a submenu",
       Alt('C'),
       {Key('c'), Key('1'), down, enter},
       1152,
       [](MenuBar& m) { m.SetGreyed(1151, true); }},
      {"F10 makes the bar active without a pull-down", Key(keys::kF10), {right, enter, enter}, 1501},
      {"F10, then a title's letter", Key(keys::kF10), {Key('h'), enter}, 1607},
      {"after F10 Esc closes the pull-down, then the bar",
       Key(keys::kF10),
       {down, esc, right, right, down, enter},
       1607},
      {"after F10 Esc on the bar leaves", Key(keys::kF10), {esc}, std::nullopt},
      {"F10 in a menu leaves", Alt('F'), {Key(keys::kF10)}, std::nullopt},
      {"a click on a title drops it", Click(kConfigureColumn, 1), {enter}, 1501},
      {"a click on an entry chooses it", Click(2, 1), {Click(3, 4)}, 1102},
      {"a click on the separator or a greyed entry chooses nothing",
       Alt('F'),
       {Click(3, 5), Click(3, 6), esc},
       std::nullopt},
      {"a click on another title switches", Alt('F'), {Click(kHelpColumn, 1), enter}, 1607},
      {"a click on the open title closes it", Alt('F'), {Click(2, 1)}, std::nullopt},
      {"a click beside the menus closes them", Alt('F'), {Click(60, 12)}, std::nullopt},
      {"a click on the bar beside the titles", Click(70, 1), {}, std::nullopt},
      {"a click in the parent menu closes the submenu", Alt('C'), {Key('c'), Click(kConfigureColumn + 2, 5)}, 1503},
      {"mouse releases and right clicks do nothing",
       Alt('F'),
       {Event::Of(MouseEvent{MouseButton::Left, false, 3, 4}), Event::Of(MouseEvent{MouseButton::Right, true, 3, 4}),
        enter},
       1101},
      {"a menu with every entry greyed highlights nothing",
       Alt('H'),
       {down, enter, Key('i'), esc},
       std::nullopt,
       [](MenuBar& m) {
         // With both Help entries greyed there is nothing to highlight, so Down, Enter and the
         // letter have no effect and Esc is still needed to leave.
         m.SetGreyed(1607, true);
         m.SetGreyed(1603, true);
       }},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig and bar for each case keep greyed entries and unread events from reaching the next
    // one.
    WidgetRig rig;
    MenuBar bar(rig.loop, rig.palette, TestMenus());
    c.setup(bar);
    bar.Draw();
    // Copied after Draw, so the bar belongs to the expected picture and only what Run adds has to
    // be gone afterwards.
    const TextScreen before = rig.screen;
    for (const Event& e : c.script) rig.terminal.PushEvent(e);
    EXPECT_TRUE(bar.Opens(c.opener));
    EXPECT_EQ(bar.Run(c.opener), c.chosen);
    // An empty result alone would also fit a menu that closed too early; leftover events show that
    // it did.
    EXPECT_TRUE(rig.terminal.ScriptDone());
    EXPECT_EQ(FirstDifference(rig.screen, before), "");
  }
}

// A left press anywhere on row 1 opens the bar, even beside the titles, while a letter needs Alt
// and a matching title.
TEST(MenuBar, WhatOpensTheBar) {
  WidgetRig rig;
  MenuBar bar(rig.loop, rig.palette, TestMenus());
  EXPECT_TRUE(bar.Opens(Alt('H')));
  EXPECT_FALSE(bar.Opens(Alt('Q')));  // no such title
  EXPECT_FALSE(bar.Opens(Key('f')));
  EXPECT_FALSE(bar.Opens(Key(keys::kF9)));
  EXPECT_TRUE(bar.Opens(Click(75, 1)));
  EXPECT_FALSE(bar.Opens(Click(2, 2)));
  EXPECT_FALSE(bar.Opens(Event::Of(MouseEvent{MouseButton::Left, false, 2, 1})));
  // What does not open the bar is not run.
  EXPECT_EQ(bar.Run(Key('f')), std::nullopt);
}

TEST(MenuBar, FindsAndGreysEntriesAtAnyDepth) {
  WidgetRig rig;
  MenuBar bar(rig.loop, rig.palette, TestMenus());
  // Entry 1152 lies inside a submenu, so the search has to go below the pull-down's own entries.
  // The assertion stops the test before the next line would use a null pointer.
  ASSERT_NE(bar.Find(1152), nullptr);
  EXPECT_EQ(bar.Find(1152)->label, "Configure Axis ~2~ Y");
  EXPECT_EQ(bar.Find(0), nullptr);  // separators are no entries
  // The result tells whether the id was found: true for 1110, false for 4242, which is in no menu.
  EXPECT_TRUE(bar.SetGreyed(1110, true));
  EXPECT_TRUE(bar.Find(1110)->greyed);
  EXPECT_FALSE(bar.SetGreyed(4242, true));
}

TEST(MenuBar, DrawsTheBarThePullDownAndTellsTheHelpLines) {
  WidgetRig rig;
  MenuBar bar(rig.loop, rig.palette, TestMenus());
  bar.Draw();
  EXPECT_EQ(rig.screen.TextAt(1, 1, 24), " File  Configure  Help  ");
  // The tildes around a selection letter take no cell, so the F of File is in column 2, after the
  // leading blank.
  EXPECT_EQ(rig.screen.At(2, 1).attribute, rig.Attr(Role::MenuBarLetter));
  EXPECT_EQ(rig.screen.At(3, 1).attribute, rig.Attr(Role::MenuBar));
  EXPECT_EQ(rig.screen.At(80, 1).attribute, rig.Attr(Role::MenuBar));

  std::vector<std::string> helps;
  TextScreen open_file;
  TextScreen open_submenu;
  // Run puts the screen back before it returns, so an open menu can only be copied from inside
  // this callback. That works because the new highlight is already drawn when the help text is
  // told.
  bar.on_help = [&](std::string_view help) {
    helps.emplace_back(help);
    if (help == "Locate and open file in an Edit window") open_file = rig.screen;
    // Both submenu entries have a single blank as help; here it is told for the first one, 1151.
    if (help == " ") open_submenu = rig.screen;
  };
  // Opening File tells the help of 1101, Down that of 1102, and Alt+C that of 1501. The 'c' goes
  // straight to the submenu's blank help; the text of 1502 comes only when the first Esc returns
  // to it. The last Esc leaves the menus and tells an empty text.
  for (const Event& e : {Key(keys::kDown), Alt('C'), Key('c'), Key(keys::kEsc), Key(keys::kEsc)})
    rig.terminal.PushEvent(e);
  EXPECT_EQ(bar.Run(Alt('F')), std::nullopt);
  EXPECT_EQ(helps,
            (std::vector<std::string>{"Create new file in a new Edit Window", "Locate and open file in an Edit window",
                                      "Specify number of axes on machine", " ", "Set parameters for each axis", ""}));

  // The File menu with Open highlighted: the title, the frame, a separator, a greyed entry.
  const TextScreen& s = open_file;
  EXPECT_EQ(s.At(1, 1).attribute, rig.Attr(Role::MenuSelected));
  EXPECT_EQ(s.At(2, 1).attribute, rig.Attr(Role::MenuSelectedLetter));
  EXPECT_EQ(s.At(7, 1).attribute, rig.Attr(Role::MenuBar));
  EXPECT_EQ(s.At(1, 2).code, 218);
  // The widest label has 17 characters, so the right frame is at 1 + 17 + 3 = 21: frame in column
  // 1, a blank, text in 3 to 19, a blank, frame.
  const int right = 1 + static_cast<int>(std::string("Open in Editor...").size()) + 3;
  EXPECT_EQ(s.At(right, 2).code, 191);
  EXPECT_EQ(s.At(right, 8).code, 217);
  EXPECT_EQ(s.TextAt(2, 3, 5), " New ");
  EXPECT_EQ(s.At(3, 3).attribute, rig.Attr(Role::MenuEntryLetter));
  EXPECT_EQ(s.At(4, 3).attribute, rig.Attr(Role::MenuEntry));
  EXPECT_EQ(s.At(2, 4).attribute, rig.Attr(Role::MenuSelected));
  EXPECT_EQ(s.At(3, 4).attribute, rig.Attr(Role::MenuSelectedLetter));
  // The highlight fills the row up to the frame, past the end of the label.
  EXPECT_EQ(s.At(right - 1, 4).attribute, rig.Attr(Role::MenuSelected));
  EXPECT_EQ(s.At(1, 5).code, 195);
  EXPECT_EQ(s.At(2, 5).code, 196);
  EXPECT_EQ(s.At(right, 5).code, 180);
  EXPECT_EQ(s.TextAt(3, 6, 4), "Save");
  // Column 3 holds the S of Save, its selection letter, which loses its own colour when the entry
  // is greyed.
  EXPECT_EQ(s.At(3, 6).attribute, rig.Attr(Role::MenuGreyed));
  EXPECT_EQ(s.TextAt(3, 7, 11), "Exit:Alt-X ");
  EXPECT_EQ(s.At(4, 7).attribute, rig.Attr(Role::MenuEntryLetter));

  // The submenu beside its entry, which shows the arrow.
  const TextScreen& t = open_submenu;
  const int row = 4;  // the second entry of the Configure menu
  // Two more columns than the plain width leave room for the submenu arrow: 7 + 21 + 3 + 2 = 33,
  // with the arrow in column 31.
  const int parent_right = 7 + static_cast<int>(std::string("Configure IO Lines...").size()) + 3 + 2;
  EXPECT_EQ(t.At(parent_right, 2).code, 191);
  EXPECT_EQ(t.At(parent_right - 2, row).code, 16);
  // The submenu's top frame is level with the parent entry, so its first entry is one row lower,
  // on row 5.
  EXPECT_EQ(t.At(parent_right + 1, row).code, 218);
  EXPECT_EQ(t.TextAt(parent_right + 3, row + 1, 18), "Configure Axis 1 X");
  // The label starts in column 36 and its '1' is the sixteenth character, which gives column 51,
  // or 33 + 18.
  EXPECT_EQ(t.At(parent_right + 18, row + 1).attribute, rig.Attr(Role::MenuSelectedLetter));
}

TEST(MenuBar, APullDownNearTheRightEdgeStaysOnTheScreenAndOffTheKeyLine) {
  WidgetRig rig;
  std::vector<Menu> menus = TestMenus();
  // The 55 blanks widen the second title, moving Help from column 18 to 73. A menu dropped there
  // would run past column 80, so it has to shift left.
  menus[1].label += std::string(55, ' ');  // Help at column 73
  // Together with the two Help entries this makes 32, more than fit between the bar and the key
  // line on row 25.
  for (int i = 0; i < 30; ++i)
    menus[2].items.push_back({1700 + i, "Entry number ~" + std::to_string(i % 10) + "~", "", false, {}});
  MenuBar bar(rig.loop, rig.palette, menus);
  const TextScreen before = rig.screen;
  TextScreen shown;
  bar.on_help = [&](std::string_view help) {
    // The added entries have empty help, so the copy is taken when the menu opens on 1607 and not
    // after End; the empty text on leaving doesn't overwrite it either.
    if (!help.empty()) shown = rig.screen;
  };
  // End reaches the last entry shown, not one past the bottom of the screen.
  for (const Event& e : {Key(keys::kEnd), Key(keys::kEnter)}) rig.terminal.PushEvent(e);
  // Rows 3 to 23 show 21 entries. The last has index 20, and taking off the two Help entries
  // leaves number 18 of the added ones.
  EXPECT_EQ(bar.Run(Alt('H')), 1700 + 18);  // rows 3 to 23: the two Help entries and 19 of the others
  EXPECT_EQ(shown.At(80, 2).code, 191);
  EXPECT_EQ(shown.At(80, 24).code, 217);
  EXPECT_EQ(shown.TextAt(1, 25, 80), before.TextAt(1, 25, 80));
}

}  // namespace
}  // namespace moltrane
