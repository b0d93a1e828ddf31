// The switches, sensors and scheduled events of the simulated machine, read through the port
// bank as the program reads them.
#include <gtest/gtest.h>

#include "sim/sim_rig.h"

namespace moltrane {
namespace {

using testing::InputLine;
using testing::SimRig;

// Drives the simulated switches and sensors by force, by table position, by output lines and by
// scheduled events, and checks what reaches the program's side. WithInputs builds the wiring that
// each test hands to its own SimRig. A change then shows up in the port registers, from which
// Active has the bank read its inputs before it asks for a line. Delays and events depend on the
// virtual clock, so the tests advance it by hand to just before and just after the moment that
// matters.
MachineConfig WithInputs() {
  MachineConfig config = testing::ThreeAxisMill();
  config.Axis(1).HomeDirection = -1;
  config.Axis(3).HomeDirection = 1;
  // Status pins, both polarities, and control pins used as inputs.
  InputLine(config, io::kEmergencyStop, 1, 10, false);
  InputLine(config, io::kLimit1, 1, 11, true);  // S7: inverted by the port
  InputLine(config, io::kHomeSwitch1, 1, 12, false);
  InputLine(config, io::kHomeSwitch1 + 2, 1, 13, true);
  InputLine(config, io::kTouchProbe, 1, 15, false);
  InputLine(config, io::kSpindleIndex, 2, 10, true);
  InputLine(config, io::kPlcIn, 2, 1, false);  // control pin C0
  InputLine(config, io::kClampSenseClosed, 2, 16, true);
  InputLine(config, io::kClampSenseOpened, 2, 17, false);
  InputLine(config, io::kJogEncoderA, 2, 11, true);
  InputLine(config, io::kJogEncoderB, 2, 12, true);
  InputLine(config, io::kSpindleOn, 2, 2, true);
  InputLine(config, io::kPlcOut, 2, 3, false);
  InputLine(config, io::kClampMotorOn, 2, 4, true);
  InputLine(config, io::kClampClosed, 2, 5, true);
  return config;
}

// Cuts to whole ticks: a millisecond is about 1193.2 ticks and Ms(1) gives 1193, so a thousand of
// them fall just short of a second.
std::uint64_t Ms(double ms) { return static_cast<std::uint64_t>(ms * 1e-3 * kTicksPerSecond); }

bool Active(SimRig& rig, int line) {
  rig.bank.ReadInputs();
  return rig.bank.LineActive(line);
}

TEST(SimInputs, EveryInputIdlesInactiveWhateverItsPolarity) {
  SimRig rig(WithInputs());
  // The range also takes in input lines that WithInputs does not wire itself, such as kLimit3;
  // they must read inactive too.
  for (int line = kFirstInputLine; line <= kIoLineCount; ++line) {
    EXPECT_FALSE(Active(rig, line)) << line;
  }
  EXPECT_FALSE(rig.bank.StopInputActive());
}

TEST(SimInputs, ForcedInputsReachTheLinesThroughEveryPolarityAndRegister) {
  SimRig rig(WithInputs());
  for (int line : {io::kEmergencyStop, io::kLimit1, io::kHomeSwitch1, io::kTouchProbe,
                   io::kPlcIn, io::kClampSenseClosed, io::kClampSenseOpened}) {
    rig.sim.ForceInput(line, true);
    EXPECT_TRUE(Active(rig, line)) << line;
    // Releasing hands the line back to its simulated switch, which is inactive with the machine at
    // rest.
    rig.sim.ReleaseInput(line);
    EXPECT_FALSE(Active(rig, line)) << line;
  }
}

TEST(SimInputs, LimitHomeAndProbeFollowTheTable) {
  SimRig rig(WithInputs());
  rig.settings.Axes[0].TravelMin = -0.005;
  rig.settings.Axes[0].HasHomeSwitch = true;
  rig.settings.Axes[0].HomeSwitch = -0.003;
  rig.settings.Axes[2].HasHomeSwitch = true;
  rig.settings.Axes[2].HomeSwitch = 0.002;
  rig.settings.ProbeAxis = 3;
  rig.settings.ProbeSurface = -0.002;
  rig.StartMove({-1, 0, -1});
  rig.Wait(100);
  std::vector<int> home_at, limit_at, probe_at;
  for (int k = 1; k <= 8; ++k) {
    rig.Step({-1, 0, -1});
    rig.Wait(50);
    if (Active(rig, io::kHomeSwitch1) && home_at.empty()) home_at.push_back(k);
    if (Active(rig, io::kLimit1) && limit_at.empty()) limit_at.push_back(k);
    if (Active(rig, io::kTouchProbe) && probe_at.empty()) probe_at.push_back(k);
  }
  // Home and probe trip on the exact position, at -0.003 and -0.002. The limit needs the table
  // beyond TravelMin: after step 5 it stands at -0.005 and is still inside, after step 6 it is at
  // -0.006.
  EXPECT_EQ(home_at, std::vector<int>{3});
  EXPECT_EQ(limit_at, std::vector<int>{6});
  EXPECT_EQ(probe_at, std::vector<int>{2});
  EXPECT_FALSE(Active(rig, io::kHomeSwitch1 + 2));  // homes positive, switch at +0.002
  rig.StartMove({0, 0, 1});
  // Axis 3 starts from -0.008, so ten steps up end at 0.002, exactly on its switch.
  for (int k = 0; k < 10; ++k) {
    rig.Step({0, 0, 1});
    rig.Wait(50);
  }
  EXPECT_TRUE(Active(rig, io::kHomeSwitch1 + 2));
}

TEST(SimInputs, SpindleIndexPulsesOncePerTurnWhileTheSpindleRuns) {
  SimRig rig(WithInputs());
  rig.settings.SpindleRpm = 600;  // 100 ms a turn
  rig.clock.Advance(Ms(150));
  EXPECT_FALSE(Active(rig, io::kSpindleIndex));
  rig.bank.SetLine(io::kSpindleOn, true);
  int rising = 0;
  bool was = false;
  for (int ms = 0; ms < 1000; ++ms) {
    rig.clock.Advance(Ms(1));
    const bool now = Active(rig, io::kSpindleIndex);
    // A pulse may span several samples, so only the change from inactive to active counts: ten
    // turns of 100 ms give ten.
    if (now && !was) ++rising;
    was = now;
  }
  EXPECT_EQ(rising, 10);
  rig.bank.SetLine(io::kSpindleOn, false);
  rig.clock.Advance(Ms(95));
  EXPECT_FALSE(Active(rig, io::kSpindleIndex));
}

TEST(SimInputs, PlcAndClampAnswerAfterTheirDelays) {
  SimRig rig(WithInputs());
  rig.settings.PlcAnswer_ms = 50;
  rig.settings.ClampSense_ms = 200;
  EXPECT_TRUE(rig.sim.OutputLineActive(io::kDriveEnable1));
  rig.bank.SetLine(io::kPlcOut, true);
  EXPECT_TRUE(rig.sim.OutputLineActive(io::kPlcOut));
  // 49 ms is short of the 50 ms answer and the next 2 ms take it past. Switching off is delayed
  // alike: the answer is still active after 10 ms and gone after 60 ms.
  rig.clock.Advance(Ms(49));
  EXPECT_FALSE(Active(rig, io::kPlcIn));
  rig.clock.Advance(Ms(2));
  EXPECT_TRUE(Active(rig, io::kPlcIn));
  rig.bank.SetLine(io::kPlcOut, false);
  rig.clock.Advance(Ms(10));
  EXPECT_TRUE(Active(rig, io::kPlcIn));
  rig.clock.Advance(Ms(50));
  EXPECT_FALSE(Active(rig, io::kPlcIn));

  EXPECT_FALSE(Active(rig, io::kClampSenseOpened));
  rig.bank.SetLine(io::kClampClosed, true);
  rig.bank.SetLine(io::kClampMotorOn, true);
  // 150 ms is short of the 200 ms sensor delay; the 60 ms that follow make it 210 ms.
  rig.clock.Advance(Ms(150));
  EXPECT_FALSE(Active(rig, io::kClampSenseClosed));
  rig.clock.Advance(Ms(60));
  EXPECT_TRUE(Active(rig, io::kClampSenseClosed));
  EXPECT_FALSE(Active(rig, io::kClampSenseOpened));
}

TEST(SimInputs, ScheduledEmergencyStopKeysAndEncoderSteps) {
  SimRig rig(WithInputs());
  const std::uint64_t t0 = rig.clock.Peek();
  rig.sim.ScheduleEmergencyStop(t0 + 1000, true);
  rig.sim.ScheduleEmergencyStop(t0 + 5000, false);
  rig.sim.ScheduleKey(t0 + 2000, keys::kEsc);
  rig.sim.ScheduleJogEncoder(t0 + 3000, -3, 100);
  // Selects the emergency stop as the stop input of port 1 for the StopInputActive check below.
  rig.bank.Port(1).ActiveStopMask = rig.bank.Port(1).EStopMask;
  EXPECT_FALSE(Active(rig, io::kEmergencyStop));
  rig.clock.Advance(1000);
  EXPECT_TRUE(Active(rig, io::kEmergencyStop));
  EXPECT_TRUE(rig.bank.StopInputActive());
  EXPECT_FALSE(rig.keys.KeyWaiting());
  rig.clock.Advance(1000);
  // No register is read between this advance and the Pop, so Poll has the machine act on the key
  // due at t0 + 2000.
  rig.sim.Poll();
  EXPECT_EQ(rig.keys.Pop(), keys::kEsc);
  // Quadrature backwards: (A, B) from (0, 0) through (0, 1), (1, 1), (1, 0).
  std::vector<std::pair<bool, bool>> seen;
  // The clock is now at t0 + 3000, the tick of the first encoder step, so the samples fall on the
  // steps at 3000, 3100 and 3200.
  rig.clock.Advance(1000);
  for (int k = 0; k < 3; ++k) {
    seen.push_back({Active(rig, io::kJogEncoderA), Active(rig, io::kJogEncoderB)});
    rig.clock.Advance(100);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {true, false}}));
  // Goes from t0 + 3300 to t0 + 5300, past the release scheduled at t0 + 5000.
  rig.clock.Advance(2000);
  EXPECT_FALSE(Active(rig, io::kEmergencyStop));
}

// An input line moved to another port, pin and polarity is seen there once the ports are set up
// again, whichever way that happens; before, a register read would still find it where it was.
TEST(SimInputs, MovedInputLineIsReadOnItsNewPinAfterThePortsAreSetUpAgain) {
  struct Case {
    const char* how;
    void (*set_up)(SimRig&);
    bool bank_set_up;  // the port bank's input masks follow the move too
  };
  const Case cases[] = {
      {"InitPorts", [](SimRig& rig) { rig.bank.InitPorts(); }, true},
      {"Wire", [](SimRig& rig) { rig.sim.Wire(); }, false},
      {"Rewire", [](SimRig& rig) { rig.sim.Rewire(); }, false},
  };
  constexpr std::uint8_t kPin10 = 0x40;  // status bit 6
  constexpr std::uint8_t kPin13 = 0x10;  // status bit 4
  for (const Case& c : cases) {
    SimRig rig(WithInputs());
    auto status = [&](int port) {
      // Reads the status register directly, because after Wire or Rewire alone the bank's masks
      // still belong to the old pin.
      return rig.ports.Read(static_cast<std::uint16_t>(PortBaseAddress(port) + reg::kStatusOffset));
    };
    // The emergency stop from pin 10 of port 1, active low, to pin 13 of port 2, active high.
    InputLine(rig.config, io::kEmergencyStop, 2, 13, true);
    c.set_up(rig);
    EXPECT_EQ(status(1) & kPin10, kPin10) << c.how << ": nothing left on the old pin";
    EXPECT_EQ(status(2) & kPin13, 0) << c.how << ": idle at its new inactive level";
    rig.sim.ForceInput(io::kEmergencyStop, true);
    // Under the old active low wiring the forced stop would have pulled this pin low; now it must
    // stay high.
    EXPECT_EQ(status(1) & kPin10, kPin10) << c.how;
    EXPECT_EQ(status(2) & kPin13, kPin13) << c.how << ": active high on the new pin";
    if (c.bank_set_up) {
      EXPECT_TRUE(Active(rig, io::kEmergencyStop)) << c.how;
    }
  }
}

}  // namespace
}  // namespace moltrane
