// The change of native units on the inch mill: the question, exact conversion of the measured
// lengths and positions (exact back again), rounding of the values an operator sets, the save
// to the current file and its message, and what a refused or failed change leaves.
#include "ui/native_units.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/configuration_file.h"
#include "config_axis_rig.h"

namespace moltrane {
namespace {

using testing::ConfigAxisRig;

// The answers are button positions, counted from 0 in the order in which the question lists them.
constexpr int kYes = 0, kNo = 1;

// Values whose conversion to millimetres and back is not exact in binary arithmetic.
void Measured(ConfigAxisRig& rig) {
  MachineState& state = rig.machine.state;
  state.MachinePosition = {0.0001, 1.2345 + 0.0001 * 3, -3.0000001};
  // Both positions start equal but are checked separately after the round trip, so converting one
  // of them without the other shows up.
  state.CommandedPosition = state.MachinePosition;
  state.ProgramPosition = {0.1001, 1.2347, -2.5};
  rig.machine.config.Axis(2).Backlash = 0.0001 * 7;
}

// Binary mode keeps the line endings as they are on disk, so two results are equal only if the
// files match byte for byte. A file that cannot be opened gives an empty text.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(NativeUnits, InchToMillimetreAndBackIsExactForWhatWasMeasured) {
  ConfigAxisRig rig;
  Measured(rig);
  // These are copies by value, taken before the first change, since both changes work on the rig's
  // own configuration and state.
  const MachineConfig config = rig.machine.config;
  const MachineState state = rig.machine.state;
  ASSERT_NE(0.0001 * 25.4 / 25.4, 0.0001) << "the arithmetic alone would not give it back";
  // No answer is scripted here. The assertion after it ends the test if the question was not taken
  // as a Yes, because the later comparisons would then mean nothing.
  rig.commands.ChangeNativeUnits(rig.effects);
  ASSERT_FALSE(rig.machine.config.General.ConfiguredAsImperial);
  // The comparison is exact on purpose: a measured length has to be the plain product with 25.4,
  // with no rounding step added.
  EXPECT_EQ(rig.machine.config.Axis(1).StepIncrement, 0.0001 * 25.4);
  EXPECT_EQ(rig.machine.state.MachinePosition[1], state.MachinePosition[1] * 25.4);
  rig.commands.ChangeNativeUnits(rig.effects);
  ASSERT_TRUE(rig.machine.config.General.ConfiguredAsImperial);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    // Axes are numbered from 1, while the position arrays are indexed from 0.
    const auto i = static_cast<std::size_t>(n - 1);
    EXPECT_EQ(rig.machine.config.Axis(n).StepIncrement, config.Axis(n).StepIncrement);
    EXPECT_EQ(rig.machine.config.Axis(n).Backlash, config.Axis(n).Backlash);
    EXPECT_EQ(rig.machine.state.MachinePosition[i], state.MachinePosition[i]);
    EXPECT_EQ(rig.machine.state.CommandedPosition[i], state.CommandedPosition[i]);
    EXPECT_EQ(rig.machine.state.ProgramPosition[i], state.ProgramPosition[i]);
  }
}

TEST(NativeUnits, APositionThatMovedMeanwhileIsConvertedAfresh) {
  ConfigAxisRig rig;
  rig.commands.ChangeNativeUnits(rig.effects);
  // 12.7 stands for a move made while the machine is metric. The way back must give 12.7 / 25.4,
  // half an inch, and not the position held before the first change.
  rig.machine.state.MachinePosition[0] = 12.7;
  rig.commands.ChangeNativeUnits(rig.effects);
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 12.7 / 25.4);
}

TEST(NativeUnits, AValueLoadedInBetweenIsNotTakenForTheOneConverted) {
  ConfigAxisRig rig;
  rig.commands.ChangeNativeUnits(rig.effects);
  // A load brings an inch file whose step happens to be the number the conversion left.
  const double step = rig.machine.config.Axis(1).StepIncrement;
  // Only the flag is turned back; the step keeps its converted number, 0.0001 * 25.4 = 0.00254.
  // The next change must treat that as inches and give 0.064516. Recognising the number alone,
  // without its units, would wrongly bring back 0.0001.
  rig.machine.config.General.ConfiguredAsImperial = true;
  rig.commands.ChangeNativeUnits(rig.effects);
  EXPECT_EQ(rig.machine.config.Axis(1).StepIncrement, step * 25.4);
}

TEST(NativeUnits, OperatorSetValuesAreRoundedToTheNewUnitsDecimals) {
  struct Case {
    const char* name;
    bool start_imperial;
    int imperial_places, metric_places;
    double home, feed, cycle_z;       // before
    double home_after, feed_after, cycle_z_after;
  };
  // To millimetres, -0.30001 becomes -7.620254 and is rounded to -7.62, and -0.12345 becomes
  // -3.13563 and then -3.136. With one inch place, 1.27 mm is 0.05 in and rounds to 0.1, while
  // 0.127 mm is 0.005 in and drops to 0. With no metric places the bare product is kept.
  const Case cases[] = {
      {"to millimetres, 3 metric places", true, 4, 3, -0.30001, 10.00001, -0.12345, -7.62, 254, -3.136},
      {"to inches, 4 imperial places", false, 4, 3, -7.62, 254.01, 1.27, -0.3, 10.0004, 0.05},
      {"half a last place rounds away from zero", false, 1, 3, -1.27, 1.27, 0.127, -0.1, 0.1, 0.0},
      {"no places: no rounding", true, 4, 0, -0.30001, 0.1, 0.1, -0.30001 * 25.4, 0.1 * 25.4, 0.1 * 25.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    config.General.ConfiguredAsImperial = c.start_imperial;
    config.General.ImperialPlaces = static_cast<std::int16_t>(c.imperial_places);
    config.General.Metric_Places = static_cast<std::int16_t>(c.metric_places);
    config.Axis(1).HomePosition = c.home;
    config.General.Default_Feed = c.feed;
    config.General.Home_Feed = c.feed;
    // Axis 2 gets the same home value as the linear axis 1, so the two differ afterwards only
    // because of IsLinear.
    config.Axis(2).IsLinear = false;
    config.Axis(2).HomePosition = c.home;
    MachineState state;
    ModalState modal;
    modal.feed = c.feed;
    modal.cycle.z = modal.cycle.x = modal.cycle.y = modal.cycle.r = modal.cycle.q = c.cycle_z;
    NativeUnitsConversion conversion;
    // The conversion is called directly here, so no question is asked and no file is saved. It
    // turns the units flag over itself.
    conversion.Convert(config, state, modal);
    EXPECT_EQ(config.General.ConfiguredAsImperial, !c.start_imperial);
    EXPECT_DOUBLE_EQ(config.Axis(1).HomePosition, c.home_after);
    EXPECT_DOUBLE_EQ(config.General.Default_Feed, c.feed_after);
    EXPECT_DOUBLE_EQ(config.General.Home_Feed, c.feed_after);
    EXPECT_DOUBLE_EQ(modal.feed, c.feed_after);
    for (double length : {modal.cycle.x, modal.cycle.y, modal.cycle.z, modal.cycle.r, modal.cycle.q})
      EXPECT_DOUBLE_EQ(length, c.cycle_z_after);
    EXPECT_EQ(config.Axis(2).HomePosition, c.home) << "an angular axis stays in degrees";
  }
}

TEST(NativeUnits, MeasuredValuesAreNeverRounded) {
  MachineConfig config;
  // At two places all three products below would round to zero, the largest being 0.00254, so any
  // rounding of a measured value would be plain to see.
  config.General.Metric_Places = 2;
  config.Axis(1).StepIncrement = 0.0001;
  config.Axis(1).Backlash = 0.00003;
  MachineState state;
  state.MachinePosition[0] = 0.00001;
  ModalState modal;
  NativeUnitsConversion conversion;
  conversion.Convert(config, state, modal);
  EXPECT_EQ(config.Axis(1).StepIncrement, 0.0001 * 25.4);
  EXPECT_EQ(config.Axis(1).Backlash, 0.00003 * 25.4);
  EXPECT_EQ(state.MachinePosition[0], 0.00001 * 25.4);
  EXPECT_EQ(config.Jog.Imperial.Element, (std::array<double, kJogElements>{})) << "jog tables stay";
}

TEST(NativeUnits, TheQuestionThenTheSaveAndItsMessage) {
  struct Case {
    const char* name;
    bool imperial;
    int answer;
    bool changed;
  };
  const Case cases[] = {
      {"an inch machine goes metric", true, kYes, true},
      {"a millimetre machine goes imperial", false, kYes, true},
      {"No changes nothing", true, kNo, false},
      {"Esc changes nothing", true, Operator::kEscaped, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigAxisRig rig;
    rig.machine.config.General.ConfiguredAsImperial = c.imperial;
    // The file is read before the command runs. A refused change must leave it identical, not
    // merely keep the same units in it.
    const std::string before = FileText(rig.machine.config.ConfigFileName);
    rig.op.AnswerButton(c.answer);
    rig.commands.ChangeNativeUnits(rig.effects);
    const auto questions = rig.Questions();
    // This has to be an assertion that stops the test, because the second box is indexed further
    // down when a change was made.
    ASSERT_EQ(questions.size(), c.changed ? 2u : 1u);
    EXPECT_EQ(questions[0].title, " Confirmation ");
    EXPECT_EQ(questions[0].text,
              std::string("  Are you certain that you want to change your|machine's native System of Measurement to ") +
                  (c.imperial ? "Metric?" : "Imperial?"));
    EXPECT_EQ(questions[0].buttons, (std::vector<std::string>{"   ~Y~es   ", "   ~N~o   "}));
    // The flag turns over exactly when the change was made: an inch machine answering Yes gives
    // true != true, so metric, and answering No gives true != false, so still inch.
    EXPECT_EQ(rig.machine.config.General.ConfiguredAsImperial, c.imperial != c.changed);
    EXPECT_EQ(rig.effects.units_changed, c.changed ? 1 : 0);
    EXPECT_EQ(rig.status.refreshes, c.changed ? 1 : 0);
    const std::string after = FileText(rig.machine.config.ConfigFileName);
    if (!c.changed) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_EQ(questions[1].title, " Warning ");
    EXPECT_EQ(questions[1].text, "The native units of measurement have been|  changed and the configuration saved.");
    EXPECT_NE(after.find(c.imperial ? "ConfiguredAsImperial=NO" : "ConfiguredAsImperial=YES"), std::string::npos);
  }
}

TEST(NativeUnits, AFailedSaveIsReportedAndNotCalledSaved) {
  ConfigAxisRig rig;
  // The folder "missing" is never created, so the file cannot be written. The units change in
  // memory before the save and are not taken back when it fails.
  rig.machine.config.ConfigFileName = rig.dir.File("missing/MACHINE.INI");
  rig.commands.ChangeNativeUnits(rig.effects);
  const auto questions = rig.Questions();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].title, " Problem ");
  EXPECT_EQ(questions[1].text, "Could not save " + rig.dir.File("missing/MACHINE.INI"));
  EXPECT_FALSE(rig.machine.config.General.ConfiguredAsImperial) << "the machine did change";
}

TEST(NativeUnits, WithoutAConfigurationNothingIsAsked) {
  ConfigAxisRig rig;
  // A configuration with no axes counts as none: the command returns before the question, and the
  // units flag stays as it was.
  rig.machine.config.General.NumberOfAxes = 0;
  rig.commands.ChangeNativeUnits(rig.effects);
  EXPECT_TRUE(rig.Questions().empty());
  EXPECT_TRUE(rig.machine.config.General.ConfiguredAsImperial);
}

}  // namespace
}  // namespace moltrane
