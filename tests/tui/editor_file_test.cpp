// Loading and saving the editor's text: unedited files come back byte for byte, edited ones
// keep their line ends, and a save replaces the file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::EditorRig;
using testing::Key;
using testing::TempDir;

TEST(EditorFile, AnUneditedFileIsSavedByteForByte) {
  struct Case {
    const char* name;
    std::string content;
    int lines;
  };
  // The line counts show what ends a line: LF or CR LF, each line keeping its own kind in a mixed
  // file. A lone CR is ordinary text, so "A\rB\n\x1A" has two lines, the second holding only the
  // 0x1A character. An empty file still has one line for the cursor to stand on.
  const Case cases[] = {
      {"LF", "G90\nG0 X1\nM30\n", 3},
      {"CR LF", "G90\r\nG0 X1\r\nM30\r\n", 3},
      {"LF, last line without its end", "G90\nM30", 2},
      {"CR LF, last line without its end", "G90\r\nM30", 2},
      {"empty", "", 1},
      {"mixed ends", "A\r\nB\nC\r\n", 3},
      {"blank lines", "\n\n\r\n", 3},
      {"a lone CR, an end-of-file mark, CP437 codes", "A\rB\n\x1A", 2},
      {"tabs and high codes", "G0\tX1\xF8\n\xB0\xB1\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("PART.CNC", c.content);
    EditorRig rig;
    std::string error;
    // The message goes to the failure output. ASSERT leaves the whole test, so the rows after a
    // failed load or save are not run.
    ASSERT_EQ(rig.editor.Load(dir.File("PART.CNC"), error), EditorFileResult::Done) << error;
    EXPECT_EQ(rig.editor.LineCount(), c.lines);
    EXPECT_FALSE(rig.editor.Modified());
    ASSERT_EQ(rig.editor.Save(dir.File("PART.CNC"), error), EditorFileResult::Done) << error;
    EXPECT_EQ(dir.Read("PART.CNC"), c.content);
  }
}

TEST(EditorFile, AnEditedFileKeepsItsLineEnds) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<KeyEvent> keys;
    std::string typed;
    std::string saved;
  };
  // A new line end takes the kind the file already uses, and LF if it has none. A last line
  // without its end stays that way: Enter after M30 ends M30, and the new M2 has no end. One Del
  // at a line end removes CR and LF together.
  const Case cases[] = {
      {"LF", "G90\nM30\n", {Key(keys::kEnd), Key(keys::kEnter)}, "M5", "G90\nM5\nM30\n"},
      {"CR LF", "G90\r\nM30\r\n", {Key(keys::kEnd), Key(keys::kEnter)}, "M5", "G90\r\nM5\r\nM30\r\n"},
      {"CR LF, a line added after a last line without its end", "G90\r\nM30",
       {Key(keys::kDown), Key(keys::kEnd), Key(keys::kEnter)}, "M2", "G90\r\nM30\r\nM2"},
      {"CR LF, lines joined", "G90\r\nM30\r\n", {Key(keys::kEnd), Key(keys::kDel)}, " ", "G90 M30\r\n"},
      {"a file without any line end gets LF", "G90", {Key(keys::kEnd), Key(keys::kEnter)}, "M30", "G90\nM30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("PART.CNC", c.content);
    EditorRig rig;
    std::string error;
    ASSERT_EQ(rig.editor.Load(dir.File("PART.CNC"), error), EditorFileResult::Done) << error;
    rig.Press(c.keys);
    rig.Type(c.typed);
    EXPECT_TRUE(rig.editor.Modified());
    ASSERT_EQ(rig.editor.Save(dir.File("PART.CNC"), error), EditorFileResult::Done) << error;
    // A successful save clears the flag; the failing save in the last test must leave it set.
    EXPECT_FALSE(rig.editor.Modified());
    EXPECT_EQ(dir.Read("PART.CNC"), c.saved);
  }
}

TEST(EditorFile, ASaveWritesANewFileAndRenamesItOverTheOld) {
  TempDir dir;
  dir.Write("PART.CNC", "G90\n");
  // A second name for the old file: a file rewritten in place would change under it too.
  std::filesystem::create_hard_link(dir.File("PART.CNC"), dir.File("OLD.CNC"));
  EditorRig rig;
  std::string error;
  ASSERT_EQ(rig.editor.Load(dir.File("PART.CNC"), error), EditorFileResult::Done);
  rig.Type("N1 ");
  ASSERT_EQ(rig.editor.Save(dir.File("PART.CNC"), error), EditorFileResult::Done) << error;
  EXPECT_EQ(dir.Read("PART.CNC"), "N1 G90\n");
  EXPECT_EQ(dir.Read("OLD.CNC"), "G90\n");
  // The new text is written under a temporary name beside the target, and that name must be gone
  // once the save is done.
  EXPECT_FALSE(std::filesystem::exists(dir.File("PART.CNC.tmp")));
}

// The text starts out edited, so a failed load that cleared the buffer before opening the file
// would lose work. Content and cursor must be as they were: after "N1 " the cursor is in column 4.
TEST(EditorFile, FailuresKeepTheTextAndTheModifiedFlag) {
  TempDir dir;
  EditorRig rig;
  rig.editor.SetContent("G90\n");
  rig.Type("N1 ");
  std::string error;
  EXPECT_EQ(rig.editor.Load(dir.File("MISSING.CNC"), error), EditorFileResult::CannotRead);
  EXPECT_NE(error, "");
  EXPECT_EQ(rig.editor.Content(), "N1 G90\n");
  EXPECT_EQ(rig.editor.CursorColumn(), 4);

  // Emptied so that the message checked next has to come from the save and not from the load
  // above.
  error.clear();
  EXPECT_EQ(rig.editor.Save(dir.File("NO/SUCH/FOLDER.CNC"), error), EditorFileResult::CannotWrite);
  EXPECT_NE(error, "");
  EXPECT_TRUE(rig.editor.Modified());
}

}  // namespace
}  // namespace moltrane
