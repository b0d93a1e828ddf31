// The file run from disk on the desktop, on the memory screen over the simulated mill: opening
// it into its run window, the run commands with their panels and status texts, printing,
// closing, the refusal of a second file and Go to Block.
#include "ui/disk_program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "disk_program_rig.h"
#include "report/job_log.h"
#include "run/run_window_control.h"
#include "tui/hot_keys.h"
#include "ui/run_window_panel.h"

namespace moltrane {
namespace {

using testing::DiskWindowRig;
using testing::Repeat;
using testing::Script;

// The expected cell attributes are spelled out here and not read from the rig's palette, so a
// palette change that recolours the run window makes the checks fail.
constexpr std::uint8_t kLineText = Attribute(colour::kYellow, colour::kBlue);
constexpr std::uint8_t kEndOfFile = Attribute(colour::kYellow, colour::kBlack);
constexpr std::uint8_t kCurrent = Attribute(colour::kBlack, colour::kCyan);
constexpr std::uint8_t kWarningLabel = Attribute(colour::kCyan, colour::kLightGrey);

// Fifteen blanks, nineteen characters and fifteen blanks make 49, the full text width of the
// window, so Padded leaves this line as it is.
const std::string kEndLine = "               *** End of File ***               ";
// The one feed move covers 0.1 at 60 per minute, which is a tenth of a second; the run times in
// the panels rest on it.
const std::vector<std::string> kThreeLines = {"G90", "G01 X0.1 F60", "M02"};

// The window fills each text row with blanks to its edge, so an expected line needs them too. A
// text longer than the width would be cut by the resize, not refused.
std::string Padded(const std::string& text, std::size_t width = 49) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

// Looks at the colours alone, from `column` to `column + length - 1`; the characters are compared
// separately with TextAt.
bool AllIn(const TextScreen& screen, int column, int row, int length, std::uint8_t attribute) {
  for (int c = column; c < column + length; ++c)
    if (screen.At(c, row).attribute != attribute) return false;
  return true;
}

// A variable's text may be empty, on which std::stod would throw, so empty counts as 0.
double Number(const std::string& text) { return text.empty() ? 0 : std::stod(text); }

// The current line as the window shows it, ten wide.
std::string LineNumber(std::int32_t line) {
  const std::string n = std::to_string(line);
  return std::string(10 - n.size(), ' ') + n;
}

// A panel's message, its wrapped rows beside `buttons` buttons joined again.
std::string PanelMessage(const TextScreen& look, int buttons = 1) {
  // The text width shrinks or grows with the button count, so `buttons` must be the number the
  // panel really shows; with another count the rows would be read at the wrong width and the
  // joined message would differ.
  const int width = PanelTextWidth(buttons);
  return PanelText(look.TextAt(3, 13, width) + " " + look.TextAt(3, 14, width) + " " + look.TextAt(3, 15, width));
}

// Each test gets its own temporary folder, machine and window from the rig base. Tests that loop
// over cases and need a fresh machine for each build a further DiskWindowRig inside the loop.
struct DiskProgramTest : ::testing::Test, DiskWindowRig {
  // The panel's title as it stood at the look.
  std::string Title(const TextScreen& look) const { return PanelRow(look, 11).substr(1); }
  // The screens refreshed between blocks whose command line shows `command`.
  std::vector<const TextScreen*> RefreshedWith(const std::string& command) const {
    // The pointers lead into op.refreshed, so they hold only until the next refresh or clear. The
    // comparison covers just the length of `command`, so a longer command line with the same
    // beginning matches as well.
    std::vector<const TextScreen*> found;
    for (const TextScreen& s : op.refreshed)
      if (s.TextAt(11, 14, static_cast<int>(command.size())) == command) found.push_back(&s);
    return found;
  }
};

// A relative name is resolved against the directory current at the call, and only afterwards does
// the current directory move to the file's own.
TEST_F(DiskProgramTest, OpenShowsTheFileInItsWindowAndFollowsItsDirectory) {
  std::filesystem::create_directory(dir.Path() / "parts");
  dir.Write("parts/JOB.CNC", "G90\nG01 X0.1 F60\nM02\n");
  // An entry left on the flow stack makes the later Empty() check mean something: opening a
  // program has to drop it.
  machine.flow.stack.Push(7);
  // Taken before Open, because Open changes the current directory and the expected paths are built
  // from the old one.
  const std::filesystem::path here = std::filesystem::current_path();
  ASSERT_EQ(program.Open("parts/JOB.CNC"), ResultCode::Ok);  // relative: made absolute
  EXPECT_TRUE(program.IsOpen());
  EXPECT_EQ(program.FileName(), (here / "parts" / "JOB.CNC").string());
  EXPECT_EQ(std::filesystem::current_path(), here / "parts");
  EXPECT_TRUE(machine.flow.stack.Empty());

  const std::string texts[7] = {"G90", "G01 X0.1 F60", "M02", kEndLine, "", "", ""};
  // The first line is the current one and has its own colour. The rows below the end mark are
  // blank but keep the colour of program lines.
  const std::uint8_t colours[7] = {kCurrent, kLineText, kLineText, kEndOfFile, kLineText, kLineText, kLineText};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(3 + k);
    EXPECT_EQ(screen.TextAt(3, 3 + k, 49), Padded(texts[k]));
    EXPECT_TRUE(AllIn(screen, 3, 3 + k, 49, colours[k]));
  }
  const std::string label = RunWindowFileLabel(program.FileName());
  EXPECT_NE(screen.RowText(2).find(label), std::string::npos) << screen.RowText(2);
  EXPECT_EQ(screen.TextAt(2, 12, 13), "Current Line#");
  EXPECT_EQ(screen.TextAt(16, 12, 10), "         1");

  // The job log of a run follows the file into its directory.
  Keys({AltKey('O')});
  // The answer to the closing panel is queued before the call, as the panel reads it while
  // SingleCycle is still running. The log is then looked for in the program's directory, not in
  // the one the test began in.
  program.SingleCycle();
  EXPECT_TRUE(std::filesystem::exists(here / "parts" / kJobLogFile));
}

TEST_F(DiskProgramTest, AFileThatCannotBeOpenedIsToldInABoxAndNothingChanges) {
  const std::filesystem::path here = std::filesystem::current_path();
  // The look key copies the screen while the problem box is still up, and Enter then closes the
  // box; in the other order there would be no box left to copy.
  Keys(Script(kLookKey, keys::kEnter));
  EXPECT_EQ(program.Open("NONE.CNC"), ResultCode::Problem);
  const std::string all = Rows(LastLook());
  EXPECT_NE(all.find(" Problem "), std::string::npos) << all;
  EXPECT_NE(all.find("Unable to open file."), std::string::npos) << all;
  EXPECT_FALSE(program.IsOpen());
  EXPECT_EQ(program.FileName(), "");
  // A failed Open must leave the directory alone as well, or relative names used afterwards would
  // point elsewhere.
  EXPECT_EQ(std::filesystem::current_path(), here);
  EXPECT_TRUE(windows.Windows().empty());
}

TEST_F(DiskProgramTest, RunFromFileOpensThePickedFileAndRefusesASecond) {
  // The picker browses the working program directory, not the current one.
  std::filesystem::create_directory(dir.Path() / "parts");
  dir.Write("parts/JOB.CNC", "G90\nM02\n");
  const std::string chosen = dir.File("parts/JOB.CNC");
  machine.config.Working.ListDir = dir.File("parts") + "/";
  machine.config.Working.ListExt = ".CNC";
  // The backspaces clear what the picker's name field opens with, so that the typed name stands
  // alone.
  Keys(Script(kLookKey, Repeat(keys::kBackspace, 8), "JOB.CNC", keys::kEnter));
  program.RunFromFile(false);
  EXPECT_NE(Rows(LastLook()).find(" Open a file "), std::string::npos) << Rows(LastLook());
  ASSERT_TRUE(program.IsOpen());
  EXPECT_EQ(program.FileName(), chosen);

  // A second file: in the run window's panel while one is open; the edit window's box first.
  struct Case {
    bool edit_window_open;
    std::string expected;
  };
  // The edit window's box breaks the sentence over two rows, so only its first half can be
  // searched for here; the second half is checked after the loop. The panel's message fits on one
  // row.
  const Case cases[] = {{true, "Sorry, only one file"}, {false, "Sorry, only one file may be open."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Keys(Script(kLookKey, keys::kEnter));
    program.RunFromFile(c.edit_window_open);
    const std::string all = Rows(LastLook());
    EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    EXPECT_EQ(program.FileName(), chosen);
  }
  // The looks are numbered in the order they were taken: 0 is the picker, 1 the box of the edit
  // window case, 2 the panel of the run window case. A look added earlier in this test shifts
  // these indexes.
  EXPECT_NE(Rows(looks[1]).find("may be open..."), std::string::npos);
  EXPECT_EQ(looks[2].TextAt(3, 11, 11), "File Error:");
  EXPECT_TRUE(AllIn(looks[2], 3, 11, 11, kWarningLabel));
  // With every queued key used up, no refusal left its answer unread for a later prompt.
  EXPECT_TRUE(terminal.ScriptDone());
}

TEST_F(DiskProgramTest, SingleCycleRunsToItsCycleCompletePanelRedrawingTheWindowAfterEachBlock) {
  OpenProgram(kThreeLines);
  // Drops copies taken before the run, so that the line numbers gathered below come from the run
  // alone.
  op.refreshed.clear();
  Keys(Script(kLookKey, AltKey('O')));
  program.SingleCycle();
  EXPECT_EQ(Title(LastLook()).substr(0, 16), "Cycle Complete: ");
  const std::string message = PanelMessage(LastLook());
  // The run time itself is not pinned down, so the message is compared by its beginning and its
  // end. A result of 0 from rfind with start 0 means that the text begins with the phrase.
  EXPECT_EQ(message.rfind("Total run time was: ", 0), 0u) << message;
  EXPECT_TRUE(message.ends_with(" No problems found.")) << message;
  // PanelRow begins at screen column 2, so index 45 is column 47, and the eight cells of the
  // button end at column 54, the panel's right edge.
  EXPECT_EQ(PanelRow(LastLook(), 14).substr(45, 8), "   OK   ");
  EXPECT_EQ(status.texts, (std::vector<std::string>{" Running ", " Stopped "}));
  EXPECT_EQ(machine.run.CycleCounter, 1);
  EXPECT_EQ(machine.run.mode, RunMode::Idle);
  EXPECT_NEAR(machine.state.MachinePosition[0], 0.1, 1e-9);
  // Between blocks the window showed each line as the current one in turn.
  std::vector<std::string> numbers;
  // Several refreshes may show the same line, so repeats in a row are kept once. A jump back would
  // still show up as a further entry.
  for (const TextScreen& s : op.refreshed) {
    const std::string n = s.TextAt(16, 12, 10);
    if (numbers.empty() || numbers.back() != n) numbers.push_back(n);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"         1", "         2", "         3"}));
  EXPECT_EQ(screen.TextAt(11, 14, 14), "Cycle Complete");
}

TEST_F(DiskProgramTest, PieceworkRepeatsUntilExitOrEsc) {
  struct Case {
    std::vector<KeyCode> answers;
    long cycles;
  };
  // The first part runs without being asked for, so the count is one more than the Repeat answers:
  // R and E make two parts, R, R and Esc make three.
  const Case cases[] = {
      {{AltKey('R'), AltKey('E')}, 2},
      {{AltKey('R'), AltKey('R'), keys::kEsc}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycles);
    // The cycle counter lives in the machine and adds up over runs, so each case needs a machine
    // of its own.
    DiskWindowRig rig;
    rig.OpenProgram(kThreeLines);
    // The look key comes first, so the copy shows the panel after the first part, before any
    // repeat.
    rig.Keys(Script(kLookKey, c.answers));
    rig.program.Piecework();
    const TextScreen& look = rig.LastLook();
    EXPECT_EQ(look.TextAt(3, 11, 15), "Cycle Complete:");
    EXPECT_EQ(PanelMessage(look, 2).substr(0, 28), "Run time for this part was: ");
    EXPECT_EQ(rig.PanelRow(look, 14).substr(45, 8), " Repeat ");
    EXPECT_EQ(rig.PanelRow(look, 14).substr(33, 8), "  Exit  ");
    EXPECT_EQ(rig.machine.run.CycleCounter, c.cycles);
    // The status is set once for the whole series and not once for each part, however often Repeat
    // is chosen.
    EXPECT_EQ(rig.status.texts, (std::vector<std::string>{" Running ", " Stopped "}));
    EXPECT_TRUE(rig.terminal.ScriptDone());
  }
}

TEST_F(DiskProgramTest, AutomatedShowsTheAverageOnRowFifteenFromTheSecondPartOn) {
  // G00 X0 takes the axis back at the end of each part. Without it the second part, in absolute
  // mode, would already stand at X0.1, and its feed move would take no time.
  OpenProgram({"G90", "G01 X0.1 F60", "G00 X0", "M02"});
  Type("3");
  Keys({keys::kEnter});
  program.Automated();
  EXPECT_EQ(machine.run.CycleCounter, 3);
  const std::string average = "Average time to make a part is ";
  const auto first = RefreshedWith("Automated... Making part 1 of 3");
  const auto second = RefreshedWith("Automated... Making part 2 of 3");
  // A loop over an empty list would pass without checking anything, so both parts must have been
  // seen on the screen first.
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  for (const TextScreen* s : first) EXPECT_EQ(s->TextAt(2, 15, 53), std::string(53, ' '));
  for (const TextScreen* s : second) {
    EXPECT_EQ(s->TextAt(2, 15, static_cast<int>(average.size())), average);
    // A part takes its feed move's tenth of a second at least: the average is no instant.
    EXPECT_EQ(s->TextAt(2 + static_cast<int>(average.size()), 15, 14).find("Instantaneous"), std::string::npos);
  }
  EXPECT_EQ(screen.TextAt(11, 14, 10), "Automated ");
  EXPECT_EQ(screen.TextAt(2, 15, 53).substr(0, 10), std::string(10, ' '));  // gone with the run

  // The next automated run shows no average of the last one for its first part.
  op.refreshed.clear();
  Type("2");
  Keys({keys::kEnter});
  program.Automated();
  // `first` and `second` point into the copies cleared above and must not be read from here on.
  const auto again = RefreshedWith("Automated... Making part 1 of 2");
  ASSERT_FALSE(again.empty());
  for (const TextScreen* s : again) EXPECT_EQ(s->TextAt(2, 15, 53), std::string(53, ' '));
  // Three parts of the first run and two of the second: the counter is not set back between runs.
  EXPECT_EQ(machine.run.CycleCounter, 5);
}

TEST_F(DiskProgramTest, DryVerifyLeavesPositionsStateAndLineAsTheyWere) {
  OpenProgram({"G90", "G01 X0.3 F30", "M02"});
  program.SingleStep();
  ASSERT_EQ(program.FileName(), dir.File("JOB.CNC"));
  const auto position = machine.state.MachinePosition;
  const double feed = machine.modal.feed;
  // Alt+C answers the question of where to start, the look then catches the result panel, and
  // Alt+O closes it.
  Keys(Script(AltKey('C'), kLookKey, AltKey('O')));  // continue from line 2
  program.DryVerify();
  EXPECT_EQ(Title(LastLook()).substr(0, 16), "Syntax Verified:");
  const std::string message = PanelMessage(LastLook());
  EXPECT_EQ(message.rfind("Estimated run time is: ", 0), 0u) << message;
  EXPECT_TRUE(message.ends_with(" No problems found.")) << message;
  EXPECT_EQ(machine.state.MachinePosition, position);
  EXPECT_EQ(machine.modal.feed, feed);
  EXPECT_EQ(screen.TextAt(16, 12, 10), "         2");
  // Neither the single step nor the verify counts as a cycle.
  EXPECT_EQ(machine.run.CycleCounter, 0);
  EXPECT_EQ(status.texts, (std::vector<std::string>{" Dry Verify ", " Stopped "}));
  // The file runs on from where it stood.
  program.SingleStep();
  EXPECT_NEAR(machine.state.MachinePosition[0], 0.3, 1e-9);
}

TEST_F(DiskProgramTest, PrintSendsEveryLineWithAFormFeedAfterEachSixty) {
  std::vector<std::string> lines = {"{qorvex3.0}", "(header)", "{Program Start}"};
  for (int n = 4; n <= 61; ++n) lines.push_back("N" + std::to_string(n));
  OpenProgram(lines);
  program.SingleStep();
  std::string expected;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    expected += lines[n] + "\r\n";
    if (n + 1 == 60) expected += '\f';
  }
  Keys(Script(kLookKey, AltKey('O')));
  program.Print();
  ASSERT_EQ(launcher.Runs().size(), 1u);
  EXPECT_EQ(launcher.Runs()[0].input, expected);
  EXPECT_EQ(Title(LastLook()).substr(0, 13), "Printer Check");
  EXPECT_EQ(PanelMessage(LastLook(), 2), "Ensure that your printer, NOT your CNC machine, is connected to LPT1.");
  EXPECT_EQ(screen.TextAt(16, 12, 10), "         5");  // still after the header and one step

  // Exit and Esc print nothing; a failing print command is shown in the panel.
  for (KeyCode key : {AltKey('E'), keys::kEsc}) {
    Keys({key});
    program.Print();
  }
  EXPECT_EQ(launcher.Runs().size(), 1u);
  launcher.outcome = {ProcessOutcome::End::Exited, 1, 0, "no printer\n"};
  // Alt+O lets the print begin, the look catches the failure panel that follows, and Enter closes
  // that panel.
  Keys(Script(AltKey('O'), kLookKey, keys::kEnter));
  program.Print();
  EXPECT_EQ(Title(LastLook()).substr(0, 16), "Printing failed:");
  EXPECT_TRUE(terminal.ScriptDone());
}

TEST_F(DiskProgramTest, CloseEndsTheFileAndItsWindowAndAnotherMayBeOpened) {
  // Row 2 holds the window's top border, so its text before opening shows whether closing gave the
  // screen back.
  const std::string before = screen.RowText(2);
  OpenProgram(kThreeLines);
  program.Close();
  EXPECT_FALSE(program.IsOpen());
  EXPECT_EQ(program.FileName(), "");
  EXPECT_TRUE(windows.Windows().empty());
  EXPECT_EQ(screen.RowText(2), before);
  // Commands on no file do nothing.
  program.SingleCycle();
  program.GoToBlock();
  // A run would have set the status to Running, so an empty list shows that neither command got
  // that far.
  EXPECT_TRUE(status.texts.empty());
  OpenProgram({"M02"}, "OTHER.CNC");
  EXPECT_EQ(program.FileName(), dir.File("OTHER.CNC"));
}

struct GoToCase {
  const char* name;
  std::vector<KeyCode> keys;   // the choice, the number and the answer to a failure
  std::int32_t current_line;   // after the Go to
  const char* failure;         // the warning's message under "General Error:", or nothing
};

TEST_F(DiskProgramTest, GoToBlockMovesToALineOrAnNWordAndRunsTheTargetOnce) {
  const std::vector<std::string> lines = {"G90", "#1=[#1+100]", "N20 #1=[#1+1]", "#2=[#2+1]", "N0 M05", "M02"};
  const GoToCase cases[] = {
      {"line", Script(AltKey('L'), "4", keys::kEnter), 4, nullptr},
      {"n word", Script(AltKey('N'), "20", keys::kEnter), 3, nullptr},
      {"n word 0", Script(AltKey('N'), "0", keys::kEnter), 5, nullptr},
      {"line 0", Script(AltKey('L'), "0", keys::kEnter), 1, nullptr},
      {"no such n word", Script(AltKey('N'), "99", keys::kEnter, kLookKey, keys::kEnter), 1,
       "Jump target not found.Unable to find a line with N-Word 99."},
      {"beyond the end", Script(AltKey('L'), "10", keys::kEnter, kLookKey, keys::kEnter), 7,
       "End-of-file reached. Target line not found."},
      {"esc at the choice", Script(keys::kEsc), 1, nullptr},
      {"esc at the number", Script(AltKey('N'), "2", keys::kEsc), 1, nullptr},
  };
  for (const GoToCase& c : cases) {
    SCOPED_TRACE(c.name);
    DiskWindowRig rig;
    rig.OpenProgram(lines);
    // The first look is at the choice panel in each case. The failing cases take a second one at
    // the warning, which is why front() and LastLook() differ there.
    rig.Keys(Script(kLookKey, c.keys));
    rig.program.GoToBlock();
    EXPECT_EQ(rig.looks.front().TextAt(3, 13, 10), "Choices...");
    EXPECT_EQ(rig.PanelRow(rig.looks.front(), 14).substr(45, 8), "  Line  ");
    EXPECT_EQ(rig.PanelRow(rig.looks.front(), 14).substr(33, 8), " N-Word ");
    EXPECT_EQ(rig.screen.TextAt(16, 12, 10), LineNumber(c.current_line));
    if (c.failure != nullptr) {
      // The text is compared with its trailing blank, fifteen cells, but the label colour covers
      // only the fourteen up to the colon.
      EXPECT_EQ(rig.LastLook().TextAt(3, 11, 15), "General Error: ");
      EXPECT_TRUE(AllIn(rig.LastLook(), 3, 11, 14, kWarningLabel));
      EXPECT_EQ(PanelMessage(rig.LastLook()), c.failure);
    }
    EXPECT_EQ(rig.screen.TextAt(11, 14, 40), std::string(40, ' '));
    EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
    EXPECT_TRUE(rig.terminal.ScriptDone());
  }
}

TEST_F(DiskProgramTest, TheTargetOfGoToRunsOnceAlsoAfterAFinishedRun) {
  OpenProgram({"G90", "#1=[#1+100]", "N20 #1=[#1+1]", "#2=[#2+1]", "M02"});
  Keys({AltKey('O')});
  program.SingleCycle();  // ends at M02: a further step would refuse until a reset
  ASSERT_EQ(Number(Variable(1)), 101);
  Keys(Script(AltKey('N'), "20", keys::kEnter));
  program.GoToBlock();
  EXPECT_EQ(screen.TextAt(16, 12, 10), LineNumber(3));
  program.SingleStep();
  // Only the target line has run: 101 becomes 102. Starting from the top would have added 100
  // more.
  EXPECT_EQ(Number(Variable(1)), 102);
  EXPECT_EQ(screen.TextAt(16, 12, 10), LineNumber(4));
  // From the target on as a cycle: the counter question, Continue, and the target once more.
  Keys(Script(AltKey('N'), "20", keys::kEnter, AltKey('C'), AltKey('O')));
  program.GoToBlock();
  program.SingleCycle();
  EXPECT_EQ(Number(Variable(1)), 103);
  // #2 was 1 after the first cycle and the single step stopped before its line, so this cycle
  // makes it 2. #1 at 103 shows that the target ran once and not twice.
  EXPECT_EQ(Number(Variable(2)), 2);
  EXPECT_TRUE(terminal.ScriptDone());
}

TEST_F(DiskProgramTest, ResetFileAfterAFinishedCycleStepsFromTheStartLineByLine) {
  OpenProgram({"G90", "#1=[#1+100]", "N20 #1=[#1+1]", "#2=[#2+1]", "M02"});
  Keys({AltKey('O')});
  program.SingleCycle();
  program.ResetFile();
  EXPECT_EQ(screen.TextAt(16, 12, 10), LineNumber(1));
  program.SingleStep();
  program.SingleStep();
  EXPECT_EQ(screen.TextAt(16, 12, 10), LineNumber(3));
  EXPECT_EQ(Number(Variable(1)), 201);
}

}  // namespace
}  // namespace moltrane
