// The I/O line window on the example mill: the heading of the line chosen in the list, the pin
// rules of Set for outputs and inputs, edits that are never Set, and the home switch lines'
// direction and position of their axis.
#include "ui/io_line_dialog.h"

#include <gtest/gtest.h>

#include "config_dialog_rig.h"

namespace moltrane {
namespace {

using testing::DialogRig;
using testing::Repeat;
using testing::Script;

// The window's frame is at column 1, row 3: the heading at (36, 5), the home position's label at
// (36, 13) and the home switch's axis at (36, 14).
constexpr int kColumn = 36, kHeadingRow = 5, kHomePositionRow = 13, kHomeSwitchRow = 14;
constexpr KeyCode kAltS = 0x1F00;

// From the list: Tab to the state, port and pin fields; the pin emptied for typing.
std::vector<KeyCode> ToPin() { return Script(keys::kTab, keys::kTab, keys::kTab, Repeat(keys::kBackspace, 2)); }

TEST(IoLineDialog, SetStoresAPinOnlyWhereTheLineCanUseIt) {
  struct Case {
    const char* name;
    int line;
    const char* pin;
    int stored;  // the line's pin afterwards
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"output pin 10", 3, "10", 14, {" Problem  / Pin number should be|1-9, 14, 16 or 17 for output."}},
      {"output pin 17", 3, "17", 17, {}},
      {"input pin 2", 19, "2", 11, {" Problem  / Pin number should be|1, or 10-17 for input."}},
      {"input pin 1", 19, "1", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRig rig;
    rig.ui.Keys(Script(Repeat(keys::kDown, c.line - 1), ToPin(), c.pin, kAltS, keys::kEsc));
    rig.Run(IoLineDialog(rig.parts));
    const IoLine& line = rig.machine.config.Line(c.line);
    EXPECT_EQ(line.Pin, c.stored);
    EXPECT_TRUE(line.Enabled);
    EXPECT_EQ(line.PinMask, io::IsOutput(c.line) ? OutputPinMask(c.stored) : InputPinMask(c.stored));
    EXPECT_EQ(rig.Boxes(), c.boxes);
  }
}

TEST(IoLineDialog, TheHeadingFollowsTheListAndUnsetEditsAreDropped) {
  DialogRig rig;
  rig.ui.Keys(Script(keys::kDown, keys::kDown));
  rig.ui.Look();
  // Disabled and on port 2, then another line chosen and the window closed: nothing stored.
  rig.ui.Keys(Script(keys::kTab, keys::kSpace, keys::kTab, keys::kSpace, keys::kShiftTab, keys::kShiftTab,
                     keys::kDown, keys::kEsc));
  rig.Run(IoLineDialog(rig.parts));
  const TextScreen& look = rig.ui.LastLook();
  EXPECT_EQ(look.TextAt(kColumn, kHeadingRow, 27), "(3 of 40)  Coolant A (Out) ");
  EXPECT_EQ(look.TextAt(kColumn, kHomePositionRow, 20), std::string(20, ' '));
  const IoLine& coolant = rig.machine.config.Line(io::kCoolantA);
  EXPECT_TRUE(coolant.Enabled);
  EXPECT_EQ(coolant.PortIndex, 1);
  EXPECT_EQ(IoLineHeading(33), "(33 of 40)  Home Switch 1 (In)");
  EXPECT_EQ(IoLineHeading(9), "(9 of 40)  Clamp selector, bit 0 (LSB Out)");
}

TEST(IoLineDialog, HomeSwitchLinesSetTheirAxisHomeDirectionAndPosition) {
  DialogRig rig;
  AxisConfig& x = rig.machine.config.Axis(1);
  ASSERT_EQ(x.HomeDirection, -1);
  rig.ui.Keys(Repeat(keys::kDown, 32));
  rig.ui.Look();
  // To the home direction (Positive), then the position.
  rig.ui.Keys(Script(Repeat(keys::kTab, 5), keys::kSpace, keys::kTab, Repeat(keys::kBackspace, 10), "1.25", kAltS));
  // Line 36 belongs to no axis of this machine.
  rig.ui.Keys(Script(keys::kShiftTab, keys::kShiftTab, keys::kShiftTab, keys::kShiftTab, keys::kShiftTab,
                     keys::kShiftTab, keys::kDown, keys::kDown, keys::kDown));
  rig.ui.Look();
  rig.ui.Keys({keys::kEsc});
  rig.Run(IoLineDialog(rig.parts));
  ASSERT_EQ(rig.ui.looks.size(), 2u);
  const TextScreen& home = rig.ui.looks[0];
  EXPECT_EQ(home.TextAt(kColumn, kHeadingRow, 30), "(33 of 40)  Home Switch 1 (In)");
  EXPECT_EQ(home.TextAt(kColumn, kHomePositionRow, 19), "Home position (in):");
  EXPECT_EQ(home.TextAt(kColumn, kHomeSwitchRow, 18), "X axis Home Switch");
  const TextScreen& other = rig.ui.looks[1];
  EXPECT_EQ(other.TextAt(kColumn, kHeadingRow, 30), "(36 of 40)  Home Switch 4 (In)");
  EXPECT_EQ(other.TextAt(kColumn, kHomeSwitchRow, 18), std::string(18, ' '));
  EXPECT_EQ(x.HomeDirection, 1);
  EXPECT_DOUBLE_EQ(x.HomePosition, 1.25);
  EXPECT_TRUE(rig.Boxes().empty());
}

}  // namespace
}  // namespace moltrane
