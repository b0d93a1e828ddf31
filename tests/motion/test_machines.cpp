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

void EnableInput(MachineConfig& config, int line, int pin) {
  IoLine& io_line = config.Line(line);
  io_line.Enabled = true;
  io_line.PortIndex = 2;
  io_line.Pin = static_cast<std::uint8_t>(pin);
  io_line.ActiveHigh = true;
  DeriveLineMask(io_line, line);
}

void EnableSwitches(MachineConfig& config) {
  const int pins[] = {15, 13, 12, 10, 11, 1, 14, 16, 17};
  int next = 0;
  for (int line : {io::kEmergencyStop, io::kLimit1, io::kTouchProbe, io::kSpindleIndex})
    EnableInput(config, line, pins[next++]);
  for (int axis = 1; axis <= config.AxisCount() && next < 9; ++axis)
    EnableInput(config, io::kHomeSwitch1 + axis - 1, pins[next++]);
}

}  // namespace moltrane::testing
