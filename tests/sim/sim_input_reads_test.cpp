// The input registers read the same whether or not they were read a moment before: a byte kept
// from an earlier read must give way to whatever changed the switches since.
#include <gtest/gtest.h>

#include "sim/sim_rig.h"

namespace moltrane {
namespace {

using testing::InputLine;
using testing::SimRig;

// Checks that a line read through the port bank agrees with the simulated switch behind it, even
// when the same register was read just before. SwitchBoard wires the lines, StepAxis moves the
// table, and Active reads the registers and then asks for one line. The first test takes single
// changes, each on a fresh rig, and reads twice before the change and once after it. The second
// lets everything change in one long run and compares bank and simulator on every pass. Ms drops
// fractions of a tick, so Ms(0.05) is 59 ticks, not 59.66.
std::uint64_t Ms(double ms) { return static_cast<std::uint64_t>(ms * 1e-3 * kTicksPerSecond); }

// Switches of every kind on status and control pins of both ports, beside the outputs the
// followed inputs answer.
MachineConfig SwitchBoard() {
  MachineConfig config = testing::ThreeAxisMill();
  // The last argument is true for an active high line and false for an active low one, so an idle
  // switch is a high pin here and a low pin on the next line.
  InputLine(config, io::kEmergencyStop, 1, 10, false);
  InputLine(config, io::kLimit1, 1, 11, true);
  InputLine(config, io::kLimit3, 1, 12, true);
  InputLine(config, io::kTouchProbe, 1, 15, false);
  InputLine(config, io::kHomeSwitch1, 1, 13, false);
  InputLine(config, io::kSpindleIndex, 2, 10, true);
  InputLine(config, io::kPlcIn, 2, 1, false);  // control pin C0
  InputLine(config, io::kClampSenseClosed, 2, 16, true);
  InputLine(config, io::kJogEncoderA, 2, 11, true);
  InputLine(config, io::kSpindleOn, 2, 2, true);
  InputLine(config, io::kPlcOut, 2, 3, false);
  InputLine(config, io::kClampMotorOn, 2, 4, true);
  InputLine(config, io::kClampClosed, 2, 5, true);
  return config;
}

bool Active(SimRig& rig, int line) {
  rig.bank.ReadInputs();
  return rig.bank.LineActive(line);
}

// Moves one axis, numbered from 1, by whole steps of 0.001 on this mill. StartMove is given the
// direction before the first step. The wait after each step lets the clock run too, so time passes
// even in the cases that only move the table.
void StepAxis(SimRig& rig, int axis, int direction, int steps) {
  std::array<int, kMaxAxes> d{};
  d[static_cast<std::size_t>(axis - 1)] = direction;
  rig.StartMove(d);
  for (int k = 0; k < steps; ++k) {
    rig.Step(d);
    rig.Wait(50);
  }
}

TEST(SimInputReads, ARegisterReadAgainSeesWhatChangedSinceTheLastRead) {
  struct Case {
    const char* name;
    void (*prepare)(SimRig&);  // before the first reads
    void (*change)(SimRig&);   // between the reads
    int line;
    bool before;
    bool after;
  };
  const Case cases[] = {
      {"the table moves past a limit",
       [](SimRig& rig) { rig.settings.Axes[0].TravelMax = 0.0025; },
       [](SimRig& rig) { StepAxis(rig, 1, 1, 3); }, io::kLimit1, false, true},
      {"the table moves back inside its travel",
       [](SimRig& rig) {
         // Three steps bring the table to 0.003, past the limit at 0.0025; the two steps back
         // leave it at 0.001, inside again.
         rig.settings.Axes[0].TravelMax = 0.0025;
         StepAxis(rig, 1, 1, 3);
       },
       [](SimRig& rig) { StepAxis(rig, 1, -1, 2); }, io::kLimit1, true, false},
      {"the probe axis reaches the surface",
       [](SimRig& rig) {
         rig.settings.ProbeAxis = 2;
         // The probe is active at or below the surface: two steps down from 0 arrive at exactly
         // -0.002.
         rig.settings.ProbeSurface = -0.002;
       },
       [](SimRig& rig) { StepAxis(rig, 2, -1, 2); }, io::kTouchProbe, false, true},
      {"the table reaches the home switch",
       [](SimRig& rig) {
         rig.settings.Axes[0].HasHomeSwitch = true;
         rig.settings.Axes[0].HomeSwitch = -0.001;
       },
       [](SimRig& rig) { StepAxis(rig, 1, -1, 1); }, io::kHomeSwitch1, false, true},
      {"an input is forced", [](SimRig&) {},
       [](SimRig& rig) { rig.sim.ForceInput(io::kLimit1, true); }, io::kLimit1, false, true},
      {"a forced input is released",
       [](SimRig& rig) { rig.sim.ForceInput(io::kEmergencyStop, true); },
       [](SimRig& rig) { rig.sim.ReleaseInput(io::kEmergencyStop); }, io::kEmergencyStop, true, false},
      {"an emergency stop event falls due",
       [](SimRig& rig) { rig.sim.ScheduleEmergencyStop(rig.clock.Peek() + 1000, true); },
       [](SimRig& rig) { rig.clock.Advance(1000); }, io::kEmergencyStop, false, true},
      {"a jog encoder step falls due",
       [](SimRig& rig) { rig.sim.ScheduleJogEncoder(rig.clock.Peek() + 500, 1, 100); },
       [](SimRig& rig) { rig.clock.Advance(500); }, io::kJogEncoderA, false, true},
      {"the spindle index rises near the end of a turn",
       [](SimRig& rig) {
         rig.bank.SetLine(io::kSpindleOn, true);
         // No speed is set here, so the default must give a turn of about 100 ms: the index is
         // still inactive at 90 ms and active at 98 ms.
         rig.clock.Advance(Ms(90));
       },
       [](SimRig& rig) { rig.clock.Advance(Ms(8)); }, io::kSpindleIndex, false, true},
      {"the spindle index falls as the next turn starts",
       [](SimRig& rig) {
         rig.bank.SetLine(io::kSpindleOn, true);
         rig.clock.Advance(Ms(98));
       },
       [](SimRig& rig) { rig.clock.Advance(Ms(3)); }, io::kSpindleIndex, true, false},
      {"the spindle stops during the index pulse",
       [](SimRig& rig) {
         rig.bank.SetLine(io::kSpindleOn, true);
         rig.clock.Advance(Ms(98));
       },
       [](SimRig& rig) { rig.bank.SetLine(io::kSpindleOn, false); }, io::kSpindleIndex, true, false},
      {"the PLC answers its output",
       [](SimRig& rig) { rig.bank.SetLine(io::kPlcOut, true); },
       [](SimRig& rig) { rig.clock.Advance(Ms(51)); }, io::kPlcIn, false, true},
      {"the clamp closes",
       [](SimRig& rig) {
         rig.bank.SetLine(io::kClampClosed, true);
         rig.bank.SetLine(io::kClampMotorOn, true);
       },
       [](SimRig& rig) { rig.clock.Advance(Ms(501)); }, io::kClampSenseClosed, false, true},
      // The control pin is open collector: driven low by the port it reads low, as the active
      // low PLC answer does.
      {"the port drives a control input low", [](SimRig&) {},
       [](SimRig& rig) {
         const auto control = static_cast<std::uint16_t>(PortBaseAddress(2) + reg::kControlOffset);
         // Control bit 0 is inverted at the pin, so writing 1 pulls pin 1 low. The OR keeps the
         // other control bits as they were.
         rig.ports.Write(control, static_cast<std::uint8_t>(rig.ports.Control(2) | 0x01));
       },
       io::kPlcIn, false, true},
      {"the homing direction is turned round",
       [](SimRig& rig) {
         rig.settings.Axes[0].HasHomeSwitch = true;
         // The table stays at 0, which is not yet at the switch when homing negative. Once
         // HomeDirection is 1, positions from -0.001 upwards count as on the switch, so it turns
         // active without a step.
         rig.settings.Axes[0].HomeSwitch = -0.001;
       },
       [](SimRig& rig) { rig.config.Axis(1).HomeDirection = 1; }, io::kHomeSwitch1, false, true},
      {"the axis count drops below an axis on its limit",
       [](SimRig& rig) { rig.settings.Axes[2].TravelMax = -1; },
       [](SimRig& rig) { rig.config.General.NumberOfAxes = 2; }, io::kLimit3, true, false},
      {"the settings are reloaded and the machine rewired", [](SimRig&) {},
       [](SimRig& rig) {
         // The table at 0 now lies below the lowest allowed position, so the limit is active
         // without a step.
         rig.settings.Axes[0].TravelMin = 1;
         rig.sim.Rewire();
       },
       io::kLimit1, false, true},
  };
  for (const Case& c : cases) {
    SimRig rig(SwitchBoard());
    // The first output change after the ports were set up follows every output anew; past it,
    // only what the case changes counts.
    rig.bank.SetLine(io::kDriveEnable1, false);
    c.prepare(rig);
    EXPECT_EQ(Active(rig, c.line), c.before) << c.name;
    // Nothing changed in between, so this read may be answered from a kept byte and must still
    // agree with the first.
    EXPECT_EQ(Active(rig, c.line), c.before) << c.name << ", read again";
    c.change(rig);
    // A register that missed the change would still show the level from before.
    EXPECT_EQ(Active(rig, c.line), c.after) << c.name;
  }
}

// Over a run where the table, the outputs, the clock and the events all move, the registers
// show on every pass what each switch says at that moment.
TEST(SimInputReads, RegistersAgreeWithTheSwitchesOnEveryPassOfARun) {
  SimRig rig(SwitchBoard());
  rig.settings.Axes[0].TravelMax = 0.004;
  rig.settings.Axes[0].HasHomeSwitch = true;
  rig.settings.Axes[0].HomeSwitch = 0.002;
  rig.config.Axis(1).HomeDirection = 1;
  rig.settings.ProbeAxis = 2;
  rig.settings.ProbeSurface = 0.003;
  // The delays and the turn are short because the whole run lasts only a little over 30 ms: 600
  // passes of 59 ticks plus the time the steps take.
  rig.settings.PlcAnswer_ms = 2;
  rig.settings.ClampSense_ms = 3;
  rig.settings.SpindleRpm = 6000;  // 10 ms a turn
  const std::uint64_t t0 = rig.clock.Peek();
  rig.sim.ScheduleEmergencyStop(t0 + Ms(7), true);
  rig.sim.ScheduleEmergencyStop(t0 + Ms(9), false);
  rig.sim.ScheduleJogEncoder(t0 + Ms(4), 6, Ms(1));
  rig.bank.SetLine(io::kSpindleOn, true);
  const int lines[] = {io::kEmergencyStop, io::kLimit1,     io::kTouchProbe,
                       io::kHomeSwitch1,   io::kSpindleIndex, io::kPlcIn,
                       io::kClampSenseClosed, io::kJogEncoderA};
  std::array<int, kIoLineCount + 1> seen_active{};
  std::array<int, kIoLineCount + 1> seen_inactive{};
  for (int pass = 0; pass < 600; ++pass) {
    if (pass % 20 == 0) {
      // Steps fall on every twentieth pass, 15 forward to 0.015 and 15 back to 0. The limit at
      // 0.004 therefore trips on the fifth step, at pass 80, and clears on the eleventh step back,
      // at pass 500.
      const int direction = pass < 300 ? 1 : -1;
      StepAxis(rig, 1, direction, 1);
      StepAxis(rig, 2, direction, 1);
    }
    if (pass == 100) rig.bank.SetLine(io::kPlcOut, true);
    if (pass == 150) {
      rig.bank.SetLine(io::kClampClosed, true);
      rig.bank.SetLine(io::kClampMotorOn, true);
    }
    if (pass == 400) rig.bank.SetLine(io::kPlcOut, false);
    rig.clock.Advance(Ms(0.05));
    rig.bank.ReadInputs();
    for (int line : lines) {
      const bool read = rig.bank.LineActive(line);
      // The bank's answer comes through the registers, the simulator's from the switch itself.
      // ASSERT ends the test at the first difference, so the message names the pass where it
      // began.
      ASSERT_EQ(read, rig.sim.InputLineActive(line)) << "line " << line << ", pass " << pass;
      ++(read ? seen_active : seen_inactive)[static_cast<std::size_t>(line)];
    }
  }
  // Every switch was seen at both levels: the run moved each of them.
  for (int line : lines) {
    // Without these counts, a switch that never moved could agree on every pass and prove nothing.
    EXPECT_GT(seen_active[static_cast<std::size_t>(line)], 0) << line;
    EXPECT_GT(seen_inactive[static_cast<std::size_t>(line)], 0) << line;
  }
}

}  // namespace
}  // namespace moltrane
