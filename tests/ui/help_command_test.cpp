// The Help menu's files: which file each command shows, where they are looked for, the browse
// window among the other windows, and the shipped files themselves (found beside the built
// program, fitting the window, and naming only the codes the program carries out).
#include "ui/help_command.h"
#include "ui/main_menus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "gcode/code_tables.h"
#include "gcode/g_handlers.h"
#include "support/temp_dir.h"
#include "tui/browse_window.h"
#include "tui/text_lines.h"

namespace moltrane {
namespace {

using testing::TempDir;

TEST(HelpFiles, EachHelpCommandShowsItsFileUnderItsTitle) {
  struct Case {
    int command;
    const char* file;
    const char* title;
  };
  const Case cases[] = {
      {1607, "INTRO.QHF", " Browsing INTRO.QHF Reference "},
      {1603, "GREF.QHF", " Browsing GREF.QHF Reference "},
      {1606, "MREF.QHF", " Browsing MREF.QHF Reference "},
      {1609, "Moltrane.QHF", " Browsing Moltrane.QHF Reference "},
      {1605, "WNEW.QHF", " Browsing WNEW.QHF Reference "},
      {1610, "EDITKEYS.QHF", " Browsing EDITKEYS.QHF Reference "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpFileName(c.command), c.file) << c.command;
    // The title is made from the file name alone, with a space at both ends that belongs to the
    // text.
    EXPECT_EQ(HelpTitle(c.file), c.title);
  }
  // 1604 and 1608 lie between valid help commands and 1611 just past the last, so a plain range
  // check would not pass. A command without a file gives an empty name.
  for (int other : {0, 1600, 1604, 1608, 1611, 1105}) EXPECT_TRUE(HelpFileName(other).empty()) << other;
}

TEST(HelpFiles, FoundInTheFirstFolderThatHoldsThemWhateverTheCase) {
  TempDir beside, installed;
  std::filesystem::create_directory(installed.Path() / "share");
  installed.Write("gref.qhf", "installed");
  installed.Write("MREF.QHF", "installed");
  beside.Write("MREF.QHF", "beside");
  beside.Write("moltrane.qhf", "beside");
  // The order of this list is the order of the search.
  const std::vector<std::string> folders{beside.Path().string(), installed.Path().string()};
  // The result carries the spelling found on disk, not the one asked for: "GREF.QHF" is answered
  // with the path of "gref.qhf".
  EXPECT_EQ(FindHelpFile(folders, "GREF.QHF"), installed.File("gref.qhf"));
  // Both folders hold this file, so the result shows that the first folder wins.
  EXPECT_EQ(FindHelpFile(folders, "MREF.QHF"), beside.File("MREF.QHF"));
  EXPECT_EQ(FindHelpFile(folders, "Moltrane.QHF"), beside.File("moltrane.qhf"));
  EXPECT_EQ(FindHelpFile(folders, "WNEW.QHF"), std::nullopt);
  EXPECT_EQ(FindHelpFile({}, "GREF.QHF"), std::nullopt);
}

TEST(HelpFiles, TheProgramLooksBesideItselfFirst) {
  const std::vector<std::string> folders = HelpFolders();
  // The checks below index the first two folders, so a shorter list has to end the test here.
  ASSERT_GE(folders.size(), 2u);
  // On Linux this link leads to the running executable, here the test program itself, so the
  // expected folders are worked out from its own location.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(folders[0], self.parent_path().string());
  // The second folder is a sibling of the executable's directory: a program in /usr/bin would look
  // in /usr/share/moltrane/help.
  EXPECT_EQ(folders[1], (self.parent_path().parent_path() / "share/moltrane/help").string());
  // Only the ending of the last folder is compared, as its leading part is not derived here. With
  // just two folders this is the second one again.
  EXPECT_EQ(folders.back().substr(folders.back().size() - std::string("share/moltrane/help").size()),
            "share/moltrane/help");
}

struct HelpFixture : ::testing::Test {
  TextScreen screen;
  Palette palette;
  // The order of the members matters: the stack takes the screen and palette, and the browser
  // takes the stack and the folder's path. They are destroyed in reverse, so the browser goes
  // before the stack it uses.
  WindowStack windows{screen, palette};
  TempDir dir;
  HelpBrowser help{windows, {dir.Path().string()}};
  ProblemText problem;

  HelpFixture() {
    std::string text;
    for (int n = 1; n <= 40; ++n) text += "G-code line " + std::to_string(n) + "\n";
    // The name is in lower case while the tests ask for GREF.QHF, so opening it also depends on
    // the search that ignores case.
    dir.Write("gref.qhf", text);
    dir.Write("INTRO.QHF", "Introduction\n");
  }
  bool ScreenHas(const std::string& text) const {
    for (int row = 1; row <= kScreenRows; ++row)
      if (screen.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
};

// Another window of the desktop, such as the edit window.
struct OtherWindow final : Window {
  OtherWindow() : Window(Rect{10, 5, 50, 15}, " PART.CNC ") {}
};

TEST_F(HelpFixture, OpensTheFileInABrowseWindowThatScrollsAndCloses) {
  // The desktop is filled with a known character first, so that the cell at (2, 3) can show after
  // closing that the window gave back what it covered.
  screen.Fill(1, 2, kScreenColumns, kScreenRows - 1, 176, 0x17);
  ASSERT_EQ(help.Browse("GREF.QHF", problem), ResultCode::Ok) << problem.Text();
  // Shown() is dereferenced next, so a null pointer has to stop the test here.
  ASSERT_NE(help.Shown(), nullptr);
  EXPECT_EQ(help.Shown()->Title(), " Browsing GREF.QHF Reference ");
  EXPECT_EQ(windows.Front(), help.Shown());
  EXPECT_NE(screen.RowText(2).find(" Browsing GREF.QHF Reference "), std::string::npos);
  EXPECT_EQ(screen.TextAt(2, 3, 13), "G-code line 1");
  EXPECT_NE(screen.RowText(kScreenRows - 1).find(" 1/40 "), std::string::npos);

  EXPECT_EQ(windows.Handle(Event::Of(KeyEvent{keys::kPgDn, 0})), HandlerResult::Handled);
  EXPECT_EQ(screen.TextAt(2, 3, 14), "G-code line 20");  // the last full page
  // A key the browse window has no use for is reported as ignored, not swallowed.
  EXPECT_EQ(windows.Handle(Event::Of(KeyEvent{'x', 0})), HandlerResult::Ignored);

  EXPECT_EQ(windows.Handle(Event::Of(KeyEvent{keys::kEsc, 0})), HandlerResult::Handled);
  EXPECT_EQ(help.Shown(), nullptr);
  EXPECT_TRUE(windows.Windows().empty());
  EXPECT_EQ(screen.At(2, 3).code, 176);  // the desktop is back
  // Closed, it opens again on the next request.
  EXPECT_EQ(help.BrowseCommand(1607, problem), ResultCode::Ok);
  ASSERT_NE(help.Shown(), nullptr);
  EXPECT_EQ(help.Shown()->Title(), " Browsing INTRO.QHF Reference ");
}

TEST_F(HelpFixture, ASecondRequestBringsTheOpenHelpWindowToTheFront) {
  OtherWindow editor;
  ASSERT_EQ(help.Browse("GREF.QHF", problem), ResultCode::Ok);
  // The pointer is kept to show later that the same window object came forward and not a new one
  // with the same title.
  Window* shown = help.Shown();
  windows.Open(editor);
  ASSERT_EQ(windows.Front(), &editor);
  // The request names INTRO.QHF while GREF.QHF is open. It succeeds, but only raises the open
  // window: the title stays that of GREF.QHF, and the stack still holds two windows.
  EXPECT_EQ(help.BrowseCommand(1607, problem), ResultCode::Ok);
  EXPECT_EQ(windows.Front(), shown);
  EXPECT_EQ(help.Shown(), shown);
  EXPECT_EQ(shown->Title(), " Browsing GREF.QHF Reference ");
  EXPECT_EQ(windows.Windows().size(), 2u);
}

TEST_F(HelpFixture, AFileNoFolderHoldsIsAProblem) {
  // The fixture writes only the G-code reference and the introduction, so this name is in no
  // folder. The failure must leave no half-opened window on the stack.
  EXPECT_EQ(help.Browse("MREF.QHF", problem), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Could not find MREF.QHF file");
  EXPECT_EQ(help.Shown(), nullptr);
  EXPECT_TRUE(windows.Windows().empty());
  // A folder that does not exist counts as one without the file: the result is a problem, not an
  // exception from the directory search.
  HelpBrowser nowhere{windows, {dir.File("missing")}};
  EXPECT_EQ(nowhere.BrowseCommand(1603, problem), ResultCode::Problem);
  // The same problem object is used again, so the second message has to replace the first instead
  // of being added to it.
  EXPECT_EQ(problem.Text(), "Could not find GREF.QHF file");
}

// The codes a help file lists: the G or M numbers that open a line.
std::set<int> ListedCodes(const std::vector<std::string>& lines, char letter) {
  std::set<int> codes;
  for (const std::string& line : lines) {
    if (line.size() < 2 || line[0] != letter || !std::isdigit(static_cast<unsigned char>(line[1]))) continue;
    // stoi stops at the first character that is not a digit, so "G02 text" gives 2. The set merges
    // codes that open several lines.
    codes.insert(std::stoi(line.substr(1)));
  }
  return codes;
}

std::vector<std::string> ShippedLines(const std::string& name) {
  std::vector<std::string> lines;
  // The text is read from the source tree's help folder; that the files are also beside the built
  // program is checked separately.
  const std::optional<std::string> path = FindHelpFile({testing::SourcePath("help")}, name);
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded here and the test below keeps a missing path from being dereferenced.
  EXPECT_TRUE(path.has_value()) << name;
  if (path) {
    EXPECT_TRUE(ReadTextLines(*path, lines)) << name;
  }
  return lines;
}

TEST(ShippedHelpFiles, AreBesideTheBuiltProgramAndFitTheBrowseWindow) {
  const std::string built = std::filesystem::path(MOLTRANE_BINARY).parent_path().string();
  // This window stays empty and is never opened; it only supplies the page width the lines are
  // measured against.
  BrowseWindow window("", {});
  for (const int command : {1607, 1603, 1606, 1609, 1605, 1610}) {
    const std::string file_name(HelpFileName(command));
    EXPECT_TRUE(FindHelpFile({built}, file_name).has_value()) << file_name;
    const std::vector<std::string> lines = ShippedLines(file_name);
    // A file with no lines would pass the width loop without a single check, so a minimum length
    // is asked for first.
    EXPECT_GT(lines.size(), 20u) << file_name;
    for (std::size_t n = 0; n < lines.size(); ++n)
      EXPECT_LE(static_cast<int>(lines[n].size()), window.PageWidth()) << file_name << " line " << n + 1;
  }
}

// Every code of the dispatch tables is listed, and every listed code is in them: the references
// cannot drift from what the program carries out.
TEST(ShippedHelpFiles, TheCodeReferencesListEveryCodeTheProgramHasAndNoOther) {
  struct Reference {
    const char* file;
    char letter;
    // Both lookups have this signature, so one loop checks the G and the M reference alike.
    CodeHandler (*handler)(std::int32_t);
  };
  // A refused code does have a handler, one that refuses it, so a null test alone would take it
  // for a code the program carries out.
  const CodeHandler refused[] = {RefuseG16, RefuseG72, RefuseG73};
  for (const Reference& ref : {Reference{"GREF.QHF", 'G', GHandlerFor}, Reference{"MREF.QHF", 'M', MHandlerFor}}) {
    const std::vector<std::string> lines = ShippedLines(ref.file);
    const std::set<int> listed = ListedCodes(lines, ref.letter);
    // First direction: each code that opens a line of the file must have a handler, and not one of
    // the refusing ones.
    for (int code : listed) {
      const CodeHandler handler = ref.handler(code);
      EXPECT_NE(handler, nullptr) << ref.file << " lists " << ref.letter << code;
      for (CodeHandler r : refused) EXPECT_NE(handler, r) << ref.file << " lists the refused " << ref.letter << code;
    }
    // Second direction: the numbers 0 to 999 are tried against the table. Those without a handler
    // are skipped, and the rest must be listed or, if refused, named in the text.
    for (int code = 0; code < 1000; ++code) {
      const CodeHandler handler = ref.handler(code);
      if (handler == nullptr) continue;
      const bool is_refused = handler == refused[0] || handler == refused[1] || handler == refused[2];
      if (!is_refused) {
        EXPECT_EQ(listed.count(code), 1u) << ref.file << " leaves out " << ref.letter << code;
        continue;
      }
      // A refused code is named where the file says so, not among the codes carried out.
      const std::string name = std::string(1, ref.letter) + std::to_string(code);
      bool named = false;
      // The spaces on both sides keep the search to the whole name: " G16 " is not found in
      // "G160". They also rule out a name at the very start of a line, where it would count as
      // listed.
      for (const std::string& line : lines) named = named || line.find(" " + name + " ") != std::string::npos;
      EXPECT_TRUE(named) << ref.file << " does not say that " << name << " is refused";
    }
  }
}

}  // namespace
}  // namespace moltrane
