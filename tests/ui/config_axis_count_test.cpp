// The axis count dialog: 1 to 8 axes, "?" for every axis taken in without a letter, the menus
// told to build their axis entries again, nothing changed by Esc or a count it refuses.
#include "ui/axis_count_dialog.h"

#include <gtest/gtest.h>

#include "config_axis_rig.h"

namespace moltrane {
namespace {

using testing::ConfigAxisRig;
using testing::Script;

TEST(AxisCountDialog, SetsTheCountAndNamesNewAxes) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int count;
    bool changed;
  };
  const Case cases[] = {
      {"fewer axes", Script("2", keys::kEnter), 2, true},
      {"more axes", Script("5", keys::kEnter), 5, true},
      {"all eight", Script("8", keys::kEnter), 8, true},
      {"Esc keeps the count", Script("5", keys::kEsc), 3, false},
      {"9 cannot leave the field, so OK does nothing", Script("9", keys::kEnter, keys::kEsc), 3, false},
      {"0 neither", Script("0", keys::kEnter, keys::kEsc), 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigAxisRig rig;
    rig.machine.config.Axis(4).Designator = "";
    rig.machine.config.Axis(5).Designator = "A";
    rig.ui.Look();
    rig.ui.Keys(c.keys);
    rig.commands.SetAxisCount(rig.effects);
    EXPECT_TRUE(rig.LastLookShows(" Set Axis Count "));
    EXPECT_TRUE(rig.LastLookShows("Number of Axes (1-8): 3"));
    EXPECT_EQ(rig.machine.config.AxisCount(), c.count);
    EXPECT_EQ(rig.effects.axes_changed, c.changed ? 1 : 0);
    EXPECT_EQ(rig.machine.config.Axis(4).Designator, c.count >= 4 ? "?" : "");
    EXPECT_EQ(rig.machine.config.Axis(5).Designator, "A") << "a letter is kept";
    EXPECT_EQ(rig.machine.config.Axis(1).Designator, "X");
  }
}

}  // namespace
}  // namespace moltrane
