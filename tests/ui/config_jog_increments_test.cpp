// The jog increments dialog: AutoLoad from the finest axis step, the copy to the other unit
// system on inch and millimetre machines, the places shown, and OK against Esc.
#include "ui/jog_increments_dialog.h"

#include <gtest/gtest.h>

#include "config_axis_rig.h"

namespace moltrane {
namespace {

using testing::ConfigAxisRig;

using Column = std::array<double, kJogElements>;

// The comparison allows four units in the last place, because the expected values are decimal
// literals or results of multiplying and dividing by 25.4. A failure names the element counted
// from 1.
void ExpectColumn(const Column& actual, const Column& expected) {
  for (std::size_t i = 0; i < kJogElements; ++i) EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "element " << i + 1;
}

TEST(JogIncrementsDialog, AutoLoadAndCopyFillTheColumns) {
  // AutoLoad multiplies the finest axis step by 1, 4, 10, 40, 100, 400 and so on. From 0.0005 this
  // gives 0.002, 0.005 and 0.02, up to 40000 times the step, 20, in the tenth element.
  const Column inch = {0.0005, 0.002, 0.005, 0.02, 0.05, 0.2, 0.5, 2, 5, 20};
  const Column mm = {0.01, 0.04, 0.1, 0.4, 1, 4, 10, 40, 100, 400};
  Column inch_mm, mm_inch;
  for (std::size_t i = 0; i < kJogElements; ++i) {
    inch_mm[i] = inch[i] * 25.4;
    mm_inch[i] = mm[i] / 25.4;
  }
  struct Case {
    const char* name;
    bool imperial;
    double finest;
    bool copy;
    Column imperial_after, metric_after;
  };
  // These columns differ from what AutoLoad and Copy produce, so a column expected to stay proves
  // that neither button wrote to it.
  const Column kept_inch = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.05, 0.1, 0.5};
  const Column kept_mm = {0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 5, 10};
  const Case cases[] = {
      {"AutoLoad at 0.0005 in", true, 0.0005, false, inch, kept_mm},
      {"then Copy in>mm", true, 0.0005, true, inch, inch_mm},
      {"AutoLoad at 0.01 mm", false, 0.01, false, kept_inch, mm},
      {"then Copy mm>in", false, 0.01, true, mm_inch, mm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a new rig for each case, the "then Copy" cases have to press AutoLoad again themselves;
    // nothing carries over from the case before.
    ConfigAxisRig rig;
    MachineConfig& config = rig.machine.config;
    config.General.ConfiguredAsImperial = c.imperial;
    config.Jog.Imperial.Element = kept_inch;
    config.Jog.Metric.Element = kept_mm;
    // The finest step is on the last axis: every axis counts.
    config.Axis(1).StepIncrement = c.finest * 2;
    config.Axis(2).StepIncrement = c.finest * 3;
    config.Axis(3).StepIncrement = c.finest;
    // The keys are only queued here and are taken once JogIncrements runs. AutoLoad has to precede
    // Copy, which then converts the column just loaded and not the kept one.
    rig.ui.Look();
    rig.ui.Alt('A');
    if (c.copy) rig.ui.Alt('P');
    rig.ui.Alt('O');
    rig.commands.JogIncrements();
    EXPECT_TRUE(rig.LastLookShows(c.imperial ? "Copy in>mm" : "Copy mm>in"));
    ExpectColumn(config.Jog.Imperial.Element, c.imperial_after);
    ExpectColumn(config.Jog.Metric.Element, c.metric_after);
  }
}

TEST(JogIncrementsDialog, ShownWithThePlacesOfEachUnitSystem) {
  struct Case {
    const char* name;
    int imperial_places, metric_places;
    std::string first_inch, first_mm;
  };
  // Both 0 and 24 places fall back to six decimals, while 1 is obeyed and shows 0.005 as 0.0. The
  // expected texts are padded to twelve characters, the width read from the screen.
  const Case cases[] = {
      {"the mill's 4 and 3", 4, 3, "0.0001      ", "0.005       "},
      {"none set: six places", 0, 0, "0.000100    ", "0.005000    "},
      {"more than a field holds: six places", 24, 1, "0.000100    ", "0.0         "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigAxisRig rig;
    MachineConfig& config = rig.machine.config;
    config.General.ImperialPlaces = static_cast<std::int16_t>(c.imperial_places);
    config.General.Metric_Places = static_cast<std::int16_t>(c.metric_places);
    config.Jog.Imperial.Element[0] = 0.0001;
    config.Jog.Metric.Element[0] = 0.005;
    rig.ui.Look();
    rig.ui.Keys({keys::kEsc});
    rig.commands.JogIncrements();
    // The form stands at column 15, row 5; element 1 on its row 2, the values at columns 5 and 29.
    EXPECT_EQ(rig.ui.LastLook().TextAt(20, 7, 12), c.first_inch);
    EXPECT_EQ(rig.ui.LastLook().TextAt(44, 7, 12), c.first_mm);
    EXPECT_EQ(config.Jog.Metric.Element[0], 0.005) << "shown rounded, kept whole";
  }
}

TEST(JogIncrementsDialog, EscKeepsBothColumns) {
  ConfigAxisRig rig;
  const JogIncrements before = rig.machine.config.Jog;
  // AutoLoad and Copy together alter both columns in the form, so a button that wrote straight to
  // the configuration would be caught in either column after Esc.
  rig.ui.Alt('A');
  rig.ui.Alt('P');
  rig.ui.Keys({keys::kEsc});
  rig.commands.JogIncrements();
  EXPECT_EQ(rig.machine.config.Jog.Imperial.Element, before.Imperial.Element);
  EXPECT_EQ(rig.machine.config.Jog.Metric.Element, before.Metric.Element);
}

}  // namespace
}  // namespace moltrane
