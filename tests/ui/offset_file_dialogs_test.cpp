// The offset file from the menu: the save and open pickers with their titles, start directory
// and messages, a table saved and loaded back, and the erase commands.
#include "ui/offset_file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "offset_rig.h"

namespace moltrane {
namespace {

using testing::OffsetRig;
using testing::Repeat;
using testing::Script;
using testing::TempDir;

// Works the offset file commands through an OffsetRig. Keys lined up on the screen operate the
// pickers and button answers lined up on the operator close the question boxes, so both must be in
// place before the command that uses them is called. The results are read from the tool and
// fixture tables, the program position, the tool directory and the recorded questions. Two free
// functions, one choosing the start directory and one judging a file name, are checked directly
// against a temporary folder. kYes and kNo are the button numbers of the confirm box.
constexpr int kYes = 0, kNo = 1;
// The picker's frame stands at column 10, row 3; its directory on row 7 from column 13.
constexpr int kPickerTitleRow = 3, kPickerDirectoryRow = 7;

// The backspaces clear what the name field offers before the name goes in. Eight must cover the
// offered text, or its beginning would stay in front of the typed name.
std::vector<KeyCode> Typed(const std::string& name) { return Script(Repeat(keys::kBackspace, 8), name.c_str(), keys::kEnter); }

// Falls back to the program directory when the tool directory is empty, a bare separator, missing,
// relative or a drive letter path. A directory that is accepted comes back unchanged, with its
// closing slash.
TEST(ToolDialogDirectory, AnExistingAbsoluteToolDirectoryElseTheProgramDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "tools");
  const std::string tools = dir.File("tools") + "/";
  struct Case {
    std::string tool_dir;
    std::string start;
  };
  const Case cases[] = {
      {tools, tools},
      {"", "/opt/moltrane"},
      {"/", "/opt/moltrane"},
      {"\\", "/opt/moltrane"},
      {dir.File("missing") + "/", "/opt/moltrane"},
      {"tools/", "/opt/moltrane"},
      {"C:\\TOOLS\\", "/opt/moltrane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool_dir);
    MachineConfig config;
    config.ProgramDirectory = "/opt/moltrane";
    config.Working.ToolDir = c.tool_dir;
    EXPECT_EQ(ToolDialogDirectory(config), c.start);
  }
}

// The file itself need not exist, but its directory must. An existing directory, a wildcard and a
// name ending in a slash are refused, since none of them names a file to write.
TEST(WritableFileName, ANameOfItsOwnInADirectoryThatExists) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "sub");
  const std::pair<std::string, bool> cases[] = {
      {dir.File("shop.tl"), true},         {dir.File("sub/shop"), true},     {dir.File("nodir/shop.tl"), false},
      {dir.File("sub"), false},            {dir.File("*.tl"), false},        {dir.Path().string() + "/", false},
  };
  for (const auto& [name, writable] : cases) EXPECT_EQ(WritableFileName(name), writable) << name;
}

TEST(OffsetFileDialogs, SavedTablesLoadBackAndTheToolDirectoryFollows) {
  OffsetRig rig;
  std::filesystem::create_directory(rig.dir.Path() / "tools");
  OffsetEntry& drill = rig.machine.tools.Entry(3);
  drill.Description = "drill";
  drill.Offset = {0.5, 0, -1.25};
  rig.machine.fixtures.Entry(2).Offset[0] = 12.5;
  // Set to metric so that the unit flag is seen to travel through the file along with the value.
  rig.machine.fixtures.Entry(2).ImperialMeasure = false;
  rig.machine.modal.tool_in_use = 3;
  rig.machine.state.MachinePosition = {1.0, 1.0, 1.0};

  rig.screen.Keys(Typed("tools/shop.tl"));
  rig.dialogs.SaveToolingFileAs();
  ASSERT_TRUE(std::filesystem::exists(rig.dir.File("tools/shop.tl")));
  // Each erase uses up two answers, Yes for the question and then the button that closes the Done
  // box.
  rig.op.AnswerButton(kYes);
  rig.op.AnswerButton(0);
  rig.dialogs.EraseTools();
  rig.op.AnswerButton(kYes);
  rig.op.AnswerButton(0);
  rig.dialogs.EraseFixtures();
  EXPECT_DOUBLE_EQ(rig.machine.state.ProgramPosition[0], 1.0);

  // The count is taken just before loading, because the erases refresh the status too.
  const int refreshes = rig.status.refreshes;
  rig.screen.Keys(Typed("tools/shop.tl"));
  rig.dialogs.LoadToolingFile();

  EXPECT_EQ(rig.machine.tools.Entry(3).Description, "drill");
  EXPECT_EQ(rig.machine.tools.Entry(3).Offset, drill.Offset);
  EXPECT_DOUBLE_EQ(rig.machine.fixtures.Entry(2).Offset[0], 12.5);
  EXPECT_FALSE(rig.machine.fixtures.Entry(2).ImperialMeasure);
  EXPECT_DOUBLE_EQ(rig.machine.state.ProgramPosition[0], 1.5);
  EXPECT_GT(rig.status.refreshes, refreshes);
  // The typed name was relative, but the directory is kept as a full path with a closing slash,
  // the form that ToolDialogDirectory accepts.
  EXPECT_EQ(rig.machine.config.Working.ToolDir, rig.dir.File("tools") + "/");
  // Two erases with two boxes each make four; a box from saving or loading would raise the count.
  EXPECT_EQ(rig.Questions().size(), 4u) << "the two erases only: saved and loaded without a remark";
}

TEST(OffsetFileDialogs, PickersShowTheirTitleAndStartInTheToolDirectory) {
  struct Case {
    const char* title;
    bool save;
  };
  for (const Case& c : {Case{" Save Tool & Fixture Offsets As ", true}, Case{" Open a Tooling file ", false}}) {
    SCOPED_TRACE(c.title);
    OffsetRig rig;
    std::filesystem::create_directory(rig.dir.Path() / "tools");
    rig.machine.config.Working.ToolDir = rig.dir.File("tools") + "/";
    // The look comes before Esc, so it catches the picker while it is still open.
    rig.screen.Look();
    rig.screen.Keys({keys::kEsc});
    if (c.save) rig.dialogs.SaveToolingFileAs();
    else rig.dialogs.LoadToolingFile();

    const TextScreen& look = rig.screen.LastLook();
    EXPECT_TRUE(OffsetRig::Shows(look, c.title));
    EXPECT_NE(look.RowText(kPickerTitleRow).find(c.title), std::string::npos);
    EXPECT_NE(look.RowText(kPickerDirectoryRow).find(rig.dir.File("tools")), std::string::npos);
    EXPECT_TRUE(OffsetRig::Shows(look, c.save ? "  Save  " : "  Open  "));
    EXPECT_TRUE(OffsetRig::Shows(look, "*.TL"));
  }
}

// Cancelling differs between the two commands: a cancelled save says nothing, while a cancelled
// open reports that no tool file was loaded. An empty title in a case means that no box may
// appear.
TEST(OffsetFileDialogs, FailuresAreReportedWithTheirMessages) {
  struct Case {
    const char* name;
    bool save;
    std::vector<KeyCode> keys;
    std::string title, text;  // "@" stands for the folder
  };
  const Case cases[] = {
      {"save to a directory that does not exist", true, Typed("nodir/x"), " Problem ",
       "Could not save,|invalid file name of|'@/nodir/x'."},
      {"save cancelled: nothing to say", true, {keys::kEsc}, "", ""},
      {"open cancelled", false, {keys::kEsc}, " Aborted action ", "No tool file loaded."},
      {"open a file that is not there", false, Typed("missing.tl"), " Problem ", "Could not find tool file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffsetRig rig;
    rig.screen.Keys(c.keys);
    if (c.save) rig.dialogs.SaveToolingFileAs();
    else rig.dialogs.LoadToolingFile();

    const auto questions = rig.Questions();
    if (c.title.empty()) {
      EXPECT_TRUE(questions.empty());
      continue;
    }
    std::string text = c.text;
    // The folder differs from run to run, so its path is put in for the mark only now. The name in
    // the message is the one typed, made absolute and without an added extension.
    if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, rig.dir.Path().string());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, c.title);
    EXPECT_EQ(questions[0].text, text);
  }
}

// A null done text marks the cases that must change nothing. Leaving the question with Esc counts
// as No.
TEST(OffsetDialogs, EraseAsksThenClearsRecomputesAndSaysDone) {
  struct Case {
    OffsetKind kind;
    int answer;
    const char* question;
    const char* done;
  };
  const Case cases[] = {
      {OffsetKind::Tools, kYes, "Erase current tool offsets?", "All tools set to zero..."},
      {OffsetKind::Tools, kNo, "Erase current tool offsets?", nullptr},
      {OffsetKind::Fixtures, kYes, "Erase current Fixture offsets?", "All fixtures set to zero..."},
      {OffsetKind::Fixtures, Operator::kEscaped, "Erase current Fixture offsets?", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    OffsetRig rig;
    rig.machine.state.MachinePosition = {1.0, 0, 0};
    rig.machine.modal.WorkInImperialSystem = false;  // a cleared entry takes the program units
    // A reference into the table itself, so the checks after the command see what the erase did to
    // the entry.
    OffsetEntry& entry = c.kind == OffsetKind::Tools ? rig.machine.tools.Entry(1) : rig.machine.fixtures.Entry(1);
    entry.Offset[0] = 0.5;
    // Only the kind under test has an entry in use, so the program position depends on that offset
    // alone.
    rig.machine.modal.tool_in_use = c.kind == OffsetKind::Tools ? 1 : 0;
    rig.machine.modal.fixture_in_use = c.kind == OffsetKind::Fixtures ? 1 : 0;
    // Set by hand to machine position plus offset, 1.0 + 0.5. An erase must bring it to 1.0, and a
    // refusal must leave 1.5 as it is.
    rig.machine.state.ProgramPosition[0] = 1.5;
    rig.op.AnswerButton(c.answer);
    // This answer is for the Done box; when the question is refused no such box opens and the
    // answer is left over.
    rig.op.AnswerButton(0);
    if (c.kind == OffsetKind::Tools) rig.dialogs.EraseTools();
    else rig.dialogs.EraseFixtures();

    const bool erased = c.done != nullptr;
    const auto questions = rig.Questions();
    // Must stop the test on a wrong count, because the second question is read by index further
    // down.
    ASSERT_EQ(questions.size(), erased ? 2u : 1u);
    EXPECT_EQ(questions[0].title, " Confirm? ");
    EXPECT_EQ(questions[0].text, c.question);
    EXPECT_EQ(entry.Offset[0], erased ? 0.0 : 0.5);
    EXPECT_EQ(rig.machine.state.ProgramPosition[0], erased ? 1.0 : 1.5);
    if (!erased) continue;
    EXPECT_FALSE(entry.ImperialMeasure);
    EXPECT_EQ(questions[1].title, " Done ");
    EXPECT_EQ(questions[1].text, c.done);
    EXPECT_GE(rig.status.refreshes, 1);
  }
}

}  // namespace
}  // namespace moltrane
