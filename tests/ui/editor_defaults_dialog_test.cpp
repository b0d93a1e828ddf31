// The Editor Defaults window: OK stores the two blocks and both switches, Esc none of them.
#include "ui/editor_defaults_dialog.h"

#include <gtest/gtest.h>

#include "config_dialog_rig.h"

namespace moltrane {
namespace {

using testing::DialogRig;
using testing::Repeat;
using testing::Script;

TEST(EditorDefaultsDialog, OkStoresTheBlocksAndSwitchesEscKeepsThem) {
  struct Case {
    const char* name;
    KeyCode last_key;
    EditorConfig expected;
  };
  const Case cases[] = {
      {"OK", keys::kEnter, {"G90 G20", "M2", true, false}},
      {"Esc", keys::kEsc, {"", "M30", false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRig rig;
    // The three Backspaces clear the default M30 before M2 is typed; the first block starts empty
    // and needs none. Space flips just the switch that has the focus, so the other one stays false
    // even after OK.
    rig.ui.Keys(Script("G90 G20", keys::kTab, Repeat(keys::kBackspace, 3), "M2", keys::kTab, keys::kSpace, c.last_key));
    rig.Run(EditorDefaultsDialog(rig.parts));
    // The Esc row expects the rig's starting values, so it fails if the dialog writes to the
    // config while keys are still coming in.
    const EditorConfig& stored = rig.machine.config.Editor;
    EXPECT_EQ(stored.First_Block, c.expected.First_Block);
    EXPECT_EQ(stored.Last_Block, c.expected.Last_Block);
    EXPECT_EQ(stored.Add_First_Block, c.expected.Add_First_Block);
    EXPECT_EQ(stored.Add_Last_Block, c.expected.Add_Last_Block);
  }
}

}  // namespace
}  // namespace moltrane
