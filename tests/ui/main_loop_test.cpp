// The main loop and the desktop around it: events that are neither the bar's nor the key line's
// go to the windows, the axis entries rebuilt under a running loop, the extension points and
// their chains, a shutdown request ending the loop, and the desktop opened and closed around it
// (palette, cursor, the reporter's console).
#include "ui/main_loop.h"

#include <gtest/gtest.h>

#include "desktop_rig.h"
#include "ui/command_ids.h"

namespace moltrane {
namespace {

using testing::DesktopRig;

TEST(MainLoop, AfterTheAxisCountGoesFromThreeToTwoAltThreeDoesNothing) {
  DesktopRig rig;
  rig.machine.config.General.Verbose = false;
  // The axis count dialog: two axes, then the desktop is told.
  rig.actions.on_module = [&](int id, ConfigurationEffects& effects) {
    if (id != cmd::kNumberOfAxes) return;
    rig.machine.config.General.NumberOfAxes = 2;
    effects.AxesChanged();
  };
  rig.Alt('3');
  rig.Alt('C');
  rig.Key('N');
  rig.Alt('3');
  rig.Alt('2');
  rig.Alt('C');
  rig.Key('C');  // the Configure Axes submenu
  rig.Look();
  rig.Key(keys::kEsc);
  rig.Key(keys::kEsc);
  rig.Alt('X');
  rig.Run();
  EXPECT_EQ(rig.actions.modules, (std::vector<int>{1153, 1501, 1152}));
  EXPECT_EQ(rig.terminal.bells, 0);
  const TextScreen& open = rig.LastLook();
  EXPECT_TRUE(DesktopRig::Shows(open, "Configure Axis 1 X"));
  EXPECT_TRUE(DesktopRig::Shows(open, "Configure Axis 2 Y"));
  EXPECT_FALSE(DesktopRig::Shows(open, "Configure Axis 3"));
}

TEST(MainLoop, EventsOfNeitherTheBarNorTheKeyLineGoToTheWindows) {
  DesktopRig rig;
  rig.machine.config.General.Verbose = false;
  rig.Key('a');
  rig.terminal.PushMouse(30, 12);
  rig.terminal.PushMouse(30, 25, MouseButton::Right);  // the key line's row: taken, and nothing done
  rig.Alt('X');
  rig.Run();
  ASSERT_EQ(rig.windows.events.size(), 3u);  // the key, the press and the release
  EXPECT_TRUE(rig.windows.events[0].IsKey('a'));
  EXPECT_TRUE(rig.windows.events[1].IsClick());
  EXPECT_EQ(rig.windows.events[1].mouse.row, 12);
  EXPECT_EQ(rig.module.ids, (std::vector<int>{0}));
}

TEST(MainLoop, AMenuLeftWithoutAChoiceDispatchesNothing) {
  DesktopRig rig;
  rig.machine.config.General.Verbose = false;
  rig.Key(keys::kF10);
  rig.Key(keys::kEsc);
  rig.terminal.PushMouse(2, 1);   // File drops
  rig.terminal.PushMouse(40, 12);  // beside it: closed
  rig.Alt('X');
  rig.Run();
  EXPECT_EQ(rig.module.ids, (std::vector<int>{0}));
  EXPECT_EQ(rig.terminal.bells, 0);
}

TEST(MainLoop, AClickOnAMenuEntryDispatchesIt) {
  DesktopRig rig;
  rig.machine.config.General.Verbose = false;
  rig.Alt('T');
  rig.Look();
  rig.Key(keys::kEsc);
  rig.Alt('X');
  rig.Run();
  const TextScreen& open = rig.LastLook();
  int row = 0, column = 0;
  for (int r = 2; r <= 24 && column == 0; ++r)
    if ((column = DesktopRig::ColumnOf(open, r, "Calculator")) != 0) row = r;
  ASSERT_GT(column, 0);
  DesktopRig clicked;
  clicked.machine.config.General.Verbose = false;
  clicked.Alt('T');
  clicked.terminal.PushMouse(column, row);
  clicked.Alt('X');
  clicked.Run();
  EXPECT_EQ(clicked.actions.modules, (std::vector<int>{cmd::kCalculator}));
}

TEST(MainLoop, AShutdownRequestEndsTheLoopWithoutAsking) {
  DesktopRig rig;
  rig.loop.AddIdleHandler([&] {
    if (rig.terminal.NowMs() >= 100) rig.machine.shutdown.Raise();
  });
  rig.terminal.PushPause(1000);
  rig.session.Open(true);
  rig.session.Run();
  EXPECT_LT(rig.terminal.NowMs(), 1000u);  // ended by the request, not by the script running out
  EXPECT_TRUE(rig.op.Records().empty());
  EXPECT_EQ(rig.terminal.unanswered, 0);
}

// Two modules on the extension points, attached in turn: each adds its entry when the menus
// are built, handles its own identifier and passes every other one on.
struct SpindleModule final : MenusBuiltHook, CommandHook, DesktopShownHook {
  SpindleModule(DesktopHooks& hooks, int menu, int id, std::string label, std::vector<std::string>& log)
      : menu_(menu),
        id_(id),
        label_(std::move(label)),
        log_(log),
        built_(hooks.menus_built.Attach(*this)),
        command_(hooks.command.Attach(*this)),
        shown_(hooks.desktop_shown.Attach(*this)) {}
  void MenusBuilt(MainMenus& menus) override {
    log_.push_back("built " + std::to_string(id_));
    menus.Append(menu_, MenuItem{id_, label_, "a module's entry", false, {}});
    built_.MenusBuilt(menus);
  }
  void Command(int id) override {
    if (id == id_) log_.push_back("module " + std::to_string(id));
    else command_.Command(id);
  }
  void DesktopShown() override {
    log_.push_back("shown " + std::to_string(id_));
    shown_.DesktopShown();
  }

 private:
  int menu_, id_;
  std::string label_;
  std::vector<std::string>& log_;
  MenusBuiltHook& built_;
  CommandHook& command_;
  DesktopShownHook& shown_;
};

TEST(MainLoop, ModulesChainOnTheExtensionPoints) {
  DesktopRig rig;
  rig.machine.config.General.Verbose = false;
  SpindleModule map(rig.hooks, cmd::kConfigureMenu, 2010, "Spindle ~M~ap...", rig.log);
  SpindleModule speed(rig.hooks, cmd::kSetupMenu, 9001, "Spindle ~Q~ Speed...", rig.log);
  rig.Alt('C');
  rig.Key('M');
  rig.Alt('S');
  rig.Key('Q');
  rig.Alt('X');
  rig.session.Open(true);
  EXPECT_TRUE(rig.machine.reporter.ui_active);
  rig.session.Run();
  EXPECT_EQ(rig.log, (std::vector<std::string>{"built 9001", "built 2010", "mouse on", "shown 9001", "shown 2010",
                                               "hook 0", "module 2010", "module 9001", "close windows"}));
  EXPECT_EQ(rig.module.ids, (std::vector<int>{0}));  // the modules' own identifiers went no further
}

TEST(DesktopSession, ThePaletteFollowsTheConfigurationTheTerminalAndTheSwitch) {
  struct Case {
    const char* name;
    const char* example;  // "": the load failed
    bool monochrome_setting;
    bool terminal_colours;
    bool forced;
    PaletteKind at_open;
    PaletteKind after_preload;
  };
  const Case cases[] = {
      {"colour configuration", "MILL3IN.INI", false, true, false, PaletteKind::Colour, PaletteKind::Colour},
      {"monochrome configuration", "MILL3IN.INI", true, true, false, PaletteKind::Monochrome, PaletteKind::Monochrome},
      {"terminal without colours", "MILL3IN.INI", false, false, false, PaletteKind::Monochrome,
       PaletteKind::Monochrome},
      // Without a configuration its Monochrome setting is no setting: the terminal decides.
      {"no configuration, colour terminal", "", true, true, false, PaletteKind::Colour, PaletteKind::Colour},
      {"no configuration, no colours", "", false, false, false, PaletteKind::Monochrome, PaletteKind::Monochrome},
      // -M after the preload, so a preloaded run still shows the configured palette.
      {"-M", "MILL3IN.INI", false, true, true, PaletteKind::Colour, PaletteKind::Monochrome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopRig rig(c.example);
    rig.machine.config.General.Monochrome = c.monochrome_setting;
    rig.desktop_terminal.colours = c.terminal_colours;
    rig.session.Open(rig.loaded);
    EXPECT_EQ(rig.palette.Kind(), c.at_open);
    EXPECT_EQ(rig.screen.At(1, 2).attribute, rig.palette[Role::Desktop]);
    rig.session.ApplyForcedMonochrome(c.forced);
    EXPECT_EQ(rig.palette.Kind(), c.after_preload);
    // Painted again in the palette now in force.
    EXPECT_EQ(rig.screen.At(1, 2).attribute, rig.palette[Role::Desktop]);
  }
}

TEST(DesktopSession, OpeningHandsReportLinesToTheTraceAndClosingGivesTheConsoleBack) {
  DesktopRig rig;
  rig.machine.reporter.ReportLine("before");
  rig.session.Open(true);
  EXPECT_TRUE(rig.machine.reporter.ui_active);
  EXPECT_FALSE(rig.screen.CursorShown());
  rig.machine.reporter.ReportLine("while the desktop is up");
  rig.session.Close();
  EXPECT_FALSE(rig.session.IsOpen());
  EXPECT_FALSE(rig.machine.reporter.ui_active);
  rig.machine.reporter.ReportLine("after");
  std::vector<std::string> console;
  for (const auto& line : rig.console.Lines()) console.push_back(line.text);
  EXPECT_EQ(console, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(rig.log, (std::vector<std::string>{"mouse on", "mouse off", "leave full screen"}));
  rig.session.Close();  // once only
  EXPECT_EQ(rig.log.size(), 3u);
}

}  // namespace
}  // namespace moltrane
