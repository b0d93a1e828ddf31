// The desktop's open program among the main loop's events: what Exit's closing of the windows
// does with a changed text, and the preload.
#include "ui/desktop_programs.h"

#include <gtest/gtest.h>

#include "editor_run_rig.h"
#include "tui/window_stack.h"
#include "ui/command_ids.h"
#include "ui/desktop_fill.h"

namespace moltrane::testing {
namespace {

struct DesktopProgramsRig : EditorRunRig {
  WindowStack windows{screen, palette};
  DesktopPrograms programs{{machine, loop, palette, windows, status, printer, facts, positions}};
};

TEST(DesktopPrograms, ClosingTheWindowsAtExitAsksAboutAChangedText) {
  struct Case {
    const char* name;
    KeyCode answer;  // to " was modified, Save?"
    bool closed;
  };
  const Case cases[] = {
      {"Esc keeps the program running", keys::kEsc, false},
      {"Cancel keeps it running", 'C', false},
      {"No discards the change", 'N', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopProgramsRig rig;
    rig.programs.Command(cmd::kNew, ProgramVariant::EditWindow);
    ASSERT_TRUE(rig.programs.EditWindowOpen());
    rig.programs.Handle(Event::Of(KeyEvent{'X', 0}));  // the operator types
    rig.Keys({c.answer});
    EXPECT_EQ(rig.programs.CloseAll(), c.closed);
    EXPECT_EQ(rig.programs.EditWindowOpen(), !c.closed);
    if (c.closed) {
      EXPECT_EQ(rig.screen.At(1, 2).code, kDesktopCharacter);
      EXPECT_EQ(rig.screen.At(50, 20).code, kDesktopCharacter);
    }
  }
}

// A signal or a lost terminal ends the program with nobody to answer the save question: the
// changed text goes beside its file, which stays as it was.
TEST(DesktopPrograms, ClosingWhileShuttingDownKeepsAChangedText) {
  DesktopProgramsRig rig;
  rig.dir.Write("P.CNC", "G0 X1\r\n");
  ASSERT_EQ(rig.programs.Edit().Load(rig.dir.File("P.CNC")), ResultCode::Ok);
  rig.programs.Handle(Event::Of(KeyEvent{'Y', 0}));
  rig.loop.BeginClosing();
  rig.programs.CloseAll();
  EXPECT_EQ(rig.programs.RescuedText(), rig.dir.File("P.CNC.unsaved"));
  EXPECT_EQ(rig.dir.Read("P.CNC.unsaved"), "YG0 X1\r\n");
  EXPECT_EQ(rig.dir.Read("P.CNC"), "G0 X1\r\n");
}

TEST(DesktopPrograms, ThePreloadMakesTheProgramInPieceworkAndClosesIt) {
  DesktopProgramsRig rig;
  rig.dir.Write("P.CNC", "G90 G20\r\nG0 X0.1\r\nM30\r\n");
  rig.op.AnswerButton(0);  // " Piecework production ": OK
  rig.op.AnswerButton(0);  // " Completed "
  rig.op.AnswerButton(1);  // " Continue? ": Cancel
  rig.programs.Preload("P.CNC");
  EXPECT_EQ(rig.QuestionTitles(), (std::vector<std::string>{" Piecework production ", " Completed ", " Continue? "}));
  EXPECT_EQ(rig.machine.run.CycleCounter, 1);
  EXPECT_NEAR(rig.X(), 0.1, 1e-9);
  EXPECT_FALSE(rig.programs.EditWindowOpen());
  EXPECT_EQ(rig.JobLog(), std::vector<std::string>{rig.dir.File("P.CNC") + ":0.00:03/12/2005:14:05:09.33"});
}

TEST(DesktopPrograms, APreloadThatCannotBeFoundIsAWarning) {
  DesktopProgramsRig rig;
  rig.op.AnswerButton(0);
  rig.programs.Preload("X.CNC");
  const auto questions = rig.Questions();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, " Warning ");
  EXPECT_EQ(questions[0].text, "File X.CNC|Could not be found");
  EXPECT_FALSE(rig.programs.EditWindowOpen());
}

}  // namespace
}  // namespace moltrane::testing
