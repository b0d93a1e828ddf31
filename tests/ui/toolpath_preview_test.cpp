// The toolpath preview on the memory screen: the picture of a program from the Run menu's
// Preview, in braille dots and in half blocks, what the keys do to it, the desktop put back on
// Esc, the machine left as the pass found it, and the position marked during a run.
#include "ui/toolpath_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk_program_rig.h"
#include "editor_run_rig.h"
#include "tui/cp437.h"
#include "tui/hot_keys.h"
#include "tui/window_stack.h"
#include "ui/command_ids.h"
#include "ui/desktop_programs.h"
#include "ui/main_menus.h"
#include "ui/toolpath_preview_module.h"
#include "ui/toolpath_preview_moves.h"

namespace moltrane::testing {
namespace {

// A small window, so that a picture is a few rows: 10 x 5 cells of dots under a 12 x 8 frame.
constexpr Rect kSmall{1, 2, 12, 9};

struct PreviewRig : EditorRunRig {
  // `kept_bytes` 0: every picture takes a pass of its own.
  explicit PreviewRig(bool unicode = true, std::size_t kept = PreviewMoves::kBudgetBytes) : kept_bytes(kept) {
    terminal.unicode = unicode;
  }

  // The program into the desktop's edit window, and the preview of it from the Run menu.
  void Load(const std::vector<std::string>& lines) {
    ASSERT_EQ(programs.Edit().Load(Write(lines)), ResultCode::Ok) << machine.problem.Text();
  }
  void Preview(const std::vector<std::string>& lines) {
    Load(lines);
    (*hooks.command).Command(cmd::kToolpathPreview);
  }
  std::string Write(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dir.Write("P.CNC", text);
    return dir.File("P.CNC");
  }
  void Press(KeyCode key, std::uint8_t modifiers = 0) { windows.Handle(Event::Of(KeyEvent{key, modifiers})); }

  // The picture's cells, a row a line, as the terminal shows them.
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int row = kSmall.top + 1; row <= kSmall.bottom - 2; ++row) {
      std::string text;
      for (int column = kSmall.left + 1; column < kSmall.right; ++column) {
        const Cell& cell = screen.At(column, row);
        char bytes[4];
        const char32_t glyph = cell.braille ? static_cast<char32_t>(0x2800 + cell.code) : Cp437ToUnicode(cell.code);
        text.append(bytes, static_cast<std::size_t>(EncodeUtf8(glyph, bytes)));
      }
      rows.push_back(text);
    }
    return rows;
  }

  std::size_t kept_bytes;
  WindowStack windows{screen, palette};
  ToolpathPreview preview{{loop, palette, windows, machine.config, machine.state}, kSmall, kept_bytes};
  DesktopPrograms programs{{machine, loop, palette, windows, status, printer, facts, preview}};
  DesktopHooks hooks;
  ToolpathPreviewModule module{hooks, {machine, oper, programs, preview}};
};

// An inch square from the origin, where the machine stands, and a circle of an inch across
// from the origin, clockwise.
const std::vector<std::string> kSquare = {"G20 G90", "G00 X0 Y0", "G01 X1 F10", "G01 Y1", "G01 X0", "G01 Y0", "M30"};
const std::vector<std::string> kCircle = {"G20 G90 G17", "G02 X0 Y0 I0.5 J0 F10", "M30"};

TEST(ToolpathPreview, DrawsTheProgramInBrailleDotsOrHalfBlocks) {
  struct Case {
    const char* name;
    const std::vector<std::string>& program;
    bool unicode;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {"square in braille", kSquare, true,
       {"⢰⠒⠒⠒⠒⠒⠒⠒⠒⢲", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸", "⢸⣀⣀⣀⣀⣀⣀⣀⣀⣸"}},
      {"square in blocks", kSquare, false,
       {" ▄▄▄▄▄▄▄▄▄", " █       █", " █       █", " █       █", " █▄▄▄▄▄▄▄█"}},
      {"circle in braille", kCircle, true,
       {"⠀⠀⣀⠴⠒⠒⠲⢄⡀⠀", "⢀⡜⠁⠀⠀⠀⠀⠀⠙⣄", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸", "⠘⢆⠀⠀⠀⠀⠀⠀⢀⠞", "⠀⠈⠓⢤⣀⣀⣠⠔⠋⠀"}},
      {"circle in blocks", kCircle, false,
       {"   ▄▄▄▄▄  ", " ▄█▀   ▀█▄", " █       █", " █▄     ▄█", "  ▀█▄▄▄█▀ "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewRig rig(c.unicode);
    rig.Preview(c.program);
    EXPECT_EQ(rig.Picture(), c.picture);
    EXPECT_EQ(rig.preview.Title(), " Top view (XY): P.CNC ");
    EXPECT_EQ(rig.windows.Front(), &rig.preview);
  }
}

TEST(ToolpathPreview, KeysZoomPanAndToggleTheView) {
  const std::string kTop = " Top view (XY): P.CNC ";
  const std::vector<std::string> kFitted = {"⢰⠒⠒⠒⠒⠒⠒⠒⠒⢲", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸",
                                            "⢸⣀⣀⣀⣀⣀⣀⣀⣀⣸"};
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    std::string title;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {"+ zooms in about the centre: the edges leave the window", {{'+', 0}}, kTop,
       {"⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀"}},
      {"- after + gives the picture back", {{'+', 0}, {'-', 0}}, kTop, kFitted},
      {"- zooms out", {{'-', 0}}, kTop,
       {"⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⠀⠀⠀⡤⠤⠤⠤⢤⠀⠀", "⠀⠀⠀⡇⠀⠀⠀⢸⠀⠀", "⠀⠀⠀⣇⣀⣀⣀⣸⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀"}},
      {"right shows more of the right: a quarter across", {{keys::kRight, 0}}, kTop,
       {"⠒⠒⠒⠒⠒⠒⠒⡆⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⡇⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⡇⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⡇⠀⠀", "⣀⣀⣀⣀⣀⣀⣀⡇⠀⠀"}},
      {"up shows more of the top: a quarter down", {{keys::kUp, 0}}, kTop,
       {"⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⢠⠤⠤⠤⠤⠤⠤⠤⠤⢤", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸"}},
      {"F shows the side view: the plunge and the cut along X", {{'f', 0}}, " Side view (XZ): P.CNC ",
       {"⢰⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⢸⣀⣀⣀⣀⣀⣀⣀⣀⣀"}},
      {"F again the top view, fitted anew", {{'+', 0}, {'F', 0}, {'F', 0}}, kTop, kFitted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewRig rig;
    rig.Preview({"G20 G90", "G00 X0 Y0 Z1", "G01 Z0 F10", "G01 X1", "G01 Y1", "G01 X0", "G01 Y0", "M30"});
    for (const KeyEvent& key : c.keys) rig.Press(key.key, key.modifiers);
    EXPECT_EQ(rig.preview.Title(), c.title);
    EXPECT_EQ(rig.Picture(), c.picture);
  }
}

// The opening pass's moves, kept, draw every later picture exactly as a pass of its own does;
// a program with more moves than the budget holds takes a pass for each picture.
TEST(ToolpathPreview, KeptMovesDrawWhatAPassDraws) {
  const std::vector<KeyCode> keys = {'+', '+', keys::kLeft, keys::kUp, '-', 'F', keys::kRight, 'f', '-'};
  const std::vector<std::string> program = {"G20 G90 G17", "G00 X0.2 Y0.1", "G01 Z-0.1 F10", "G02 X0.2 Y0.1 I0.3 J0",
                                            "G01 X1 Y0.8 Z-0.3", "G03 X0.4 Y0.8 I-0.3 J0", "G00 Z0", "M30"};
  PreviewRig kept, passes(true, 0), tight(true, 3 * sizeof(ToolpathMove));
  for (PreviewRig* rig : {&kept, &passes, &tight}) rig->Preview(program);
  int inked = 0;  // the comparisons below would hold for two empty pictures too
  for (int row = 1; row <= kept.preview.Canvas()->Rows(); ++row)
    for (int column = 1; column <= kept.preview.Canvas()->Columns(); ++column)
      inked += kept.preview.Canvas()->Pattern(column, row) != 0 ? 1 : 0;
  ASSERT_GT(inked, 5);
  for (const KeyCode key : keys) {
    for (PreviewRig* rig : {&kept, &passes, &tight}) rig->Press(key);
    EXPECT_EQ(kept.Picture(), passes.Picture()) << "after key " << key;
    EXPECT_EQ(tight.Picture(), passes.Picture()) << "after key " << key;
    EXPECT_EQ(kept.preview.Outcome().reached_end, passes.preview.Outcome().reached_end);
  }
  const long pictures = static_cast<long>(keys.size());
  EXPECT_EQ(kept.preview.Passes(), 1);
  EXPECT_EQ(passes.preview.Passes(), 2 + pictures);
  EXPECT_EQ(tight.preview.Passes(), 2 + pictures);  // seven moves do not fit in three
}

TEST(ToolpathPreview, ZoomStopsAtItsFinestAndCoarsestDot) {
  PreviewRig rig;
  rig.Preview(kSquare);
  const double fitted = rig.preview.Frame().dot;  // an inch over 18 dots
  for (int i = 0; i < 40; ++i) rig.Press('+');
  EXPECT_DOUBLE_EQ(rig.preview.Frame().dot, fitted / (1 << 15));
  for (int i = 0; i < 80; ++i) rig.Press('-');
  EXPECT_DOUBLE_EQ(rig.preview.Frame().dot, fitted * (1 << 24));
}

TEST(ToolpathPreview, PreviewAgainDrawsTheProgramAsItIsNow) {
  PreviewRig rig;
  rig.Preview(kSquare);
  rig.Preview(kCircle);
  EXPECT_EQ(rig.Picture(), (std::vector<std::string>{"⠀⠀⣀⠴⠒⠒⠲⢄⡀⠀", "⢀⡜⠁⠀⠀⠀⠀⠀⠙⣄", "⢸⠀⠀⠀⠀⠀⠀⠀⠀⢸",
                                                     "⠘⢆⠀⠀⠀⠀⠀⠀⢀⠞", "⠀⠈⠓⢤⣀⣀⣠⠔⠋⠀"}));
}

TEST(ToolpathPreview, EscClosesItAndPutsTheDesktopBack) {
  PreviewRig rig;
  rig.Load(kSquare);
  const TextScreen before = rig.screen;
  (*rig.hooks.command).Command(cmd::kToolpathPreview);
  ASSERT_TRUE(rig.preview.IsOpen());
  rig.Press(keys::kF6);  // not the preview's: left to the desktop
  EXPECT_TRUE(rig.preview.IsOpen());
  rig.Press(keys::kEsc);
  EXPECT_FALSE(rig.preview.IsOpen());
  EXPECT_EQ(rig.windows.Front(), nullptr);
  int changed = 0;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      changed += rig.screen.At(column, row) == before.At(column, row) ? 0 : 1;
  EXPECT_EQ(changed, 0);
}

// The square, then a rapid to its far corner, where the run leaves the machine.
const std::vector<std::string> kSquareAndAway = {"G20 G90",    "G00 X0 Y0", "G01 X1 F10", "G01 Y1",
                                                 "G01 X0",     "G01 Y0",    "G00 X1 Y1",  "M30"};
// The cells of the square's near and far corner on the screen.
constexpr int kNearColumn = kSmall.left + 1, kNearRow = kSmall.top + 5;
constexpr int kFarColumn = kSmall.right - 1, kFarRow = kSmall.top + 1;

TEST(ToolpathPreview, MarksTheMachinePositionAsTheRunGoes) {
  PreviewRig rig;
  rig.Preview(kSquareAndAway);
  const std::uint8_t mark = rig.preview.MarkColour(), feed = rig.preview.FeedColour();
  ASSERT_NE(mark, feed);
  // Opened with the machine at the origin: the near corner is marked.
  EXPECT_EQ(rig.screen.At(kNearColumn, kNearRow).attribute, mark);
  EXPECT_EQ(rig.screen.At(kFarColumn, kFarRow).attribute, feed);
  // A run moves it: the last block leaves the machine at the far corner.
  rig.programs.Command(cmd::kSingleCycle, ProgramVariant::EditWindow);
  EXPECT_DOUBLE_EQ(rig.machine.state.MachinePosition[0], 1.0);
  EXPECT_EQ(rig.screen.At(kNearColumn, kNearRow).attribute, feed);
  EXPECT_EQ(rig.screen.At(kFarColumn, kFarRow).attribute, mark);
  EXPECT_TRUE(rig.screen.At(kFarColumn, kFarRow).braille);
  // A position outside the picture marks no cell.
  rig.preview.BlockDone(AxisReals{5, 5});
  int marked = 0;
  for (int row = kSmall.top + 1; row <= kSmall.bottom - 2; ++row)
    for (int column = kSmall.left + 1; column < kSmall.right; ++column)
      marked += rig.screen.At(column, row).attribute == mark ? 1 : 0;
  EXPECT_EQ(marked, 0);
}

TEST(ToolpathPreview, RapidsAndFeedsInTheirOwnColours) {
  PreviewRig rig;
  rig.Preview({"G20 G90 G17", "G00 X1 Y0", "G01 Y1 F10", "M30"});
  // The rapid runs along the bottom, the feed up the right edge.
  EXPECT_EQ(rig.screen.At(kSmall.left + 4, kNearRow).attribute, rig.preview.RapidColour());
  EXPECT_EQ(rig.screen.At(kFarColumn, kSmall.top + 3).attribute, rig.preview.FeedColour());
  EXPECT_NE(rig.preview.RapidColour(), rig.preview.FeedColour());
}

// The preview runs the program dry: nobody is asked anything, and the machine, the edit
// window's program counter and the run state are as they were before.
TEST(ToolpathPreview, ThePassAsksNobodyAndLeavesTheMachineAsItWas) {
  PreviewRig rig;
  rig.Load({"G20 G90", "#1=7", "#2=3", "ASK #2", "M00", "M06 T2", "G00 X1 Y1", "G92 X0 Y0", "G21", "G00 X5", "M01",
            "M30"});
  ASSERT_EQ(rig.programs.Edit().SetProgramCounter(4), ResultCode::Ok);
  const MachineState state = rig.machine.state;
  const ModalState modal = rig.machine.modal;
  const long cycles = rig.machine.run.CycleCounter;
  rig.op.ClearRecords();
  (*rig.hooks.command).Command(cmd::kToolpathPreview);
  ASSERT_TRUE(rig.preview.IsOpen());
  EXPECT_TRUE(rig.op.Records().empty());
  EXPECT_EQ(rig.machine.vars.GetVariable(1), "");
  EXPECT_EQ(rig.machine.vars.GetVariable(2), "");
  EXPECT_EQ(rig.programs.Edit().ProgramCounter(), 4);
  EXPECT_EQ(rig.machine.state.MachinePosition, state.MachinePosition);
  EXPECT_EQ(rig.machine.state.CommandedPosition, state.CommandedPosition);
  EXPECT_EQ(rig.machine.state.ProgramPosition, state.ProgramPosition);
  EXPECT_EQ(rig.machine.modal.WorkInImperialSystem, modal.WorkInImperialSystem);
  EXPECT_EQ(rig.machine.modal.tool_in_use, modal.tool_in_use);
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  EXPECT_EQ(rig.machine.run.CycleCounter, cycles);
  EXPECT_EQ(&rig.machine.Motion(), &rig.machine.PortMotion());
  EXPECT_EQ(&rig.oper.Current(), &rig.op);
  // The pass went to the program end, past the questions.
  EXPECT_TRUE(rig.preview.Outcome().reached_end) << rig.preview.Outcome().stopped_line << " "
                                                 << rig.preview.Outcome().stopped_text;
  EXPECT_EQ(rig.preview.Canvas()->Extents(0).max_h, 5.0 / 25.4 + 1);
}

TEST(ToolpathPreview, TheBottomRowSaysWhereThePassStopped) {
  EXPECT_EQ(PreviewStatusText(PreviewOutcome{true, 0, ""}), "+ - zoom  arrows pan  F view  Esc close");
  EXPECT_EQ(PreviewStatusText(PreviewOutcome{false, 3, "Zero or negative|feed rate for arc."}),
            "Stopped at line 3: Zero or negative feed rate for arc.");
  PreviewRig rig;
  rig.Preview({"G20 G90", "G00 X1", "G02 X1 Y0 I-0.5 J0", "G00 X5", "M30"});
  EXPECT_EQ(rig.screen.TextAt(kSmall.left + 1, kSmall.bottom - 1, 10), "Stopped at");
  EXPECT_EQ(rig.preview.Canvas()->Extents(0).max_h, 1.0);  // nothing after the stop was drawn
}

// A pass looks at the keys every so many blocks: a long program is stopped by Esc part way, and
// other keys waiting with it are dropped. At the opening pass the window stays closed.
TEST(ToolpathPreview, EscStopsAPassPartWay) {
  std::vector<std::string> long_program = {"G20 G90 G01 F10"};
  for (int k = 1; k <= 5000; ++k) long_program.push_back("G01 X" + std::to_string(k % 2) + " Y" + std::to_string(k * 0.0002));
  long_program.push_back("M30");
  const int program_end = static_cast<int>(long_program.size());
  for (const bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "the opening pass" : "a zoom's pass");
    PreviewRig rig(true, 0);  // no moves kept: the zoom runs a pass
    const MachineState state = rig.machine.state;
    if (opening) {
      rig.op.Keys().Push('x');
      rig.op.Keys().Push(keys::kEsc);
      rig.Preview(long_program);
      EXPECT_FALSE(rig.preview.IsOpen());
    } else {
      rig.Preview(long_program);
      ASSERT_TRUE(rig.preview.IsOpen());
      ASSERT_TRUE(rig.preview.Outcome().reached_end);
      rig.op.Keys().Push('x');
      rig.op.Keys().Push(keys::kEsc);
      rig.Press('+');
      ASSERT_TRUE(rig.preview.IsOpen());
      const PreviewOutcome& outcome = rig.preview.Outcome();
      EXPECT_TRUE(outcome.escaped);
      EXPECT_FALSE(outcome.reached_end);
      EXPECT_GT(outcome.stopped_line, 1);
      EXPECT_LT(outcome.stopped_line, program_end / 2);
      EXPECT_EQ(outcome.stopped_text, "User abort");
      EXPECT_EQ(rig.screen.TextAt(kSmall.left + 1, kSmall.bottom - 1, 10), "Stopped at");
    }
    EXPECT_FALSE(rig.op.Keys().KeyWaiting());
    EXPECT_EQ(rig.machine.state.MachinePosition, state.MachinePosition);
    EXPECT_EQ(&rig.oper.Current(), &rig.op);
    EXPECT_EQ(&rig.machine.Motion(), &rig.machine.PortMotion());
  }
}

TEST(ToolpathPreview, AFileRunFromDiskIsReadFromItsStartThroughAReaderOfItsOwn) {
  PreviewRig rig;
  rig.Preview(kSquare);
  const std::vector<std::string> from_edit_window = rig.Picture();
  rig.Press(keys::kEsc);
  rig.programs.CloseAll();
  ASSERT_EQ(rig.programs.Disk().Open(rig.Write(kSquare)), ResultCode::Ok);
  rig.programs.Command(cmd::kSingleStep, ProgramVariant::DiskFile);  // the run's place: line 2
  (*rig.hooks.command).Command(cmd::kToolpathPreview);
  EXPECT_EQ(rig.Picture(), from_edit_window);
  // The run goes on from its own place: the next step runs line 2, to the origin.
  rig.programs.Command(cmd::kSingleStep, ProgramVariant::DiskFile);
  rig.programs.Command(cmd::kSingleStep, ProgramVariant::DiskFile);
  EXPECT_DOUBLE_EQ(rig.machine.state.MachinePosition[0], 1.0);
}

TEST(ToolpathPreview, WithoutAProgramOrAConfigurationItSaysSo) {
  {
    PreviewRig rig;
    rig.op.ClearRecords();
    (*rig.hooks.command).Command(cmd::kToolpathPreview);
    EXPECT_FALSE(rig.preview.IsOpen());
    ASSERT_EQ(rig.op.Records().size(), 1u);
    EXPECT_NE(rig.op.Records()[0].text.find("No file is open"), std::string::npos);
  }
  {
    PreviewRig rig;
    rig.Load(kSquare);
    rig.machine.config.General.NumberOfAxes = 0;
    rig.op.ClearRecords();
    (*rig.hooks.command).Command(cmd::kToolpathPreview);
    EXPECT_FALSE(rig.preview.IsOpen());
    ASSERT_EQ(rig.op.Records().size(), 1u);
    EXPECT_NE(rig.op.Records()[0].text.find("No configuration is loaded."), std::string::npos);
  }
}

TEST(ToolpathPreviewModule, AppendsPreviewToTheRunMenuAndPassesOtherCommandsOn) {
  PreviewRig rig;
  MainMenus menus(rig.loop, rig.palette, rig.machine.config);
  (*rig.hooks.menus_built).MenusBuilt(menus);
  std::vector<std::string> last;
  for (const Menu& menu : menus.Bar().Menus()) {
    if (menu.command != cmd::kRunMenu) continue;
    for (std::size_t i = menu.items.size() - 2; i < menu.items.size(); ++i)
      last.push_back(std::to_string(menu.items[i].command) + " " + menu.items[i].label);
  }
  EXPECT_EQ(last, (std::vector<std::string>{"0 -", "9101 Pre~v~iew"}));
  rig.op.ClearRecords();
  (*rig.hooks.command).Command(9102);  // nobody's: passed on and ignored at the end
  EXPECT_TRUE(rig.op.Records().empty());
  EXPECT_FALSE(rig.preview.IsOpen());
}

// Every block of a run tells the position watch where the machine is, from the edit window and
// from disk.
TEST(RunPositionWatch, EveryBlockOfARunTellsWhereTheMachineIs) {
  const auto xs = [](const std::vector<AxisReals>& positions) {
    std::vector<double> x;
    for (const AxisReals& p : positions) x.push_back(p[0]);
    return x;
  };
  {
    EditorRunRig rig;
    rig.Open({"G20 G90", "G00 X1", "G00 X2", "M30"});
    rig.commands.SingleCycle();
    EXPECT_EQ(xs(rig.positions.positions), (std::vector<double>{0, 1, 2, 2}));
  }
  {
    DiskWindowRig rig;
    rig.OpenProgram({"G20 G90", "G00 X1", "G00 X2", "M02"});
    rig.positions.positions.clear();
    rig.Keys({AltKey('O')});  // the cycle complete panel
    rig.program.SingleCycle();
    // Refreshed as the run starts, after every block, and once the panel has gone.
    EXPECT_EQ(xs(rig.positions.positions), (std::vector<double>{0, 0, 1, 2, 2, 2}));
  }
}

}  // namespace
}  // namespace moltrane::testing
