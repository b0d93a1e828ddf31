// The scale calculator: the step size from steps, lead, micro steps and gear ratio in both unit
// systems, its refusal of entries that are not all above zero, the entries kept from one call
// to the next, and the step size it hands to the axis dialog.
#include "ui/scale_calculator.h"

#include <gtest/gtest.h>

#include "config_axis_rig.h"

namespace moltrane {
namespace {

using testing::ConfigAxisRig;
using testing::Repeat;
using testing::Retype;
using testing::Script;

// With a ratio a:b the step on an inch machine is b / (steps * TPI * micro steps * a): 1 / (200 *
// 20) = 0.00025, and for 1:3 it is 3 / (200 * 10) = 0.0015. On a millimetre machine the pitch
// takes the place of 1 / TPI: 5 / 200 = 0.025.
TEST(ScaleOf, StepSizeFromTheDriveTrain) {
  struct Case {
    const char* name;
    ScaleInputs inputs;
    bool imperial;
    std::string text;
  };
  const Case cases[] = {
      {"200 steps, 20 TPI, 1 micro step, 1:1", {}, true, "0.00025"},
      {"the pitch counts only on a millimetre machine", {200, 20, 5, 1, "1:1"}, true, "0.00025"},
      {"5 mm pitch", {200, 20, 5, 1, "1:1"}, false, "0.025"},
      {"10 micro steps", {200, 20, 1, 10, "1:1"}, true, "0.000025"},
      {"two motor turns to one of the screw", {200, 10, 1, 1, "2:1"}, true, "0.00025"},
      {"blanks around the ratio's numbers", {200, 10, 1, 1, " 1 : 3 "}, true, "0.0015"},
      {"an even number of negative entries makes a positive product", {-200, 20, 1, -1, "1:1"}, true, "0.00025"},
      {"no micro steps", {200, 20, 1, 0, "1:1"}, true, "Zero or -ve Data!"},
      {"a negative lead", {200, -20, 1, 1, "1:1"}, true, "Zero or -ve Data!"},
      {"a zero pitch on a millimetre machine", {200, 20, 0, 1, "1:1"}, false, "Zero or -ve Data!"},
      {"a zero in the ratio", {200, 20, 1, 1, "0:1"}, true, "Zero or -ve Data!"},
      {"a ratio without its colon", {200, 20, 1, 1, "2"}, true, "Zero or -ve Data!"},
      {"a ratio that is no number", {200, 20, 1, 1, "a:1"}, true, "Zero or -ve Data!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScaleText(c.inputs, c.imperial), c.text);
    // ScaleOf must be empty exactly where ScaleText shows its error text, so the two cannot drift
    // apart.
    EXPECT_EQ(ScaleOf(c.inputs, c.imperial).has_value(), c.text != "Zero or -ve Data!");
  }
  EXPECT_EQ(*ScaleOf({}, true), 0.00025);
}

// Inside the axis dialog the calculator opens on Alt+C; its fields are steps, lead, micro steps
// and ratio in that order.
enum CalcFocus { kSteps = 0, kLead, kMicro, kRatio };
// Counted from the steps field, which has the focus when the calculator opens; not usable for the
// fields of the axis dialog.
std::vector<KeyCode> To(CalcFocus field) { return Repeat(keys::kTab, field); }

TEST(ScaleCalculator, OkPutsTheResultIntoTheAxisStepSize) {
  ConfigAxisRig rig;
  rig.ui.Alt('C');
  rig.ui.Look();
  // The calculator lies over the axis dialog, so the first Alt+O goes to it and the second to the
  // dialog. The calculator hands its result to the step size field, and the configuration gets it
  // when the axis dialog stores.
  rig.ui.Alt('O');  // the calculator's OK
  rig.ui.Alt('O');  // the axis dialog's OK
  rig.commands.ConfigureAxis(1, rig.effects);
  EXPECT_TRUE(rig.LastLookShows(" Scale Calculator "));
  EXPECT_TRUE(rig.LastLookShows("Lead (TPI):"));
  EXPECT_TRUE(rig.LastLookShows("Scale:        0.00025 "));
  EXPECT_EQ(rig.machine.config.Axis(1).StepIncrement, 0.00025);
  EXPECT_TRUE(rig.Questions().empty());
}

TEST(ScaleCalculator, AMillimetreMachineAsksForThePitch) {
  ConfigAxisRig rig;
  rig.machine.config.General.ConfiguredAsImperial = false;
  rig.ui.Alt('C');
  // The pitch stands where an inch machine has the lead, so one Tab reaches it.
  rig.ui.Keys(Script(To(kLead), Retype("5")));
  rig.ui.Look();
  rig.ui.Alt('O');
  rig.ui.Alt('O');
  rig.commands.ConfigureAxis(1, rig.effects);
  EXPECT_TRUE(rig.LastLookShows("Pitch: (mm)"));
  EXPECT_FALSE(rig.LastLookShows("Lead (TPI):"));
  EXPECT_TRUE(rig.LastLookShows("Scale:        0.025 "));
  EXPECT_EQ(rig.machine.config.Axis(1).StepIncrement, 0.025);
}

TEST(ScaleCalculator, AZeroEntryIsRefusedAndTheCalculatorStaysOpen) {
  ConfigAxisRig rig;
  rig.ui.Alt('C');
  rig.ui.Keys(Script(To(kMicro), Retype("0")));
  rig.ui.Look();
  rig.ui.Alt('O');
  rig.ui.Look();
  // Alt+C opened the calculator from the axis dialog, but inside it the same key is Cancel. The
  // Alt+O after it then stores the axis with its old step of 0.0001.
  rig.ui.Alt('C');  // the calculator's Cancel
  rig.ui.Alt('O');
  rig.commands.ConfigureAxis(1, rig.effects);
  ASSERT_EQ(rig.ui.looks.size(), 2u);
  EXPECT_NE(rig.Shown(rig.ui.looks[0]).find("Scale:        Zero or -ve Data!"), std::string::npos);
  EXPECT_NE(rig.Shown(rig.ui.looks[1]).find(" Scale Calculator "), std::string::npos) << "still open after OK";
  const auto questions = rig.Questions();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, " Error ");
  EXPECT_EQ(questions[0].text, "Zero entry present.  All| values must be greater than zero.");
  EXPECT_EQ(rig.machine.config.Axis(1).StepIncrement, 0.0001) << "Cancel keeps the step size";
}

TEST(ScaleCalculator, TheEntriesAreKeptForTheNextCall) {
  ConfigAxisRig rig;
  rig.ui.Alt('C');
  // The steps field has the focus at first, so 400 needs no Tab; three Tabs then lead to the
  // ratio. Lead 20 and one micro step are left alone, which gives 1 / (400 * 20 * 2) = 0.0000625.
  rig.ui.Keys(Script(Retype("400"), To(CalcFocus(kRatio - kSteps)), Retype("2:1")));
  rig.ui.Alt('O');
  rig.ui.Alt('N');  // on to axis 2
  rig.ui.Alt('C');
  // Taken before anything is typed for axis 2, so 400 and 2:1 can only come from the call for axis
  // 1.
  rig.ui.Look();
  rig.ui.Alt('O');
  rig.ui.Alt('O');
  rig.commands.ConfigureAxis(1, rig.effects);
  EXPECT_TRUE(rig.LastLookShows("Steps / Rev:  400 "));
  EXPECT_TRUE(rig.LastLookShows("Gear Ratio:   2:1 "));
  EXPECT_TRUE(rig.LastLookShows("Scale:        0.0000625 "));
  EXPECT_EQ(rig.machine.config.Axis(1).StepIncrement, 0.0000625);
  EXPECT_EQ(rig.machine.config.Axis(2).StepIncrement, 0.0000625);
}

}  // namespace
}  // namespace moltrane
