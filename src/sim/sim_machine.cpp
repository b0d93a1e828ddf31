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
    : config_(&config),
      settings_(&settings),
      clock_(&clock),
      virtual_clock_(dynamic_cast<const VirtualTickSource*>(&clock)),
      ports_(&ports),
      keys_(keys) {
  ports_->SetWatcher(this);
  clock_->SetScheduledEvents(this);
  Wire();
}

SimulatedMachine::~SimulatedMachine() {
  clock_->RemoveScheduledEvents(this);
  ports_->SetWatcher(nullptr);
}

void SimulatedMachine::ReadOutputLevels() {
  for (int p = 1; p <= 3; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    out_levels_[i] = static_cast<std::uint16_t>(
        ports_->Data(p) | (((ports_->Control(p) ^ 0x0B) & 0x0F) << 8));
  }
}

void SimulatedMachine::ReadAxisLevels(int n) {
  const AxisConfig& axis = config_->Axis(n);
  SimAxisState& state = axes_[Index(n)];
  lash_[Index(n)] = std::fabs(axis.Backlash);
  if (axis.PortIndex < 1 || axis.PortIndex > 3) return;
  if (axis.IsStepDir) {
    const bool step_high = PinHigh(axis.PortIndex, axis.StepPin);
    state.step_level = step_high;
    state.in_pulse = axis.IsActiveLow ? !step_high : step_high;
    state.dir_level = PinHigh(axis.PortIndex, axis.DirPin);
    state.settled_dir_level = state.dir_level;
    state.pulse_direction = 0;
  } else {
    state.phase = MatchingPhase(n, 1);
  }
}

void SimulatedMachine::Wire(const std::array<double, kMaxAxes>& positions) {
  ClearViolations();
  ports_set_up_ = true;
  MapInputLines();
  ReadOutputLevels();
  for (int n = 1; n <= kMaxAxes; ++n) {
    const AxisConfig& axis = config_->Axis(n);
    SimAxisState& state = axes_[Index(n)];
    state = SimAxisState{};
    const double at = positions[Index(n)];
    // Moving positive leaves the motor one lash ahead of the table.
    state.motor_origin = axis.LastBacklashDir > 0 ? at + std::fabs(axis.Backlash) : at;
    state.lash_side_unknown = axis.LastBacklashDir == 0;
    state.table = at;
    ReadAxisLevels(n);
  }
}

void SimulatedMachine::Rewire() {
  ports_set_up_ = true;
  MapInputLines();
  ReadOutputLevels();
  for (int n = 1; n <= kMaxAxes; ++n) ReadAxisLevels(n);
}

// The phase 1..Phases whose pattern the pins show, searched from `first` on; 0 when none.
int SimulatedMachine::MatchingPhase(int n, int first) const {
  const AxisConfig& axis = config_->Axis(n);
  if (axis.Phases < 1 || axis.Phases > kPhaseCount) return 0;
  const std::uint16_t levels = out_levels_[static_cast<std::size_t>(axis.PortIndex - 1)];
  for (int k = 0; k < axis.Phases; ++k) {
    const int phase = (first - 1 + k) % axis.Phases + 1;
    const auto i = static_cast<std::size_t>(phase - 1);
    const auto driven = static_cast<std::uint16_t>(~axis.PhaseKeepMask[i] & 0x0FFF);
    if ((levels & driven) == axis.PhaseOnMask[i]) return phase;
  }
  return 0;
}

double SimulatedMachine::MotorPosition(int axis) const {
  const SimAxisState& state = axes_[Index(axis)];
  return state.motor_origin + static_cast<double>(state.Steps()) * config_->Axis(axis).StepIncrement;
}

bool SimulatedMachine::OutputPinHigh(int port, int pin) const { return PinHigh(port, pin); }

bool SimulatedMachine::OutputLineActive(int line) const {
  if (!io::IsOutput(line)) return false;
  const IoLine& io_line = config_->Line(line);
  if (!io_line.Enabled) return false;
  return PinHigh(io_line.PortIndex, io_line.Pin) == io_line.ActiveHigh;
}

void SimulatedMachine::Flag(int axis, TimingFault fault, std::uint64_t now, double ticks) {
  ++violation_count_;
  if (violations_.size() < kKeptViolations) violations_.push_back({axis, fault, now, Microseconds(ticks)});
}

void SimulatedMachine::MoveMotor(int axis, int direction, std::uint64_t) {
  SimAxisState& state = axes_[Index(axis)];
  ForgetAxisReads(axis);
  if (state.lash_side_unknown) {
    if (direction > 0) state.motor_origin += lash_[Index(axis)];
    state.lash_side_unknown = false;
  }
  if (direction > 0) ++state.steps_plus;
  else ++state.steps_minus;
  // The table follows the motor through a gap as wide as the lash: pushed from behind when
  // moving positive, from ahead when moving negative.
  const double motor = MotorPosition(axis);
  if (direction > 0) state.table = std::max(state.table, motor - lash_[Index(axis)]);
  else state.table = std::min(state.table, motor);
}

// A drive latches the direction on the active edge of a step pulse and takes the step only
// when the pulse stays active for its minimum width, so a step is counted when its pulse ends.
// A direction change closer to the edge than the set-up time is not seen by that step.
void SimulatedMachine::DecodeStepDir(int n, std::uint64_t now) {
  const AxisConfig& axis = config_->Axis(n);
  SimAxisState& state = axes_[Index(n)];
  // The pins in the output bit map, as the port bank drives them (DeriveAxisMasks).
  const std::uint16_t levels = out_levels_[static_cast<std::size_t>(axis.PortIndex - 1)];
  const bool dir_high = (levels & axis.DirMask) != 0;
  if (dir_high != state.dir_level) {
    // The level being left counts as settled when it held for the set-up time.
    if (!state.dir_changed_seen ||
        static_cast<double>(now - state.dir_changed) >= TicksFromMicroseconds(settings_->MinDirectionSetup_us)) {
      state.settled_dir_level = state.dir_level;
    }
    state.dir_level = dir_high;
    state.dir_changed = now;
    state.dir_changed_seen = true;
  }
  const bool step_high = (levels & axis.StepMask) != 0;
  state.step_level = step_high;
  const bool active = axis.IsActiveLow ? !step_high : step_high;
  if (active && !state.in_pulse) {
    state.in_pulse = true;
    state.pulse_start = now;
    const double setup = static_cast<double>(now - state.dir_changed);
    bool latched = dir_high;
    if (state.dir_changed_seen && setup < TicksFromMicroseconds(settings_->MinDirectionSetup_us)) {
      Flag(n, TimingFault::DirectionSetup, now, setup);
      latched = state.settled_dir_level;
    }
    state.pulse_direction = latched != axis.LowIsPositive ? 1 : -1;
  } else if (!active && state.in_pulse) {
    state.in_pulse = false;
    const int direction = state.pulse_direction;
    state.pulse_direction = 0;
    const double width = static_cast<double>(now - state.pulse_start);
    if (width < TicksFromMicroseconds(settings_->MinPulseWidth_us)) {
      Flag(n, TimingFault::NarrowPulse, now, width);
      return;
    }
    if (direction == 0) return;
    const double since = static_cast<double>(state.pulse_start - state.last_step);
    if (state.stepped && settings_->MaxStepRate_hz > 0 &&
        since < kTicksPerSecond / settings_->MaxStepRate_hz) {
      Flag(n, TimingFault::StepRate, state.pulse_start, since);
    }
    state.last_step = state.pulse_start;
    state.stepped = true;
    MoveMotor(n, direction, now);
  }
}

void SimulatedMachine::DecodePhase(int n, std::uint64_t now) {
  const AxisConfig& axis = config_->Axis(n);
  SimAxisState& state = axes_[Index(n)];
  const int seen = MatchingPhase(n, state.phase == 0 ? 1 : state.phase);
  // No pattern matches while a pattern spread over both registers is half written.
  if (seen == 0 || seen == state.phase) return;
  if (state.phase == 0) {
    state.phase = seen;
    return;
  }
  const int next = state.phase % axis.Phases + 1;
  const int previous = state.phase == 1 ? axis.Phases : state.phase - 1;
  const int direction = seen == next ? 1 : seen == previous ? -1 : 0;
  state.phase = seen;
  if (direction == 0) {
    // Two or more phases away: the motor cannot follow.
    Flag(n, TimingFault::PhaseSkip, now, 0);
    return;
  }
  const double since = static_cast<double>(now - state.last_step);
  if (state.stepped && settings_->MaxStepRate_hz > 0 &&
      since < kTicksPerSecond / settings_->MaxStepRate_hz) {
    Flag(n, TimingFault::StepRate, now, since);
  }
  state.last_step = now;
  state.stepped = true;
  MoveMotor(n, direction, now);
}

// Only the axes wired to the port just written can see a new level, and of those a step and
// direction axis only when its step or direction pin changed.
void SimulatedMachine::DecodeAxes(int port, std::uint16_t changed, std::uint64_t now) {
  const int count = std::min(config_->AxisCount(), kMaxAxes);
  for (int n = 1; n <= count; ++n) {
    const AxisConfig& axis = config_->Axis(n);
    if (axis.PortIndex != port) continue;
    if (!axis.IsStepDir) DecodePhase(n, now);
    else if ((changed & (axis.StepMask | axis.DirMask)) != 0) DecodeStepDir(n, now);
  }
}

std::uint16_t SimulatedMachine::FollowedOutputPins(int port) const {
  auto on_port = [&](int line) {
    const IoLine& io_line = config_->Line(line);
    return io_line.Enabled && io_line.PortIndex == port ? io_line.PinMask : std::uint16_t{0};
  };
  return static_cast<std::uint16_t>(on_port(io::kSpindleOn) | on_port(io::kPlcOut) |
                                    on_port(io::kClampMotorOn) | on_port(io::kClampClosed));
}

void SimulatedMachine::OnWrite(int port, std::uint16_t, std::uint8_t) {
  const std::uint64_t now = virtual_clock_ != nullptr ? virtual_clock_->Peek() : clock_->Peek();
  if (EventDue(now)) RunEvents(now);
  const auto i = static_cast<std::size_t>(port - 1);
  const auto levels = static_cast<std::uint16_t>(
      ports_->Data(port) | (((ports_->Control(port) ^ 0x0B) & 0x0F) << 8));
  // A write that leaves every pin as it was changes nothing a drive or a sensor sees.
  const auto changed = static_cast<std::uint16_t>(levels ^ out_levels_[i]);
  if (changed == 0) return;
  out_levels_[i] = levels;
  DecodeAxes(port, changed, now);
  // The inputs that follow outputs see only their own output pins: a step pulse leaves them be.
  // After the ports were set up afresh the lines may sit on other pins: then any change counts.
  if ((changed & FollowedOutputPins(port)) != 0 || ports_set_up_) {
    ports_set_up_ = false;
    FollowOutputs(now);
  }
}

}  // namespace moltrane
