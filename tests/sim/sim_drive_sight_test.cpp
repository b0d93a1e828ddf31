// The simulated drive acts only on what a real drive would see: a step pulse that stays active
// for the minimum width, with a direction level set up in time before its active edge.
#include <gtest/gtest.h>

#include "sim/sim_rig.h"

namespace moltrane {
namespace {

// Axis 1 of the test mill: step on pin 2 (data bit 0), direction on pin 3 (data bit 1, high
// is positive), both active high. The levels are written straight to the data register so
// every width and set-up is exact to the tick.
struct DriveWires {
  DriveWires() { rig.Wait(1000); }
  void Levels(bool step, bool dir_high) {
    rig.ports.Write(0x378, static_cast<std::uint8_t>((step ? 0x01 : 0) | (dir_high ? 0x02 : 0)));
  }
  void Pulse(bool dir_high, std::uint64_t width_ticks) {
    Levels(true, dir_high);
    rig.clock.Advance(width_ticks);
    Levels(false, dir_high);
    rig.clock.Advance(100);
  }
  std::vector<TimingFault> Faults() const {
    std::vector<TimingFault> faults;
    for (const TimingViolation& v : rig.sim.Violations()) faults.push_back(v.fault);
    return faults;
  }
  testing::SimRig rig{testing::ThreeAxisMill()};
};

TEST(SimDriveSight, APulseIsAStepOnlyWhenItStaysActiveTheMinimumWidth) {
  struct Case {
    double min_width_us;
    std::uint64_t width_ticks;
    bool step;
  };
  // 50 us are 59.66 ticks.
  const Case cases[] = {
      {50, 5, false},
      {50, 59, false},
      {50, 60, true},
      {1, 1, false},
      {1, 2, true},
      {0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min_width_us << " us, " << c.width_ticks << " ticks");
    DriveWires wires;
    wires.rig.settings.MinPulseWidth_us = c.min_width_us;
    wires.Levels(false, true);
    wires.rig.clock.Advance(100);
    wires.Pulse(true, c.width_ticks);
    EXPECT_EQ(wires.rig.sim.Axis(1).Steps(), c.step ? 1 : 0);
    EXPECT_DOUBLE_EQ(wires.rig.sim.TablePosition(1), c.step ? 0.001 : 0.0);
    EXPECT_EQ(wires.Faults(), c.step ? std::vector<TimingFault>{}
                                     : std::vector<TimingFault>{TimingFault::NarrowPulse});
  }
}

TEST(SimDriveSight, TheStepIsTakenWhenThePulseEnds) {
  DriveWires wires;
  wires.rig.settings.MinPulseWidth_us = 50;
  wires.Levels(false, true);
  wires.rig.clock.Advance(100);
  wires.Levels(true, true);
  wires.rig.clock.Advance(200);
  EXPECT_EQ(wires.rig.sim.Axis(1).Steps(), 0);
  // The direction the drive latched on the active edge holds for the whole pulse.
  wires.Levels(true, false);
  wires.rig.clock.Advance(10);
  wires.Levels(false, false);
  EXPECT_EQ(wires.rig.sim.Axis(1).steps_plus, 1);
  EXPECT_EQ(wires.rig.sim.Axis(1).steps_minus, 0);
}

TEST(SimDriveSight, AStepTooSoonAfterADirectionChangeGoesTheOldWay) {
  struct Case {
    std::uint64_t setup_ticks;  // from the direction change to the active edge; 1 us is 1.19
    std::int64_t plus;
    std::int64_t minus;
    bool flagged;
  };
  const Case cases[] = {
      {0, 0, 2, true},
      {1, 0, 2, true},
      {2, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup_ticks);
    DriveWires wires;
    wires.Levels(false, false);
    wires.rig.clock.Advance(100);
    wires.Pulse(false, 10);  // the direction low long before: a step negative
    wires.Levels(false, true);
    wires.rig.clock.Advance(c.setup_ticks);
    wires.Pulse(true, 10);
    EXPECT_EQ(wires.rig.sim.Axis(1).steps_plus, c.plus);
    EXPECT_EQ(wires.rig.sim.Axis(1).steps_minus, c.minus);
    EXPECT_EQ(wires.Faults(), c.flagged ? std::vector<TimingFault>{TimingFault::DirectionSetup}
                                        : std::vector<TimingFault>{});
  }
}

TEST(SimDriveSight, APulseAlreadyActiveWhenTheObservationBeginsIsNoStep) {
  DriveWires wires;
  wires.Levels(true, true);
  wires.rig.sim.Wire();
  wires.rig.clock.Advance(100);
  wires.Levels(false, true);
  EXPECT_EQ(wires.rig.sim.Axis(1).Steps(), 0);
  EXPECT_TRUE(wires.Faults().empty());
}

}  // namespace
}  // namespace moltrane
