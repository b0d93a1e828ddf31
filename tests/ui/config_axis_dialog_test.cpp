// The axis dialog on the inch mill: moving between axes, the summary lines, the warning on an
// axis without a step size, the checks that keep an axis that cannot move from being stored,
// and what storing does to the values typed.
#include "ui/config_axis_dialog.h"

#include <gtest/gtest.h>

#include "config_axis_rig.h"
#include "ui/axis_summary.h"

namespace moltrane {
namespace {

using testing::ConfigAxisRig;
using testing::Repeat;
using testing::Retype;
using testing::Script;

// The fields in focus order, counted from the axis letter that has the focus at first.
enum Focus {
  // The order must match the dialog's Tab order, because the values are used as numbers of Tab
  // presses: a field inserted in the dialog shifts the ones after it here.
  kDesignator = 0, kMotion, kDrive, kScale, kCalc, kAccel, kStartVel, kMaxVel, kBacklash, kSlowJog, kFastJog,
  kJogKeys, kPort, kPulseWidth, kStepPin, kStepLevel, kDirPin, kDirLevel, kLastPhase, kPhase1
};
// Correct only while the axis letter has the focus: To(kAccel) is five Tabs. From another field
// pass the difference, as Focus(kStepPin - kDrive) does with 14 - 2 = 12.
std::vector<KeyCode> To(Focus field) { return Repeat(keys::kTab, field); }

std::string TitleOf(const TextScreen& look) { return look.RowText(1); }

TEST(ConfigAxisDialog, PrevAndNextWalkTheAxesAndStopAtTheEnds) {
  struct Case {
    const char* name;
    int start;
    std::vector<char> presses;  // Alt+letter, a look after each
    std::vector<int> shown;     // the axis in the title after each press
  };
  const Case cases[] = {
      {"Prev on the first axis does nothing", 1, {'P', 'N', 'P'}, {1, 2, 1}},
      {"Next on the last axis does nothing", 2, {'N', 'N', 'P'}, {3, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigAxisRig rig;
    rig.ui.Look();
    for (char letter : c.presses) {
      rig.ui.Alt(letter);
      rig.ui.Look();
    }
    rig.ui.Keys({keys::kEsc});
    // Keys and looks are scripted before ConfigureAxis is called, which then runs through them
    // until Esc closes the dialog, so the looks can be checked only afterwards.
    rig.commands.ConfigureAxis(c.start, rig.effects);
    ASSERT_EQ(rig.ui.looks.size(), c.presses.size() + 1);
    EXPECT_NE(TitleOf(rig.ui.looks[0]).find(" Configure Axis " + std::to_string(c.start)), std::string::npos);
    for (std::size_t i = 0; i < c.shown.size(); ++i)
      EXPECT_NE(TitleOf(rig.ui.looks[i + 1]).find(" Configure Axis " + std::to_string(c.shown[i])),
                std::string::npos)
          << "after press " << i;
    EXPECT_TRUE(rig.Questions().empty());
  }
}

TEST(ConfigAxisDialog, TheEndButtonsAreDrawnDisabled) {
  ConfigAxisRig rig;
  rig.ui.Look();
  rig.ui.Alt('N');
  rig.ui.Alt('N');
  rig.ui.Look();
  rig.ui.Keys({keys::kEsc});
  rig.commands.ConfigureAxis(1, rig.effects);
  // The buttons row 21 inside the form, which stands at column 1, row 1: Prev at 9, Next at 23.
  const Palette& palette = rig.ui.palette;
  // Column 9 and row 21 in the form become 10 and 22 on the screen; 11 is the cell after the
  // button's first one.
  EXPECT_EQ(rig.ui.looks[0].At(11, 22).attribute, palette[Role::ButtonDisabled]) << "Prev on axis 1";
  EXPECT_NE(rig.ui.looks[0].At(25, 22).attribute, palette[Role::ButtonDisabled]) << "Next on axis 1";
  EXPECT_NE(rig.ui.looks[1].At(11, 22).attribute, palette[Role::ButtonDisabled]) << "Prev on axis 3";
  EXPECT_EQ(rig.ui.looks[1].At(25, 22).attribute, palette[Role::ButtonDisabled]) << "Next on axis 3";
}

// The expected lines follow from speeds in steps per second and the step size. For the X axis:
// 0.0001 * 800 * 60 = 4.8 and 0.0001 * 15000 * 60 = 90 in/m; the ramp takes (15000 - 800) / 20000
// = 0.71 sec; at the mean speed of 7900 steps per second that is 5609 steps, or 0.5609 in.
TEST(AxisSummaryLines, SpeedsInUnitsPerMinuteTheRampsTimeAndDistance) {
  struct Case {
    const char* name;
    AxisSpeeds speeds;
    std::string units;
    std::array<std::string, 4> lines;
  };
  // With acceleration 0 the ramp time would be a division by zero, so Accel! stands in place of
  // both time and distance. \xF8 is the degree sign in code page 437; a hex escape swallows hex
  // digits that follow it, so keep a character such as / or . after it.
  const Case cases[] = {
      {"the mill's X axis", {0.0001, 20000, 800, 15000}, "in",
       {"Start speed is 4.8 in/m.", "Max speed of   90.0 in/m", "is reached in  0.71 sec",
        "while moving   0.5609 in."}},
      {"from standstill", {0.01, 1000, 0, 2000}, "mm",
       {"Start speed is 0.0 mm/m.", "Max speed of   1200.0 mm/m", "is reached in  2.0 sec",
        "while moving   20.0 mm."}},
      {"no acceleration", {0.001, 0, 100, 500}, "in",
       {"Start speed is 6.0 in/m.", "Max speed of   30.0 in/m", "is reached in  Accel!", "while moving   Accel!"}},
      {"an angular axis in degrees", {0.1, 100, 10, 20}, "\xF8",
       {"Start speed is 60.0 \xF8/m.", "Max speed of   120.0 \xF8/m", "is reached in  0.1 sec",
        "while moving   0.15 \xF8."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AxisSummaryLines(c.speeds, c.units), c.lines);
  }
}

TEST(ConfigAxisDialog, TheSummaryFollowsTheFieldsAsTheyAreTyped) {
  ConfigAxisRig rig;
  rig.ui.Look();
  rig.ui.Keys(Script(To(kAccel), Retype("0")));
  rig.ui.Look();
  // The focus is still on the acceleration; two Tabs pass the start speed and reach the top speed.
  // The third look then shows 0.0001 * 10000 * 60 = 60 in/m, reached in (10000 - 800) / 20000 =
  // 0.46 sec.
  rig.ui.Keys(Script(Retype("20000"), keys::kTab, keys::kTab, Retype("10000")));
  rig.ui.Look();
  rig.ui.Keys({keys::kEsc});
  rig.commands.ConfigureAxis(1, rig.effects);
  ASSERT_EQ(rig.ui.looks.size(), 3u);
  const TextScreen& first = rig.ui.looks[0];
  // The summary starts on row 13 inside the form, at column 2.
  EXPECT_EQ(first.TextAt(3, 14, 24), "Start speed is 4.8 in/m.");
  EXPECT_EQ(first.TextAt(3, 15, 24), "Max speed of   90.0 in/m");
  EXPECT_EQ(first.TextAt(3, 16, 23), "is reached in  0.71 sec");
  EXPECT_EQ(first.TextAt(3, 17, 25), "while moving   0.5609 in.");
  // The blank at the end matters: Accel! is shorter than 0.71 sec, and the 22nd cell held the e of
  // sec before, so a line not cleared on redrawing fails here.
  EXPECT_EQ(rig.ui.looks[1].TextAt(3, 16, 22), "is reached in  Accel! ");
  EXPECT_EQ(rig.ui.looks[2].TextAt(3, 15, 24), "Max speed of   60.0 in/m");
  EXPECT_EQ(rig.ui.looks[2].TextAt(3, 16, 23), "is reached in  0.46 sec");
  EXPECT_EQ(rig.machine.config.Axis(1).Acceleration, 20000) << "Esc stored nothing";
}

TEST(ConfigAxisDialog, AnAxisWithoutAStepSizeIsWarnedAboutOnEntry) {
  struct Case {
    const char* name;
    double step;
    bool warned;
  };
  // The limit itself still counts as no step, so the two small values pin the comparison from both
  // sides.
  const Case cases[] = {
      {"no step", 0, true},
      {"a millionth counts as none", 0.000001, true},
      {"just above a millionth", 0.0000011, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigAxisRig rig;
    rig.machine.config.Axis(2).StepIncrement = c.step;
    rig.ui.Alt('N');  // axis 1 has its step, axis 2 is entered by Next
    rig.ui.Keys({keys::kEsc});
    rig.commands.ConfigureAxis(1, rig.effects);
    const auto questions = rig.Questions();
    ASSERT_EQ(questions.size(), c.warned ? 1u : 0u);
    if (!c.warned) continue;
    EXPECT_EQ(questions[0].title, " Warning ");
    EXPECT_EQ(questions[0].text,
              "The current step size is zero. |This may be due to your settings |for precision.  Check your "
              "settings|or change the step size.");
  }
}

TEST(ConfigAxisDialog, LeavingAnAxisThatCannotMoveStaysOnItAndStoresNothing) {
  struct Case {
    const char* name;
    std::vector<KeyCode> edit;
    char leave_by;  // Alt+letter
    const char* title;
    std::string text;
    double acceleration = 0;  // set before the dialog opens when not 0
  };
  // A letter typed over the present one replaces it, so the letter rows need no Backspace.
  // -0.0000005 is refused because its magnitude is below a millionth, not because of its sign: the
  // storing test further down accepts -0.0002.
  const Case cases[] = {
      {"acceleration 0", Script(To(kAccel), Retype("0")), 'O', " Warning ", "Zero acceleration is not allowed."},
      {"acceleration 0, by Next", Script(To(kAccel), Retype("0")), 'N', " Warning ",
       "Zero acceleration is not allowed."},
      {"step size 0", Script(To(kScale), Retype("0")), 'O', " Warning ", "A step size of zero is not allowed."},
      {"step size of half a millionth", Script(To(kScale), Retype("-0.0000005")), 'N', " Warning ",
       "A step size of zero is not allowed."},
      {"step pin 10", Script(To(kStepPin), Retype("10")), 'O', " Problem ", "Step pin must be|1-9, 14, 16, or 17."},
      {"direction pin 15", Script(To(kDirPin), Retype("15")), 'O', " Problem ",
       "Direction pin must be|1-9, 14, 16, or 17."},
      {"direction pin 0", Script(To(kDirPin), Retype("0")), 'P', " Problem ",
       "Direction pin must be|1-9, 14, 16, or 17."},
      {"the letter G", Script("G"), 'O', " Warning ", "Axis letter G is reserved."},
      {"the letter m, upper-cased", Script("m"), 'O', " Warning ", "Axis letter M is reserved."},
      {"the letter N", Script("N"), 'O', " Warning ", "Axis letter N is reserved."},
      {"the letter F", Script("F"), 'O', " Warning ", "Axis letter F is reserved."},
      {"the letter S", Script("S"), 'O', " Warning ", "Axis letter S is reserved."},
      {"the letter T", Script("T"), 'O', " Warning ", "Axis letter T is reserved."},
      {"no letter", Script(keys::kBackspace), 'O', " Warning ", "Axis letter is blank."},
      {"a blank letter", Script(" "), 'O', " Warning ", "Axis letter is blank."},
      {"top speed 0", Script(To(kMaxVel), Retype("0")), 'O', " Warning ", "AXIS2 MaxSpeed set to invalid value"},
      // Too small for the field to take, but a file may have brought it in.
      {"an acceleration the file would write as 0", {}, 'O', " Warning ", "AXIS2 Acceleration set to invalid value",
       1e-13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigAxisRig rig;
    if (c.acceleration != 0) rig.machine.config.Axis(2).Acceleration = c.acceleration;
    // A copy, taken after the acceleration is planted, so the 1e-13 row compares with the planted
    // value.
    const AxisConfig before = rig.machine.config.Axis(2);
    rig.ui.Keys(c.edit);
    rig.ui.Alt(c.leave_by);
    rig.ui.Look();
    rig.ui.Keys({keys::kEsc});
    // Axis 2 lies between two others, so Next and Prev would both have an axis to go to if the
    // check let them.
    rig.commands.ConfigureAxis(2, rig.effects);
    const auto questions = rig.Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, c.title);
    EXPECT_EQ(questions[0].text, c.text);
    EXPECT_NE(TitleOf(rig.ui.LastLook()).find(" Configure Axis 2"), std::string::npos) << "still on the axis";
    const AxisConfig& after = rig.machine.config.Axis(2);
    EXPECT_EQ(after.Designator, before.Designator);
    EXPECT_EQ(after.StepIncrement, before.StepIncrement);
    EXPECT_EQ(after.Acceleration, before.Acceleration);
    EXPECT_EQ(after.MaxSpeed, before.MaxSpeed);
    EXPECT_EQ(after.StepPin, before.StepPin);
    EXPECT_EQ(after.DirPin, before.DirPin);
    EXPECT_EQ(rig.effects.axes_changed, 0);
  }
}

TEST(ConfigAxisDialog, WhatTheChecksLetThrough) {
  struct Case {
    const char* name;
    std::vector<KeyCode> edit;
  };
  // Space on the drive field switches to the phase drive, and 12 Tabs lead on to the step pin. Pin
  // 10 is accepted there, although the same entry is refused in the test above, where the drive is
  // left as it was. 0.00001 is ten times the limit for a step size.
  const Case cases[] = {
      {"a start speed of 0", Script(To(kStartVel), Retype("0"))},
      {"a phase drive keeps its unused pins", Script(To(kDrive), keys::kSpace, To(Focus(kStepPin - kDrive)),
                                                     Retype("10"))},
      {"the letter A", Script("A")},
      {"a step of a hundred-thousandth", Script(To(kScale), Retype("0.00001"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigAxisRig rig;
    rig.ui.Keys(c.edit);
    rig.ui.Alt('O');
    rig.commands.ConfigureAxis(1, rig.effects);
    EXPECT_TRUE(rig.Questions().empty());
    EXPECT_EQ(rig.effects.axes_changed, 1);
    EXPECT_EQ(rig.status.refreshes, 1);
  }
}

TEST(ConfigAxisDialog, StoringTakesMagnitudesUpperCasesTheLetterAndDerivesTheMasks) {
  ConfigAxisRig rig;
  // Phase 10 lies outside the four phases typed below. The expected result is 1, the start of the
  // cycle, not a remainder: 10 mod 4 would give 2.
  rig.machine.config.Axis(1).CurrentPhase = 10;
  // A pair of Tabs skips the calculator button after the step size and the pulse width after the
  // port. The result depends on these counts, so a new field in the dialog shifts the entries
  // after it.
  rig.ui.Keys(Script("a", To(kScale), Retype("-0.0002"), keys::kTab, keys::kTab, Retype("-12000"), keys::kTab,
                     Retype("-500"), keys::kTab, Retype("-9000"), keys::kTab, Retype("-0.002"), keys::kTab,
                     Retype("-700"), keys::kTab, Retype("-7000"), keys::kTab, keys::kSpace, keys::kTab,
                     keys::kRight, keys::kTab, keys::kTab, Retype("14"), keys::kTab, keys::kSpace, keys::kTab,
                     Retype("16"), keys::kTab, keys::kSpace, keys::kTab, Retype("4"), keys::kTab, Retype("1x0")));
  rig.ui.Alt('O');
  rig.commands.ConfigureAxis(1, rig.effects);
  EXPECT_TRUE(rig.Questions().empty());
  const AxisConfig& axis = rig.machine.config.Axis(1);
  EXPECT_EQ(axis.Designator, "A");
  EXPECT_EQ(axis.StepIncrement, 0.0002);
  EXPECT_EQ(axis.Acceleration, 12000);
  EXPECT_EQ(axis.StartSpeed, 500);
  EXPECT_EQ(axis.MaxSpeed, 9000);
  EXPECT_EQ(axis.Backlash, 0.002);
  EXPECT_EQ(axis.Slow_Jog, 700);
  EXPECT_EQ(axis.Fast_Jog, 7000);
  EXPECT_TRUE(axis.InvertJogKeys);
  EXPECT_EQ(axis.PortIndex, 2);
  EXPECT_EQ(axis.StepPin, 14);
  // The script types no masks; storing has to derive them from the new pin, or the stored pin and
  // its mask would disagree.
  EXPECT_EQ(axis.StepMask, OutputPinMask(14));
  EXPECT_TRUE(axis.IsActiveLow);
  EXPECT_EQ(axis.DirPin, 16);
  EXPECT_EQ(axis.DirMask, OutputPinMask(16));
  EXPECT_TRUE(axis.LowIsPositive);
  EXPECT_EQ(axis.Phases, 4);
  EXPECT_EQ(axis.CurrentPhase, 1) << "the drive's phase lies inside the shorter cycle";
  // "1x0": pin 2 on, pin 4 off, every other pin left alone.
  EXPECT_EQ(axis.PhaseOnMask[0], 0x001);
  // Bits count from pin 2: pin 2 is 0x001 and pin 4 is 0x004, so the keep mask loses 0x005 and
  // becomes 0xFFA. The x at pin 3 leaves 0x002 kept. Index 0 here is phase 1 for PhasePatternText.
  EXPECT_EQ(axis.PhaseKeepMask[0], 0xFFF & ~0x005);
  EXPECT_EQ(PhasePatternText(axis, 1), "1X0XXXXXXXXX");
  EXPECT_EQ(rig.effects.axes_changed, 1);
}

TEST(ConfigAxisDialog, NextStoresTheAxisLeftAndCancelDropsOnlyTheOneShown) {
  ConfigAxisRig rig;
  rig.ui.Keys(Script("U", keys::kTab));
  rig.ui.Alt('N');
  rig.ui.Keys(Script("V", keys::kTab));
  rig.ui.Keys({keys::kEsc});
  rig.commands.ConfigureAxis(1, rig.effects);
  // Next stored axis 1, and Esc on axis 2 does not undo that; the V typed there is dropped, so one
  // change is counted.
  EXPECT_EQ(rig.machine.config.Axis(1).Designator, "U");
  EXPECT_EQ(rig.machine.config.Axis(2).Designator, "Y");
  EXPECT_EQ(rig.effects.axes_changed, 1) << "the menus name the new letter";
}

TEST(ConfigAxisDialog, AnAxisBeyondTheCountOpensNothing) {
  ConfigAxisRig rig;
  // The rig has three axes, so 4 and 0 are the first numbers outside the range on either side. No
  // keys are scripted, as no dialog may open to read them.
  rig.commands.ConfigureAxis(4, rig.effects);
  rig.commands.ConfigureAxis(0, rig.effects);
  EXPECT_EQ(rig.effects.axes_changed, 0);
}

}  // namespace
}  // namespace moltrane
