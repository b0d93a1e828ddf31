// The General Behavior window: the directories and extensions in their normal form, the
// working paths and the offer to create a missing working directory, the feeds as magnitudes,
// the palette switched at once, and the machine type's default plane however the window closes.
#include "ui/general_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config_dialog_rig.h"

namespace moltrane {
namespace {

using testing::DialogRig;
using testing::Repeat;
using testing::Script;

// Fields in focus order from the first check box.
constexpr int kDefaultFeed = 13, kMachineType = 17, kListDir = 18;

// The base rig is built before the dialog member, so parts and ui.palette already exist when the
// dialog takes them. The tests can then look at the same rig.ui.palette after the window has
// closed.
struct GeneralRig : DialogRig {
  GeneralDialog dialog{parts, ui.palette};
  std::string In(const std::string& relative) const { return dir.File(relative); }
};

TEST(GeneralDialog, NormalFormsOfDirectoriesAndExtensions) {
  struct Case {
    const char* typed;
    std::string (*normal)(std::string);
    const char* expected;
  };
  // A lambda without captures converts to the plain function pointer that Case holds, so
  // extensions share one table with the two directory functions.
  const auto extension = [](std::string text) { return DialogExtension(text); };
  // A list directory loses its trailing separators and stays empty when empty. A tool directory
  // ends in exactly one separator, and an empty one becomes a lone backslash. An extension gets
  // one leading dot and keeps at most three characters after it, so "tool" gives ".too" and an
  // empty text gives just ".".
  const Case cases[] = {
      {"C:\\CNC\\\\", DialogListDirectory, "C:\\CNC"},
      {"/home/cnc/parts//", DialogListDirectory, "/home/cnc/parts"},
      {"", DialogListDirectory, ""},
      {"C:\\TOOLS\\\\", DialogToolDirectory, "C:\\TOOLS\\"},
      {"/home/cnc/tools", DialogToolDirectory, "/home/cnc/tools/"},
      {"tools", DialogToolDirectory, "tools/"},
      {"", DialogToolDirectory, "\\"},
      {"..nc", extension, ".nc"},
      {"tl", extension, ".tl"},
      {"tool", extension, ".too"},
      {"", extension, "."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.normal(c.typed), c.expected) << c.typed;
}

TEST(GeneralDialog, OkStoresTheNormalFormsAndTheWorkingPaths) {
  GeneralRig rig;
  // Both folders exist before the window closes, so the offer to create a directory has no reason
  // to appear and the list of boxes must end empty.
  std::filesystem::create_directory(rig.In("parts"));
  std::filesystem::create_directory(rig.In("tools"));
  const std::string parts = rig.In("parts") + "//";
  // Eighteen Tabs lead to the list directory, and each further Tab to the next field: list
  // extension, tool directory, tool extension. The backspaces empty the extension fields, so that
  // only the typed text is put in its normal form.
  rig.ui.Keys(Script(Repeat(keys::kTab, kListDir), parts.c_str(), keys::kTab, Repeat(keys::kBackspace, 4),
                     "..nc", keys::kTab, rig.In("tools").c_str(), keys::kTab, Repeat(keys::kBackspace, 3), "tl",
                     keys::kEnter));
  rig.Run(rig.dialog);
  const MachineConfig& config = rig.machine.config;
  EXPECT_EQ(config.General.ListDir, rig.In("parts"));
  EXPECT_EQ(config.General.ListExt, ".nc");
  EXPECT_EQ(config.General.ToolDir, rig.In("tools") + "/");
  EXPECT_EQ(config.General.ToolExt, ".tl");
  // The working paths are checked apart from the stored settings because the two can differ: a
  // directory that cannot be created changes only the working one.
  EXPECT_EQ(config.Working.ListDir, rig.In("parts"));
  EXPECT_EQ(config.Working.ListExt, ".nc");
  EXPECT_EQ(config.Working.ToolDir, rig.In("tools") + "/");
  EXPECT_EQ(config.Working.ToolExt, ".tl");
  EXPECT_EQ(config.Working.PointFilename, "POINTS.DAT");
  EXPECT_TRUE(rig.Boxes().empty());
}

TEST(GeneralDialog, AMissingWorkingDirectoryIsCreatedOnRequest) {
  struct Case {
    const char* name;
    const char* typed;  // under the test's folder
    int answer;         // to "Attempt to Create"
    bool created;
    bool program_directory;  // the working directory fell back to the program's
    bool could_not;          // the "Could Not Create" box
  };
  // "new/parts" lacks its parent too, so a yes has to create both levels. In the last case "afile"
  // is a plain file, so no directory can be made beneath it. Refusing the offer keeps the typed
  // path as the working directory; only a failed creation falls back to the program's.
  const Case cases[] = {
      {"yes creates it", "new/parts", 0, true, false, false},
      {"no leaves it missing", "new/parts", 1, false, false, false},
      {"a file in the way", "afile/parts", 0, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneralRig rig;
    rig.dir.Write("afile", "");
    const std::string directory = rig.In(c.typed);
    // The answer is queued before the window runs, because the question comes up while Run is
    // still handling Enter.
    rig.op.AnswerButton(c.answer);
    rig.ui.Keys(Script(Repeat(keys::kTab, kListDir), directory.c_str(), keys::kEnter));
    rig.Run(rig.dialog);
    const MachineConfig& config = rig.machine.config;
    EXPECT_EQ(std::filesystem::is_directory(directory), c.created);
    // The setting keeps what was typed in all three cases, even where the working directory below
    // falls back.
    EXPECT_EQ(config.General.ListDir, directory);
    EXPECT_EQ(config.Working.ListDir, c.program_directory ? config.ProgramDirectory : directory);
    // The whole list is compared, in order: the question comes first, the failure box follows only
    // where creation failed, and an extra box fails the case as well.
    std::vector<std::string> boxes = {"CNC Directory Not Found / Attempt to Create " + directory + " ?"};
    if (c.could_not)
      boxes.push_back("Create Directory / Could Not Create " + directory + "|Default set to " + config.ProgramDirectory);
    EXPECT_EQ(rig.Boxes(), boxes);
  }
}

TEST(GeneralDialog, FeedsAreStoredAsMagnitudes) {
  GeneralRig rig;
  // Ten backspaces empty each field before the negative number is typed. One Tab leads from the
  // default feed to the home feed.
  rig.ui.Keys(Script(Repeat(keys::kTab, kDefaultFeed), Repeat(keys::kBackspace, 10), "-12.5", keys::kTab,
                     Repeat(keys::kBackspace, 10), "-40", keys::kEnter));
  rig.Run(rig.dialog);
  EXPECT_DOUBLE_EQ(rig.machine.config.General.Default_Feed, 12.5);
  EXPECT_DOUBLE_EQ(rig.machine.config.General.Home_Feed, 40);
}

TEST(GeneralDialog, ColorMenusSwitchesThePaletteAtOnce) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    bool monochrome;
    int repaints;
  };
  // Space acts on the first check box, which has the focus when the window opens. Clearing it sets
  // Monochrome, the opposite sense of the box. Only an accepted change repaints, and just once; an
  // unchanged or cancelled window leaves the count at 0.
  const Case cases[] = {
      {"turned off", Script(keys::kSpace, keys::kEnter), true, 1},
      {"left as it was", Script(keys::kEnter), false, 0},
      {"turned off but cancelled", Script(keys::kSpace, keys::kEsc), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneralRig rig;
    rig.ui.Keys(c.keys);
    rig.Run(rig.dialog);
    EXPECT_EQ(rig.machine.config.General.Monochrome, c.monochrome);
    EXPECT_EQ(rig.ui.palette.Kind(), c.monochrome ? PaletteKind::Monochrome : PaletteKind::Colour);
    EXPECT_EQ(rig.effects.repaints, c.repaints);
  }
}

TEST(GeneralDialog, ClosingSelectsTheDefaultPlaneOfTheMachineType) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    MachineType type;
    Plane plane;
  };
  const std::vector<KeyCode> to_type = Repeat(keys::kTab, kMachineType);
  // From the mill, one Left selects the diameter lathe, two the radius lathe, and one Right the
  // custom type. Esc still sets a plane, but from the type that stays stored: a lathe chosen and
  // then cancelled gives the mill's XY, not XZ.
  const Case cases[] = {
      {"Esc on a mill", Script(keys::kEsc), MachineType::MillDrill, Plane::XY},
      {"a radius lathe", Script(to_type, keys::kLeft, keys::kLeft, keys::kEnter), MachineType::LatheR, Plane::XZ},
      {"a diameter lathe", Script(to_type, keys::kLeft, keys::kEnter), MachineType::LatheD, Plane::XZ},
      {"custom keeps the plane", Script(to_type, keys::kRight, keys::kEnter), MachineType::NoType, Plane::YZ},
      {"a lathe chosen, then Esc", Script(to_type, keys::kLeft, keys::kEsc), MachineType::MillDrill, Plane::XY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneralRig rig;
    // YZ is the default of neither the mill nor the lathes, so XY or XZ afterwards shows that
    // closing set the plane, and YZ that the custom type left it alone.
    rig.machine.modal.plane = Plane::YZ;
    rig.ui.Keys(c.keys);
    rig.Run(rig.dialog);
    EXPECT_EQ(rig.machine.config.General.machine_type, c.type);
    EXPECT_EQ(rig.machine.modal.plane, c.plane);
  }
}

}  // namespace
}  // namespace moltrane
