// The file picker: what it lists (directories first, files matching the pattern whatever their
// case), moving through directories, typed names and patterns, and the absolute path it returns.
#include "tui/file_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/temp_dir.h"
#include "widget_rig.h"

namespace moltrane {
namespace {

using testing::Repeat;
using testing::Script;
using testing::TempDir;
using testing::WidgetRig;

// The picker's frame is at column 10, row 3: the name field's value from column 19 of row 5,
// the directory on row 7, the list's lines on rows 9 to 20 from column 14.
constexpr int kNameColumn = 19, kNameRow = 5, kDirectoryRow = 7, kListRow = 9, kListColumn = 14;
// The code the PC's keyboard gives for Alt+O, the hot key of the button labelled ~O~pen. It works
// while the list has the focus, where a plain letter would jump to a name instead.
constexpr KeyCode kAltO = 0x1800;

// Reads the list back from a copy of the screen: twelve rows of 38 cells, without their trailing
// blanks. On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// line is erased and then left out of the result.
std::vector<std::string> ListLines(const TextScreen& look) {
  std::vector<std::string> lines;
  for (int row = kListRow; row < kListRow + 12; ++row) {
    std::string line = look.TextAt(kListColumn, row, 38);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

class FilePickerTest : public ::testing::Test {
 protected:
  FilePickerTest() {
    // The extensions differ in case to test the matching, notes.txt fails the pattern, and
    // .hidden.cnc fits it but must still stay out of the list. Zeta.Cnc also tests the sorting: by
    // plain character codes its capital Z would come before b.cnc.
    for (const char* name : {"A.CNC", "b.cnc", "notes.txt", "Zeta.Cnc", ".hidden.cnc"}) tmp.Write(name, "G0 X1\n");
    std::filesystem::create_directory(tmp.Path() / "sub");
    std::filesystem::create_directory(tmp.Path() / "Alpha");
    tmp.Write("sub/D.CNC", "");
    tmp.Write("sub/e.txt", "");
  }
  // Joins the two strings as they are, so a relative path has to bring its own leading slash; an
  // empty one gives the folder itself.
  std::string At(const std::string& relative) const { return tmp.Path().string() + relative; }

  TempDir tmp;
  WidgetRig rig;
};

TEST_F(FilePickerTest, ListsDirectoriesFirstThenTheFilesMatchingThePatternCaseBlind) {
  FilePicker picker(" Open a file ", "  ~O~pen  ", "*.CNC");
  // The look is queued like a key and copies the screen when its turn comes. It has to stand
  // before Esc, while the picker is still open.
  rig.Look();
  rig.Keys({keys::kEsc});
  EXPECT_EQ(picker.Run(rig.loop, rig.palette, tmp.Path().string()), std::nullopt);
  const TextScreen& look = rig.LastLook();
  EXPECT_EQ(ListLines(look), (std::vector<std::string>{"../", "Alpha/", "sub/", "A.CNC", "b.cnc", "Zeta.Cnc"}));
  EXPECT_EQ(look.TextAt(kNameColumn, kNameRow, 6), "*.CNC ");
  // Offered whole, the pattern is marked: a name typed at once replaces it.
  EXPECT_EQ(look.At(kNameColumn, kNameRow).attribute, rig.palette[Role::WindowSelected]);
  // The pattern has five characters, so this is the first cell after it. It shows that the marking
  // ends with the text and does not fill the field.
  EXPECT_EQ(look.At(kNameColumn + 5, kNameRow).attribute, rig.palette[Role::FieldFocused]);
  EXPECT_EQ(look.TextAt(13, kDirectoryRow, static_cast<int>(tmp.Path().string().size())), tmp.Path().string());
  EXPECT_EQ(look.TextAt(34, 3, 13), " Open a file ");
  EXPECT_EQ(look.TextAt(57, kListRow, 10), "  Open    ");
  // The label begins with two blanks at column 57, which puts its hot letter O at column 59.
  EXPECT_EQ(look.At(59, kListRow).attribute, rig.palette[Role::ButtonLetter]);
  EXPECT_EQ(look.At(kListColumn, kListRow).attribute, rig.palette[Role::ListSelected]);
}

TEST_F(FilePickerTest, ChoosesFromTheListOrTakesATypedName) {
  // One run of the picker. The keys count on the sorted list: in the folder it is ../, Alpha/,
  // sub/, A.CNC, b.cnc, Zeta.Cnc with the bar on ../, so two Downs reach sub/ and three reach
  // A.CNC. Inside sub it is ../ and D.CNC, so one Down is enough.
  struct Case {
    const char* name;
    std::string pattern;
    std::string start;  // relative to the folder
    std::vector<KeyCode> keys;
    std::optional<std::string> chosen;  // "@" stands for the folder
    std::string directory;              // browsed at the end, "@" for the folder
  };
  // Eight is more than the five characters of *.CNC. Backspace in the empty field is silent, as
  // the count of 0 bells below requires.
  const auto clear = Repeat(keys::kBackspace, 8);
  const Case cases[] = {
      {"Enter on a file", "*.CNC", "", Script(keys::kTab, Repeat(keys::kDown, 3), keys::kEnter), "@/A.CNC", "@"},
      {"Enter on a directory enters it", "*.CNC", "",
       Script(keys::kTab, keys::kDown, keys::kDown, keys::kEnter, keys::kDown, keys::kEnter), "@/sub/D.CNC", "@/sub"},
      {"../ goes up", "*.CNC", "/sub", Script(keys::kTab, keys::kEnter, Repeat(keys::kDown, 3), keys::kEnter),
       "@/A.CNC", "@"},
      {"a typed name is taken relative to the directory browsed", "*.CNC", "", Script(clear, "new.cnc", keys::kEnter),
       "@/new.cnc", "@"},
      {"a name typed at once replaces the pattern offered", "*.CNC", "", Script("new.cnc", keys::kEnter), "@/new.cnc",
       "@"},
      {"after a cursor key the pattern is edited", "*.CNC", "",
       Script(keys::kHome, "sub/", keys::kEnter, keys::kTab, keys::kDown, keys::kEnter), "@/sub/D.CNC", "@/sub"},
      {"a typed path, with .. and \\", "*.CNC", "", Script(clear, "sub\\..\\b.cnc", keys::kEnter), "@/b.cnc", "@"},
      {"an absolute typed name", "*.CNC", "", Script(clear, "/elsewhere/x.cnc", keys::kEnter), "/elsewhere/x.cnc", "@"},
      {"a typed directory is entered", "*.CNC", "",
       Script(clear, "sub", keys::kEnter, keys::kTab, keys::kDown, keys::kEnter), "@/sub/D.CNC", "@/sub"},
      {"a typed pattern lists other files", "*.CNC", "",
       Script(clear, "*.TXT", keys::kEnter, keys::kTab, Repeat(keys::kDown, 3), keys::kEnter), "@/notes.txt", "@"},
      {"moving in the list fills the name for the button", "*.CNC", "",
       Script(keys::kTab, Repeat(keys::kDown, 3), kAltO), "@/A.CNC", "@"},
      {"the button on a directory's line enters it", "*.CNC", "",
       Script(keys::kTab, keys::kDown, keys::kDown, kAltO, keys::kDown, keys::kEnter), "@/sub/D.CNC", "@/sub"},
      {"a pattern with a directory of its own", "sub/*.cnc", "", Script(keys::kTab, keys::kDown, keys::kEnter),
       "@/sub/D.CNC", "@/sub"},
      {"a letter in the list jumps", "*.CNC", "", Script(keys::kTab, "z", keys::kEnter), "@/Zeta.Cnc", "@"},
      {"Esc", "*.CNC", "", Script(keys::kTab, keys::kDown, keys::kEsc), std::nullopt, "@"},
      {"Cancel", "*.CNC", "", Script(static_cast<KeyCode>(0x2E00)), std::nullopt, "@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the fixture's rig, so each case starts with an empty script, a clean screen and no
    // bells counted.
    WidgetRig rig;
    FilePicker picker(" Open a file ", "  ~O~pen  ", c.pattern);
    rig.Keys(c.keys);
    const std::optional<std::string> chosen = picker.Run(rig.loop, rig.palette, At(c.start));
    // Puts the temporary folder, whose path is known only at run time, in place of a leading @:
    // @/A.CNC becomes the folder's path followed by /A.CNC. Other paths, such as /elsewhere/x.cnc,
    // pass unchanged.
    const auto expand = [this](const std::string& text) { return text[0] == '@' ? At(text.substr(1)) : text; };
    EXPECT_EQ(chosen, c.chosen ? std::optional(expand(*c.chosen)) : std::nullopt);
    EXPECT_EQ(picker.Directory(), expand(c.directory));
    EXPECT_EQ(rig.terminal.bells, 0);
    EXPECT_TRUE(rig.terminal.ScriptDone());
  }
}

TEST_F(FilePickerTest, TheListShowsWhereItIsAndTheNameFollowsIt) {
  FilePicker picker(" Open a file ", "  ~O~pen  ", "*.CNC");
  rig.Keys({keys::kTab, keys::kDown, keys::kDown});
  rig.Look();
  rig.Keys({keys::kEnter});
  rig.Look();
  rig.Keys({keys::kEsc});
  picker.Run(rig.loop, rig.palette, tmp.Path().string());
  // With the bar on a directory the name field holds that directory followed by the pattern. This
  // is why the button can enter it: the name is read as a pattern with a directory of its own.
  // Once inside, the field is back to the bare pattern.
  EXPECT_EQ(rig.looks[0].TextAt(kNameColumn, kNameRow, 10), "sub/*.CNC ");
  EXPECT_EQ(ListLines(rig.looks[1]), (std::vector<std::string>{"../", "D.CNC"}));
  EXPECT_EQ(rig.looks[1].TextAt(kNameColumn, kNameRow, 6), "*.CNC ");
  EXPECT_EQ(rig.looks[1].TextAt(13, kDirectoryRow, static_cast<int>(At("/sub").size())), At("/sub"));
}

TEST_F(FilePickerTest, ADoubleClickOnAFileChoosesIt) {
  FilePicker picker(" Open a file ", "  ~O~pen  ", "*.CNC");
  // The fifth line of the list, after ../, Alpha/, sub/ and A.CNC, is b.cnc. Both clicks fall on
  // the same cell to count as a double click.
  rig.Click(20, kListRow + 4);
  rig.Click(20, kListRow + 4);
  EXPECT_EQ(picker.Run(rig.loop, rig.palette, tmp.Path().string()), At("/b.cnc"));
}

TEST_F(FilePickerTest, AnEmptyNameRingsTheBell) {
  FilePicker picker(" Save ", "  ~S~ave  ", "*.CNC");
  // Five Backspaces are enough to empty the field of *.CNC. Enter on the empty name rings and
  // leaves the picker open, so it takes the Esc to end the run.
  rig.Keys(Script(Repeat(keys::kBackspace, 5), keys::kEnter, keys::kEsc));
  EXPECT_EQ(picker.Run(rig.loop, rig.palette, tmp.Path().string()), std::nullopt);
  EXPECT_EQ(rig.terminal.bells, 1);
}

// A disk of its own: a directory that cannot be read.
class FakeReader final : public DirectoryReader {
 public:
  // A directory missing from the map counts as unreadable: the answer is false and entries is left
  // as it was.
  bool Read(const std::string& directory, std::vector<DirectoryEntry>& entries) const override {
    const auto it = disk.find(directory);
    if (it == disk.end()) return false;
    entries = it->second;
    return true;
  }
  // Says yes to /x/locked although the map has no entry for it. That makes it a directory the
  // picker may try to enter and then fails to read.
  bool IsDirectory(const std::string& path) const override { return path == "/x" || path == "/x/locked"; }
  // The file is given before the directory and there is no entry for ../, so the order seen on the
  // screen and the ../ line are the picker's own work.
  std::map<std::string, std::vector<DirectoryEntry>> disk{{"/x", {{"f.cnc", false}, {"locked", true}}}};
};

TEST(FilePicker, ADirectoryThatCannotBeReadIsNotEntered) {
  WidgetRig rig;
  FakeReader reader;
  FilePicker picker(" Open a file ", "  ~O~pen  ", "*.CNC");
  picker.UseReader(reader);
  rig.Keys({keys::kTab, keys::kDown, keys::kEnter});  // locked/: the bell, still in /x
  rig.Look();
  // A single Down reaches f.cnc only if the bar stayed on locked/ after the failed attempt; a list
  // read again from the top would put it on locked/ once more.
  rig.Keys({keys::kDown, keys::kEnter});
  EXPECT_EQ(picker.Run(rig.loop, rig.palette, "/x"), "/x/f.cnc");
  EXPECT_EQ(rig.terminal.bells, 1);
  EXPECT_EQ(ListLines(rig.LastLook()), (std::vector<std::string>{"../", "locked/", "f.cnc"}));
}

TEST(FilePicker, PatternsMatchWhateverTheCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // The pattern has to cover the whole name: * takes any run of characters, even none, ? takes
  // exactly one, and a point stands for itself. In M*3*.INI the stars take ill and in from
  // mill3in.ini, and for a.b.cnc the star has to run past the first point.
  const Case cases[] = {
      {"part.cnc", "*.CNC", true},     {"PART.CNC", "*.cnc", true},   {"part.cnc.bak", "*.CNC", false},
      {"a1.cnc", "a?.cnc", true},      {"a.cnc", "a?.cnc", false},    {"anything", "*", true},
      {"", "*", true},                 {"mill3in.ini", "M*3*.INI", true}, {"mill.ini", "M*3*.INI", false},
      {"x.cnc", "x.cnc", true},        {"xcnc", "x.cnc", false},      {"a.b.cnc", "*.cnc", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(FilePicker, LongPathsLoseTheirStart) {
  EXPECT_EQ(ShortenedPath("/home/op/parts", 20), "/home/op/parts");
  // The result is exactly as long as allowed: three points and the last nine characters make 12.
  // The first path has 14 characters, fits in 20 and comes back unchanged.
  EXPECT_EQ(ShortenedPath("/home/operator/parts/mill", 12), "...arts/mill");
}

}  // namespace
}  // namespace moltrane
