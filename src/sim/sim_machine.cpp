#include "sim/sim_machine.h"

#include <algorithm>
#include <cmath>

namespace moltrane {

namespace {
double TicksFromMicroseconds(double us) { return us * kTicksPerSecond / 1.0e6; }
double Microseconds(double ticks) { return ticks * 1.0e6 / kTicksPerSecond; }
}  // namespace

std::string TimingFaultText(TimingFault fault) {
  switch (fault) {
    case TimingFault::NarrowPulse: return "step pulse too narrow";
    case TimingFault::DirectionSetup: return "direction changed too close to a step";
    case TimingFault::StepRate: return "step rate too high";
    case TimingFault::PhaseSkip: return "phase pattern skipped";
  }
  return "";
}

SimulatedMachine::SimulatedMachine(const MachineConfig& config, const SimSettings& settings,
                                   TickSource& clock, SimulatedPorts& ports, KeyQueue* keys)
    : config_(&config), settings_(&settings), clock_(&clock), ports_(&ports), keys_(keys) {
  ports_->SetWatcher(this);
  Wire();
}

SimulatedMachine::~SimulatedMachine() { ports_->SetWatcher(nullptr); }

void SimulatedMachine::Wire(const std::array<double, kMaxAxes>& positions) {
  for (int p = 1; p <= 3; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    out_levels_[i] = static_cast<std::uint16_t>(
        ports_->Data(p) | (((ports_->Control(p) ^ 0x0B) & 0x0F) << 8));
  }
  for (int n = 1; n <= kMaxAxes; ++n) {
    const AxisConfig& axis = config_->Axis(n);
    SimAxisState& state = axes_[Index(n)];
    state = SimAxisState{};
    lash_[Index(n)] = std::fabs(axis.Backlash);
    const double at = positions[Index(n)];
    // Moving positive leaves the motor one lash ahead of the table.
    state.motor_origin = axis.LastBacklashDir > 0 ? at + lash_[Index(n)] : at;
    state.table = at;
    if (axis.PortIndex >= 1 && axis.PortIndex <= 3 && axis.IsStepDir) {
      const bool step_high = PinHigh(axis.PortIndex, axis.StepPin);
      state.step_level = step_high;
      state.in_pulse = axis.IsActiveLow ? !step_high : step_high;
      state.dir_level = PinHigh(axis.PortIndex, axis.DirPin);
    }
  }
}

double SimulatedMachine::MotorPosition(int axis) const {
  const SimAxisState& state = axes_[Index(axis)];
  return state.motor_origin + static_cast<double>(state.Steps()) * config_->Axis(axis).StepIncrement;
}

bool SimulatedMachine::PinHigh(int port, int pin) const {
  if (port < 1 || port > 3) return false;
  return (out_levels_[static_cast<std::size_t>(port - 1)] & OutputPinMask(pin)) != 0;
}

bool SimulatedMachine::OutputPinHigh(int port, int pin) const { return PinHigh(port, pin); }

bool SimulatedMachine::OutputLineActive(int line) const {
  if (!io::IsOutput(line)) return false;
  const IoLine& io_line = config_->Line(line);
  if (!io_line.Enabled) return false;
  return PinHigh(io_line.PortIndex, io_line.Pin) == io_line.ActiveHigh;
}

void SimulatedMachine::Flag(int axis, TimingFault fault, std::uint64_t now, double ticks) {
  violations_.push_back({axis, fault, now, Microseconds(ticks)});
}

void SimulatedMachine::MoveMotor(int axis, int direction, std::uint64_t) {
  SimAxisState& state = axes_[Index(axis)];
  if (direction > 0) ++state.steps_plus;
  else ++state.steps_minus;
  // The table follows the motor through a gap as wide as the lash: pushed from behind when
  // moving positive, from ahead when moving negative.
  const double motor = MotorPosition(axis);
  if (direction > 0) state.table = std::max(state.table, motor - lash_[Index(axis)]);
  else state.table = std::min(state.table, motor);
}

void SimulatedMachine::DecodeStepDir(int n, std::uint64_t now) {
  const AxisConfig& axis = config_->Axis(n);
  SimAxisState& state = axes_[Index(n)];
  const bool dir_high = PinHigh(axis.PortIndex, axis.DirPin);
  if (dir_high != state.dir_level) {
    state.dir_level = dir_high;
    state.dir_changed = now;
    state.dir_changed_seen = true;
  }
  const bool step_high = PinHigh(axis.PortIndex, axis.StepPin);
  state.step_level = step_high;
  const bool active = axis.IsActiveLow ? !step_high : step_high;
  if (active && !state.in_pulse) {
    state.in_pulse = true;
    state.pulse_start = now;
    const double setup = static_cast<double>(now - state.dir_changed);
    if (state.dir_changed_seen && setup < TicksFromMicroseconds(settings_->MinDirectionSetup_us)) {
      Flag(n, TimingFault::DirectionSetup, now, setup);
    }
    const double since = static_cast<double>(now - state.last_step);
    if (state.stepped && settings_->MaxStepRate_hz > 0 &&
        since < kTicksPerSecond / settings_->MaxStepRate_hz) {
      Flag(n, TimingFault::StepRate, now, since);
    }
    state.last_step = now;
    state.stepped = true;
    MoveMotor(n, dir_high != axis.LowIsPositive ? 1 : -1, now);
  } else if (!active && state.in_pulse) {
    state.in_pulse = false;
    const double width = static_cast<double>(now - state.pulse_start);
    if (width < TicksFromMicroseconds(settings_->MinPulseWidth_us)) {
      Flag(n, TimingFault::NarrowPulse, now, width);
    }
  }
}

void SimulatedMachine::DecodePhase(int n, std::uint64_t now) {
  const AxisConfig& axis = config_->Axis(n);
  if (axis.Phases < 1 || axis.Phases > kPhaseCount) return;
  SimAxisState& state = axes_[Index(n)];
  const std::uint16_t levels = out_levels_[static_cast<std::size_t>(axis.PortIndex - 1)];
  auto matches = [&](int phase) {
    const auto i = static_cast<std::size_t>(phase - 1);
    const auto driven = static_cast<std::uint16_t>(~axis.PhaseKeepMask[i] & 0x0FFF);
    return (levels & driven) == axis.PhaseOnMask[i];
  };
  if (state.phase == 0) {
    for (int phase = 1; phase <= axis.Phases; ++phase) {
      if (matches(phase)) {
        state.phase = phase;
        break;
      }
    }
    return;
  }
  if (matches(state.phase)) return;
  const int next = state.phase % axis.Phases + 1;
  const int previous = state.phase == 1 ? axis.Phases : state.phase - 1;
  int direction = 0;
  if (matches(next)) direction = 1;
  else if (matches(previous)) direction = -1;
  if (direction == 0) {
    // A pattern two or more phases away: the motor cannot follow. Resynchronise on it.
    for (int phase = 1; phase <= axis.Phases; ++phase) {
      if (matches(phase)) {
        Flag(n, TimingFault::PhaseSkip, now, 0);
        state.phase = phase;
        break;
      }
    }
    return;
  }
  const double since = static_cast<double>(now - state.last_step);
  if (state.stepped && settings_->MaxStepRate_hz > 0 &&
      since < kTicksPerSecond / settings_->MaxStepRate_hz) {
    Flag(n, TimingFault::StepRate, now, since);
  }
  state.last_step = now;
  state.stepped = true;
  state.phase = direction > 0 ? next : previous;
  MoveMotor(n, direction, now);
}

void SimulatedMachine::DecodeAxes(std::uint64_t now) {
  for (int n = 1; n <= config_->AxisCount() && n <= kMaxAxes; ++n) {
    const AxisConfig& axis = config_->Axis(n);
    if (axis.PortIndex < 1 || axis.PortIndex > 3) continue;
    if (axis.IsStepDir) DecodeStepDir(n, now);
    else DecodePhase(n, now);
  }
}

void SimulatedMachine::OnWrite(int port, std::uint16_t, std::uint8_t) {
  const std::uint64_t now = clock_->Peek();
  RunEvents(now);
  const auto i = static_cast<std::size_t>(port - 1);
  out_levels_[i] = static_cast<std::uint16_t>(
      ports_->Data(port) | (((ports_->Control(port) ^ 0x0B) & 0x0F) << 8));
  DecodeAxes(now);
  FollowOutputs(now);
}

}  // namespace moltrane
