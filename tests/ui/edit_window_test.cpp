// The edit window: new texts and loads with the automatic first and last blocks, the close
// question, saving with the working extension, printing in pages, the refusals of a second
// file, the keys it adds to the editor and the program counter.
#include "ui/edit_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "edit_window_rig.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::CtrlKey;
using testing::EditWindowRig;
using testing::Repeat;
using testing::Script;
using testing::TempDir;

// Typed ahead of a name to empty the picker's name field, which does not open empty.
const auto kClearName = Repeat(keys::kBackspace, 8);

// The folder belongs to the fixture and is shared by all cases of a test, while many cases build
// their own rig. A file written by one case is therefore still there for the next.
struct EditWindowTest : ::testing::Test, EditWindowRig {
  TempDir dir;
};

TEST_F(EditWindowTest, NewIsG90ABlankLineAndM30Unmodified) {
  // The Add settings count for loaded files only.
  config.Editor.Add_First_Block = config.Editor.Add_Last_Block = true;
  ASSERT_EQ(window.New(), ResultCode::Ok);
  ASSERT_TRUE(window.IsOpen());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"G90", "", "M30"}));
  EXPECT_FALSE(window.Editor()->Modified());
  EXPECT_EQ(window.FileName(), "untitled file");
  // The program counter counts lines from 1, as LineText and the editor's cursor line do.
  EXPECT_EQ(window.ProgramCounter(), 1);
  // Columns 1 to 50, rows 2 to 20, the title centred in the top border.
  EXPECT_NE(screen.RowText(2).substr(0, 50).find(" untitled file "), std::string::npos);
  EXPECT_EQ(screen.TextAt(2, 3, 3), "G90");
  EXPECT_EQ(screen.TextAt(2, 5, 3), "M30");
  // Column 51 is the first one right of the window and has to stay untouched.
  EXPECT_EQ(screen.TextAt(51, 2, 1), " ");
}

TEST_F(EditWindowTest, LoadAddsTheAutomaticBlocksAndRefusesWhatItCannotHold) {
  struct Case {
    const char* name;
    bool add_first, add_last;
    std::uint64_t free_bytes;
    bool exists;
    ResultCode result;
    std::vector<std::string> lines;
    bool modified;
    std::string problem;
  };
  const Case cases[] = {
      {"as it is", false, false, 1u << 30, true, ResultCode::Ok, {"G0 X1", "G1 X2"}, false, ""},
      {"last block", false, true, 1u << 30, true, ResultCode::Ok, {"G0 X1", "G1 X2", "M30"}, true, ""},
      {"first block", true, false, 1u << 30, true, ResultCode::Ok, {"G90", "G0 X1", "G1 X2"}, true, ""},
      {"both", true, true, 1u << 30, true, ResultCode::Ok, {"G90", "G0 X1", "G1 X2", "M30"}, true, ""},
      // The file has 12 bytes: 48 available allows it, 47 does not.
      {"a quarter of the memory", false, false, 48, true, ResultCode::Ok, {"G0 X1", "G1 X2"}, false, ""},
      {"beyond a quarter", false, false, 47, true, ResultCode::Problem, {}, false, "File too big, out of memory."},
      {"missing", false, false, 1u << 30, false, ResultCode::Problem, {}, false, "Unable to open/create file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindowRig rig;
    rig.config.Editor.Add_First_Block = c.add_first;
    rig.config.Editor.Add_Last_Block = c.add_last;
    // The file may take up a quarter of the free memory: 48 / 4 is exactly its 12 bytes, while 47
    // falls short of four times 12.
    rig.facts.free_bytes = c.free_bytes;
    if (c.exists) {
      dir.Write("PART.CNC", "G0 X1\nG1 X2\n");
    } else {
      // The cases before this one left the file in the shared folder, so it has to go for the load
      // to fail.
      std::filesystem::remove(dir.File("PART.CNC"));
    }
    EXPECT_EQ(rig.window.Load(dir.File("PART.CNC")), c.result);
    EXPECT_EQ(rig.window.IsOpen(), c.result == ResultCode::Ok);
    if (c.result != ResultCode::Ok) {
      EXPECT_EQ(rig.problem.Text(), c.problem);
      // After a refused load there is no open text, so the checks on the editor below must be
      // skipped.
      continue;
    }
    EXPECT_EQ(rig.Lines(), c.lines);
    // An added block changes the text against the file, so the window counts as modified at once
    // and will ask on closing.
    EXPECT_EQ(rig.window.Editor()->Modified(), c.modified);
    EXPECT_EQ(rig.window.FileName(), dir.File("PART.CNC"));
    EXPECT_EQ(rig.window.Editor()->Title(), dir.File("PART.CNC"));
  }
}

TEST_F(EditWindowTest, CloseAsksAboutAModifiedText) {
  struct Case {
    const char* name;
    bool add_last;  // marks the loaded text modified
    std::vector<KeyCode> keys;
    ResultCode result;
    bool still_open;
    std::string problem;
    std::string saved;
  };
  // Cancel and Esc both keep the window and set the same problem text, but the result codes
  // differ: Aborted for the button, Warning for the key. Yes needs a further Enter for the box
  // that reports the save.
  const Case cases[] = {
      {"unmodified: no question", false, {}, ResultCode::Ok, false, "", "G0 X1\n"},
      {"No discards", true, Script("n"), ResultCode::Ok, false, "", "G0 X1\n"},
      {"Yes saves, then File saved.", true, Script("y", keys::kEnter), ResultCode::Ok, false, "", "G0 X1\nM30\n"},
      {"Cancel", true, Script("c"), ResultCode::Aborted, true, "File was not closed", "G0 X1\n"},
      {"Esc", true, Script(keys::kEsc), ResultCode::Warning, true, "File was not closed", "G0 X1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindowRig rig;
    rig.config.Editor.Add_Last_Block = c.add_last;
    // Written anew for each case, because the Yes case saves an M30 into the same file.
    dir.Write("PART.CNC", "G0 X1\n");
    ASSERT_EQ(rig.window.Load(dir.File("PART.CNC")), ResultCode::Ok);
    rig.Keys(c.keys);
    EXPECT_EQ(rig.window.CloseWithQuestion(), c.result);
    EXPECT_EQ(rig.window.IsOpen(), c.still_open);
    EXPECT_EQ(rig.problem.Text(), c.problem);
    // The automatic last block is only in the editor until the text is saved, so the file has M30
    // after Yes alone.
    EXPECT_EQ(dir.Read("PART.CNC"), c.saved);
  }
}

TEST_F(EditWindowTest, TheCloseQuestionShowsTheFileNameAndItsButtons) {
  config.Editor.Add_Last_Block = true;
  dir.Write("P.CNC", "G0\n");
  ASSERT_EQ(window.Load(dir.File("P.CNC")), ResultCode::Ok);
  // Queues the look ahead of the answer, so that the copy shows the question still open.
  Look();
  Keys({'n'});
  EXPECT_EQ(window.CloseWithQuestion(), ResultCode::Ok);
  std::string all;
  for (int row = 1; row <= 25; ++row) all += LastLook().RowText(row) + "\n";
  EXPECT_NE(all.find("File Close"), std::string::npos) << all;
  // The rows are joined with line breaks, so a phrase is found only if it stands whole on one row;
  // the short file name helps it to fit.
  EXPECT_NE(all.find(dir.File("P.CNC") + " was modified, Save?"), std::string::npos) << all;
  EXPECT_NE(all.find("  Yes   "), std::string::npos) << all;
  EXPECT_NE(all.find("   No   "), std::string::npos) << all;
  EXPECT_NE(all.find(" Cancel "), std::string::npos) << all;
}

TEST_F(EditWindowTest, TheEditorsOwnCloseKeyAsksTooAndEscKeepsTheWindow) {
  // As at exit: the window refuses to close unless the question ends with 0.
  config.Editor.Add_Last_Block = true;
  dir.Write("P.CNC", "G0\n");
  ASSERT_EQ(window.Load(dir.File("P.CNC")), ResultCode::Ok);
  Keys({keys::kEsc});
  // Esc ends the question without a close, so the request is turned down and the text stays open.
  EXPECT_FALSE(window.Editor()->RequestClose());
  EXPECT_TRUE(window.IsOpen());
  Keys({'n'});
  // Alt+F3 goes through the editor's own key handling, and still the question comes up and reads
  // the queued "n".
  Press({KeyEvent{keys::kF3, modifier::kAlt}});
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(window.New(), ResultCode::Ok);  // a closed window lets a new text open
}

TEST_F(EditWindowTest, YesOnAnUntitledTextWhosePickerIsCancelledKeepsTheWindow) {
  ASSERT_EQ(window.New(), ResultCode::Ok);
  // One typed character marks the new text as modified; without it closing would ask nothing.
  Press({KeyEvent{'X', 0}});
  // Yes on a text without a name leads to the file picker, and Esc there means that nothing was
  // saved. The close has to be given up too, or the text would be lost.
  Keys(Script("y", keys::kEsc));
  EXPECT_EQ(window.CloseWithQuestion(), ResultCode::Aborted);
  EXPECT_TRUE(window.IsOpen());
  EXPECT_EQ(problem.Text(), "File was not closed");
}

// An extension counts when it follows a dot that is not the first character of the name and is
// neither empty nor as long as the five characters of X1234. Otherwise the whole working extension
// is added, dot included, which is how "PART." becomes "PART..cnc".
TEST(ProgramExtension, AppendedWhenTheNameHasNoUsableOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"PART", "PART.cnc"},
      {"PART.X1234", "PART.X1234.cnc"},
      {"PART.NC", "PART.NC"},
      {"PART.CNC", "PART.CNC"},
      {"PART.", "PART..cnc"},
      {".cnc", ".cnc.cnc"},  // a "." at the start does not count
      {"A.B.TAP", "A.B.TAP"},
      {"/home/op/x.d/PART", "/home/op/x.d/PART.cnc"},  // a directory lends no extension
      {"/home/op/x.d/PART.NC", "/home/op/x.d/PART.NC"},
  };
  for (const auto& [name, saved] : cases) EXPECT_EQ(WithProgramExtension(name, ".cnc"), saved) << name;
}

TEST_F(EditWindowTest, SavingAnUntitledTextAsksForANameAndAddsTheWorkingExtension) {
  struct Case {
    const char* typed;
    const char* file;
  };
  const Case cases[] = {{"PART", "PART.cnc"}, {"PART.X1234", "PART.X1234.cnc"}, {"PART.NC", "PART.NC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditWindowRig rig;
    ASSERT_EQ(rig.window.New(), ResultCode::Ok);
    // The full path is typed, so the file lands in the temporary folder whatever the current
    // directory is.
    rig.Keys(Script(kClearName, dir.File(c.typed).c_str(), keys::kEnter));
    rig.Press({CtrlKey('S')});
    // Each line is written with a line feed, the last one too, and the blank middle line is kept.
    EXPECT_EQ(dir.Read(c.file), "G90\n\nM30\n");
    EXPECT_EQ(rig.window.FileName(), dir.File(c.file));
    EXPECT_EQ(rig.window.Editor()->Title(), dir.File(c.file));
    EXPECT_FALSE(rig.window.Editor()->Modified());
  }
}

TEST_F(EditWindowTest, SaveAsAndSaveUnderAName) {
  dir.Write("A.CNC", "G0 X1\n");
  ASSERT_EQ(window.Load(dir.File("A.CNC")), ResultCode::Ok);
  // The name has no extension, so it gets the rig's working one, ".cnc", and not the ".CNC" of the
  // file that was loaded.
  EXPECT_EQ(window.Save(dir.File("B")), ResultCode::Ok);
  EXPECT_EQ(dir.Read("B.cnc"), "G0 X1\n");
  EXPECT_EQ(window.FileName(), dir.File("B.cnc"));
  // Ctrl+A asks for a name even when the text has one.
  std::vector<ResultCode> reported;
  // A save started by a key has no caller to return its result to, so the window hands the result
  // to this callback.
  window.report = [&](ResultCode code) { reported.push_back(code); };
  Keys(Script(kClearName, dir.File("C.TAP").c_str(), keys::kEnter));
  Press({CtrlKey('A')});
  EXPECT_EQ(dir.Read("C.TAP"), "G0 X1\n");
  EXPECT_EQ(reported, std::vector<ResultCode>{ResultCode::Ok});
  // A failed save says so and leaves the text modified.
  Press({KeyEvent{'Z', 0}});
  // The directory does not exist, so the file cannot be created there. The text must stay marked
  // as modified, or a later close would drop the Z without asking.
  EXPECT_EQ(window.Save(dir.File("no/such/dir/D.cnc")), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Was not able to create file.");
  EXPECT_TRUE(window.Editor()->Modified());
}

TEST_F(EditWindowTest, PrintsInPagesOfSixtyWithAFormFeedAfterEach) {
  std::string content, expected;
  for (int n = 1; n <= 61; ++n) {
    content += "N" + std::to_string(n) + "\n";
    expected += "N" + std::to_string(n) + "\r\n";
    // A feed follows the full page and also the last page with its single line, so 61 lines give
    // two feeds.
    if (n == 60 || n == 61) expected += '\f';
  }
  dir.Write("LONG.CNC", content);
  ASSERT_EQ(window.Load(dir.File("LONG.CNC")), ResultCode::Ok);
  Keys(Script(testing::WidgetRig::kLookKey, keys::kEnter));
  EXPECT_EQ(window.Print(), ResultCode::Ok);
  ASSERT_EQ(launcher.Runs().size(), 1u);
  EXPECT_EQ(launcher.Runs()[0].input, expected);
  std::string all;
  for (int row = 1; row <= 25; ++row) all += LastLook().RowText(row) + "\n";
  EXPECT_NE(all.find(" Print CNC File "), std::string::npos) << all;
  // The name and the page count stand together without a blank. 61 lines at 60 to a page need 2
  // pages.
  EXPECT_NE(all.find("LONG.CNCrequires 2 pages"), std::string::npos) << all;
  EXPECT_NE(all.find("Ready Printer"), std::string::npos) << all;
  EXPECT_NE(all.find("Press OK to Print"), std::string::npos) << all;
}

TEST_F(EditWindowTest, PrintRefusalsAndFailures) {
  EXPECT_EQ(window.Print(), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "There is no open file to print");
  ASSERT_EQ(window.New(), ResultCode::Ok);
  // Sixty lines make one page: one form feed.
  for (int n = 0; n < 57; ++n) window.Editor()->InsertLine(1, "G0");
  Keys({keys::kEnter});
  EXPECT_EQ(window.Print(), ResultCode::Ok);
  ASSERT_EQ(launcher.Runs().size(), 1u);
  const std::string& input = launcher.Runs()[0].input;
  EXPECT_EQ(std::count(input.begin(), input.end(), '\f'), 1);
  EXPECT_EQ(input.back(), '\f');
  // Esc at the box prints nothing; a failing print command is reported.
  Keys({keys::kEsc});
  EXPECT_EQ(window.Print(), ResultCode::Aborted);
  // The count is still 1 from the first print, so Esc did not start the print command.
  EXPECT_EQ(launcher.Runs().size(), 1u);
  launcher.outcome = {ProcessOutcome::End::Exited, 1, 0, "no printer\n"};
  Keys({keys::kEnter});
  EXPECT_EQ(window.Print(), ResultCode::Problem);
  // Only the beginning is compared; the bar after the colon separates the heading from what
  // follows.
  EXPECT_EQ(problem.Text().rfind("Printing failed:|", 0), 0u) << problem.Text();
}

TEST_F(EditWindowTest, OnlyOneFileMayBeOpen) {
  ASSERT_EQ(window.New(), ResultCode::Ok);
  Keys(Script(testing::WidgetRig::kLookKey, keys::kEnter));
  EXPECT_NE(window.New(), ResultCode::Ok);
  const TextScreen& look = LastLook();
  std::string all;
  for (int row = 1; row <= 25; ++row) all += look.RowText(row) + "\n";
  EXPECT_NE(all.find(" Problem "), std::string::npos) << all;
  EXPECT_NE(all.find("Sorry, only one file"), std::string::npos) << all;
  EXPECT_NE(all.find("may be open..."), std::string::npos) << all;
  // The second refusal opens a box as well and needs its own Enter.
  Keys({keys::kEnter});
  EXPECT_NE(window.OpenInEditor(), ResultCode::Ok);

  EditWindowRig disk;
  // Stands in for a program open from disk. In this case no key is queued, as the refusal comes
  // back as a Warning with its problem text for the caller to show.
  disk.window.disk_file_open = [] { return true; };
  EXPECT_EQ(disk.window.New(), ResultCode::Warning);
  EXPECT_EQ(disk.problem.Text(), "Sorry, only one file may be open.");
  EXPECT_EQ(disk.window.OpenInEditor(), ResultCode::Warning);
  EXPECT_FALSE(disk.window.IsOpen());
}

TEST_F(EditWindowTest, OpenInEditorLoadsTheChosenFileAndFollowsItsDirectoryAndExtension) {
  dir.Write("PART.TAP", "G0 X1\n");
  config.Working.ListDir = dir.Path().string() + "/";
  const std::filesystem::path before = std::filesystem::current_path();
  Keys(Script(kClearName, "PART.TAP", keys::kEnter));
  EXPECT_EQ(window.OpenInEditor(), ResultCode::Ok);
  EXPECT_EQ(Lines(), std::vector<std::string>{"G0 X1"});
  EXPECT_EQ(window.FileName(), dir.File("PART.TAP"));
  // The rig starts with ".cnc"; choosing a .TAP file changes the working extension that later
  // saves add to a bare name.
  EXPECT_EQ(config.Working.ListExt, ".TAP");
  EXPECT_EQ(config.Working.ListDir, dir.Path().string() + "/");
  // Only the working directory setting follows the file. The process's current directory stays,
  // unlike when a program is opened to run from disk.
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(EditWindowTest, FindSearchesDownFromTheCursorLineWithoutRegardToCase) {
  dir.Write("F.CNC", "G90\nM3 S100\nG0 X1\nm3 s200\nM05\n");
  ASSERT_EQ(window.Load(dir.File("F.CNC")), ResultCode::Ok);
  // The text is queued before Ctrl+F is pressed, because the box reads it while the key is still
  // being handled.
  Keys(Script("m3", keys::kEnter));
  Press({CtrlKey('F')});
  // The search text is kept in capitals, however it was typed.
  EXPECT_EQ(window.LastSearch(), "M3");
  EXPECT_EQ(window.Editor()->CursorLine(), 2);
  // The found line also becomes the top line of the view.
  EXPECT_EQ(window.Editor()->TopLine(), 2);
  Press({CtrlKey('Y')});
  EXPECT_EQ(window.Editor()->CursorLine(), 4);
  // Nothing further down: nothing moves.
  Press({KeyEvent{keys::AltFunctionKey(4), 0}});
  EXPECT_EQ(window.Editor()->CursorLine(), 4);
  // The box starts with the last search text; an empty answer does nothing.
  Keys(Script(keys::kBackspace, keys::kEnter));
  Press({CtrlKey('F')});
  EXPECT_EQ(window.LastSearch(), "M3");
  Press({KeyEvent{keys::kHome, modifier::kCtrl}});
  Press({KeyEvent{keys::kF4, modifier::kAlt}});
  EXPECT_EQ(window.Editor()->CursorLine(), 2);
  // A key the window does not add still reaches the editor.
  Press({KeyEvent{'Q', 0}});
  EXPECT_EQ(window.LineText(2), "QM3 S100");
}

TEST_F(EditWindowTest, TheProgramCounterMovesWithinTheText) {
  std::string content;
  for (int n = 1; n <= 30; ++n) content += "N" + std::to_string(n) + "\n";
  dir.Write("P.CNC", content);
  ASSERT_EQ(window.Load(dir.File("P.CNC")), ResultCode::Ok);
  // Valid positions run from 1 to the number of lines, here 30, so 0 and 31 lie just outside. A
  // refused value leaves the counter at 1.
  EXPECT_EQ(window.SetProgramCounter(0), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Out of bounds.");
  EXPECT_EQ(window.SetProgramCounter(31), ResultCode::Problem);
  EXPECT_EQ(window.ProgramCounter(), 1);
  ASSERT_EQ(window.SetProgramCounter(29), ResultCode::Ok);
  EXPECT_EQ(window.Advance(), ResultCode::Ok);
  EXPECT_EQ(window.ProgramCounter(), 30);
  EXPECT_EQ(window.Editor()->CursorLine(), 30);
  // Clears the text left by the refusals above, so that "EOF" can only come from the Advance that
  // follows.
  problem.Clear();
  EXPECT_EQ(window.Advance(), ResultCode::Stopped);
  EXPECT_EQ(problem.Text(), "EOF");
  EXPECT_EQ(window.ProgramCounter(), 30);

  struct Case {
    int counter, top;
  };
  for (const Case c : {Case{20, 12}, Case{10, 2}, Case{9, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.counter);
    ASSERT_EQ(window.SetProgramCounter(c.counter), ResultCode::Ok);
    // Scrolls to a top line that no case expects, so the checks can pass only if the call below
    // moves the view.
    window.Editor()->SetTopLine(5);
    window.BringProgramCounterIntoView();
    EXPECT_EQ(window.Editor()->TopLine(), c.top);
    EXPECT_EQ(window.Editor()->CursorLine(), c.counter);
    EXPECT_EQ(window.Editor()->CursorColumn(), 1);
  }
}

TEST_F(EditWindowTest, RewindFindsTheProgramStart) {
  struct Case {
    const char* name;
    std::string content;
    ResultCode result;
    int counter;
  };
  const Case cases[] = {
      {"plain", "G90\nG0 X1\n", ResultCode::Ok, 1},
      {"legacy marker", "{qorvex3.0}\nheader\n{Program Start}\nG0 X1\n", ResultCode::Ok, 4},
      {"upper case between blanks", "  {QORVEX3.0}  \n {program start} \nG0\n", ResultCode::Ok, 3},
      {"no program start", "{qorvex3.0}\nG0 X1\nM30\n", ResultCode::Problem, 3},
      {"program start last", "{qorvex3.0}\nG0\n{Program Start}\n", ResultCode::Problem, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindowRig rig;
    dir.Write("R.CNC", c.content);
    // Load rewinds by itself and reports the failure in a box, which needs an Enter; the later
    // call to Rewind only returns its result.
    if (c.result != ResultCode::Ok) rig.Keys({keys::kEnter});  // the load's box
    ASSERT_EQ(rig.window.Load(dir.File("R.CNC")), ResultCode::Ok);
    EXPECT_EQ(rig.window.ProgramCounter(), c.counter);
    // Load has already set the counter, so it is put back to 1 to let Rewind show its own work.
    rig.window.SetProgramCounter(1);
    EXPECT_EQ(rig.window.Rewind(), c.result);
    EXPECT_EQ(rig.window.ProgramCounter(), c.counter);
    if (c.result != ResultCode::Ok) {
      EXPECT_EQ(rig.problem.Text(), "Could not find \"{program start}\" phrase.");
    }
  }
  EditWindowRig closed;
  EXPECT_EQ(closed.window.Rewind(), ResultCode::Problem);
  EXPECT_EQ(closed.problem.Text(), "No file is open");
}

TEST_F(EditWindowTest, ALoadWithoutTheProgramStartSaysSoAndKeepsTheText) {
  dir.Write("R.CNC", "{qorvex3.0}\nG0 X1\n");
  Keys(Script(testing::WidgetRig::kLookKey, keys::kEnter));
  // The text itself was read, so the load counts as Ok in spite of the box, and the operator can
  // still edit the file.
  ASSERT_EQ(window.Load(dir.File("R.CNC")), ResultCode::Ok);
  EXPECT_TRUE(window.IsOpen());
  std::string all;
  for (int row = 1; row <= 25; ++row) all += LastLook().RowText(row) + "\n";
  EXPECT_NE(all.find("Problem"), std::string::npos) << all;
  EXPECT_NE(all.find("Unable to locate the beginning of this file"), std::string::npos) << all;
}

}  // namespace
}  // namespace moltrane
