/*
 * Builds the machine configurations that the motion tests share. Each machine is a short table of
 * axes, which Build turns into a full configuration by setting the general options, then the axis
 * count, then each axis in turn. The switches and outputs are separate: a test that needs them
 * calls EnableSwitches on the finished machine, or EnableInput for a single line.
 */
#include "motion/test_machines.h"

namespace moltrane::testing {
namespace {

struct AxisSpec {
  char letter;
  double increment;
  double start_hz;
  double max_hz;
  double acc_hz2;
  bool linear;
};

// Axis numbers start at 1 and each axis takes two neighbouring pins of port 1: axis 1 has step 2
// and direction 3, axis 4 has 8 and 9. The masks are derived last, once the pins and polarities
// are in place; a test that changes those afterwards has to derive them again.
void AddAxis(MachineConfig& config, int number, const AxisSpec& spec) {
  AxisConfig& axis = config.Axis(number);
  axis.Designator = std::string(1, spec.letter);
  axis.StepIncrement = spec.increment;
  axis.StartSpeed = spec.start_hz;
  axis.MaxSpeed = spec.max_hz;
  axis.Acceleration = spec.acc_hz2;
  axis.IsLinear = spec.linear;
  axis.IsStepDir = true;
  axis.PortIndex = 1;
  axis.StepPin = static_cast<std::uint8_t>(2 + 2 * (number - 1));
  axis.DirPin = static_cast<std::uint8_t>(3 + 2 * (number - 1));
  axis.IsActiveLow = true;
  axis.LowIsPositive = false;
  axis.Pulsewidth = 5;
  axis.Fast_Jog = spec.max_hz / 2;
  axis.Slow_Jog = spec.start_hz;
  DeriveAxisMasks(axis);
}

MachineConfig Build(bool imperial, MachineType type, std::initializer_list<AxisSpec> axes) {
  MachineConfig config;
  config.General.ConfiguredAsImperial = imperial;
  config.General.machine_type = type;
  config.General.HomeIsLimit = false;
  // Comes before AddAxis, which asks the configuration for axes by number.
  SetAxisCount(config, static_cast<int>(axes.size()));
  int number = 1;
  for (const AxisSpec& spec : axes) AddAxis(config, number++, spec);
  return config;
}

}  // namespace

MachineConfig InchMill3() {
  return Build(true, MachineType::MillDrill,
               {{'X', 0.0001, 400, 20000, 40000, true},
                {'Y', 0.0001, 400, 20000, 40000, true},
                {'Z', 0.0001, 300, 15000, 30000, true}});
}

// Z is axis 2 on this machine, so tests address it by that number and find its position at index
// 1. Its step is 0.005 against 0.0025 for X.
MachineConfig MetricLathe2() {
  MachineConfig config = Build(false, MachineType::LatheD,
                               {{'X', 0.0025, 300, 12000, 30000, true},
                                {'Z', 0.005, 300, 12000, 30000, true}});
  return config;
}

MachineConfig MetricMill4() {
  return Build(false, MachineType::MillDrill,
               {{'X', 0.0025, 400, 16000, 40000, true},
                {'Y', 0.0025, 400, 16000, 40000, true},
                {'Z', 0.0025, 300, 12000, 30000, true},
                {'A', 0.01, 200, 9000, 20000, false}});
}

// The mask is derived after the port, pin and polarity are set, so keep that call last.
void EnableInput(MachineConfig& config, int line, int port, int pin) {
  IoLine& io_line = config.Line(line);
  io_line.Enabled = true;
  io_line.PortIndex = port;
  io_line.Pin = static_cast<std::uint8_t>(pin);
  io_line.ActiveHigh = true;
  DeriveLineMask(io_line, line);
}

void EnableSwitches(MachineConfig& config) {
  EnableInput(config, io::kEmergencyStop, 2, 15);
  EnableInput(config, io::kLimit1, 2, 13);
  EnableInput(config, io::kLimit2, 2, 12);
  EnableInput(config, io::kLimit3, 2, 10);
  EnableInput(config, io::kTouchProbe, 2, 1);
  EnableInput(config, io::kSpindleIndex, 2, 14);
  const int home_pins[] = {15, 13, 12, 10};
  // The home switches reuse pin numbers of the stop and the limits but sit on port 3, so they do
  // not collide. The limit of 4 matches the length of home_pins, and the line numbers of the home
  // switches must follow one another.
  for (int axis = 1; axis <= config.AxisCount() && axis <= 4; ++axis)
    EnableInput(config, io::kHomeSwitch1 + axis - 1, 3, home_pins[axis - 1]);
  // Outputs: spindle on and forward, the three drive enables.
  int pin = 2;
  // The outputs take pins 2 to 6 of port 3 in the order listed. All three drive enables are set
  // up, even on a machine with two axes.
  for (int line : {io::kSpindleOn, io::kSpindleFwd, io::kDriveEnable1, io::kDriveEnable2, io::kDriveEnable3}) {
    IoLine& io_line = config.Line(line);
    io_line.Enabled = true;
    io_line.PortIndex = 3;
    io_line.Pin = static_cast<std::uint8_t>(pin++);
    io_line.ActiveHigh = true;
    DeriveLineMask(io_line, line);
  }
}

}  // namespace moltrane::testing
