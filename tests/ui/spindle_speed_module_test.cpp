// The spindle speed module on the desktop's extension points: the entries it adds to the menus
// and the commands it takes, everything else passed on to the module in front of which it sits.
#include "ui/spindle_speed_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spindle_speed_rig.h"
#include "ui/command_ids.h"
#include "ui/main_menus.h"

namespace moltrane {
namespace {

using testing::SpindleSpeedRig;

// A module attached before the spindle speed one: adds an entry and writes down the commands
// that reach it.
struct EarlierModule final : MenusBuiltHook, CommandHook {
  // Attach puts this module into each hook and hands back the one that was there before; both are
  // kept so that every call can be passed on down the chain.
  explicit EarlierModule(DesktopHooks& hooks)
      : previous_menus(hooks.menus_built.Attach(*this)), previous_command(hooks.command.Attach(*this)) {}
  void MenusBuilt(MainMenus& menus) override {
    // The entry goes in before the call is passed on, so it stands ahead of anything a module
    // further down the chain might add.
    menus.Append(cmd::kSetupMenu, MenuItem{4242, "Earlier", "", false, {}});
    previous_menus.MenusBuilt(menus);
  }
  // An id is written down only if the module in front lets it through, so ids is the record of
  // what that module did not take.
  void Command(int id) override {
    ids.push_back(id);
    previous_command.Command(id);
  }
  MenusBuiltHook& previous_menus;
  CommandHook& previous_command;
  std::vector<int> ids;
};

// Members are built in the order they are declared: the hooks first, then the earlier module, then
// the spindle speed one. The last to attach is the first to be called, so the earlier module sees
// only what the spindle speed module passes on. Swapping the two would leave ids holding every
// command.
struct ModuleRig : SpindleSpeedRig {
  DesktopHooks hooks;
  EarlierModule earlier{hooks};
  SpindleSpeedModule module{hooks, {machine, ui.loop, ui.palette}};
};

// Each item becomes one string, command then label, a slash and the help, so that a single
// comparison covers all three and the order. An id that no menu has gives an empty list.
std::vector<std::string> Entries(MainMenus& menus, int menu_id) {
  std::vector<std::string> entries;
  for (const Menu& menu : menus.Bar().Menus()) {
    if (menu.command != menu_id) continue;
    for (const MenuItem& item : menu.items)
      entries.push_back(std::to_string(item.command) + " " + item.label + " / " + item.help);
  }
  return entries;
}

TEST(SpindleSpeedModule, AppendsItsEntriesToConfigureAndAfterASeparatorToSetup) {
  ModuleRig rig;
  MainMenus menus(rig.ui.loop, rig.ui.palette, rig.machine.config);
  // The built-in entries are read first, so the test depends only on what the hooks append and not
  // on what the menus start with.
  const std::vector<std::string> configure_before = Entries(menus, cmd::kConfigureMenu);
  const std::vector<std::string> setup_before = Entries(menus, cmd::kSetupMenu);
  rig.hooks.menus_built->MenusBuilt(menus);

  std::vector<std::string> configure = configure_before;
  configure.push_back("9001 Rotavel Control... / Configure speed controller parameters.");
  configure.push_back("2010 Speed ~M~ap... / Configure Speed Mapper");
  EXPECT_EQ(Entries(menus, cmd::kConfigureMenu), configure);
  std::vector<std::string> setup = setup_before;
  setup.push_back("4242 Earlier / ");
  // The separator is an item with command 0, label "-" and no help. It follows 4242, which shows
  // that the module passes the call on before it adds its own entries.
  setup.push_back("0 - / ");
  setup.push_back("9002 ~R~eset Rotavel Control / Set spindle speed to zero.");
  setup.push_back("9003 Set S~p~indle Speed / Set spindle speed to desired value.");
  EXPECT_EQ(Entries(menus, cmd::kSetupMenu), setup);
}

TEST(SpindleSpeedModule, TakesItsOwnCommandsAndPassesOnTheRest) {
  ModuleRig rig;
  // The looks and keys are queued before any command is sent, because each dialog takes its input
  // from this script while its command runs. Each dialog uses up one look and one Esc.
  rig.ui.Look();
  rig.Esc();  // the controller dialog
  rig.ui.Look();
  rig.Esc();  // the speed mapper
  rig.prompts.answers = {std::nullopt};
  // Foreign ids are mixed with the module's own, so the record must hold 0, 1234 and the
  // calculator in the order sent, with no own command between them.
  for (const int id : {0, cmd::kRotavelControl, 1234, cmd::kSpeedMapper, cmd::kResetRotavel, cmd::kCalculator,
                       cmd::kSetSpindleSpeed})
    rig.hooks.command->Command(id);
  EXPECT_TRUE(rig.ui.terminal.ScriptDone());

  EXPECT_EQ(rig.earlier.ids, (std::vector<int>{0, 1234, cmd::kCalculator}));
  ASSERT_EQ(rig.ui.looks.size(), 2u);
  EXPECT_TRUE(SpindleSpeedRig::Shows(rig.ui.looks[0], "Rotavel Control Configuration"));
  EXPECT_TRUE(SpindleSpeedRig::Shows(rig.ui.looks[1], " Configure Speed Mapper "));
  EXPECT_EQ(rig.BoxTexts(), std::vector<std::string>{" Spindle Reset /Spindle was successfully reset"});
  ASSERT_EQ(rig.prompts.boxes.size(), 1u);
  EXPECT_EQ(rig.prompts.boxes[0].title, " Set Spindle Speed ");
}

}  // namespace
}  // namespace moltrane
