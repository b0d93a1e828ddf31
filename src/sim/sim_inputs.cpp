// The input side of the simulated machine: switches, sensors and scheduled events.
#include <algorithm>
#include <cmath>

#include "sim/sim_machine.h"

namespace moltrane {

namespace {
// Negative times count as zero, because converting a negative double to an unsigned type is
// undefined; a fraction of a tick is dropped.
std::uint64_t TicksFromMs(double ms) {
  return static_cast<std::uint64_t>(std::max(0.0, ms) * 1.0e-3 * kTicksPerSecond);
}
}  // namespace

void SimulatedMachine::ScheduleEmergencyStop(std::uint64_t at_ticks, bool pressed) {
  events_.push_back({at_ticks, Event::EStop, pressed ? 1 : 0});
  // RunEvents stops at the first event still in the future, so the list must stay ordered by time.
  // The stable sort keeps events of the same tick in the order they were scheduled.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.at < b.at; });
}

void SimulatedMachine::ScheduleKey(std::uint64_t at_ticks, KeyCode key) {
  events_.push_back({at_ticks, Event::Key, key});
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.at < b.at; });
}

void SimulatedMachine::ScheduleJogEncoder(std::uint64_t at_ticks, int steps,
                                          std::uint64_t interval_ticks) {
  // The sign of steps gives the direction and its size the number of events: -3 steps at tick 1000
  // with interval 100 become three events of -1 at 1000, 1100 and 1200. Zero steps add none.
  const int direction = steps < 0 ? -1 : 1;
  for (int k = 0; k < std::abs(steps); ++k) {
    events_.push_back({at_ticks + static_cast<std::uint64_t>(k) * interval_ticks, Event::Encoder,
                       direction});
  }
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.at < b.at; });
}

void SimulatedMachine::ForceInput(int line, bool active) {
  if (line < kFirstInputLine || line > kIoLineCount) return;
  // 1 holds the line active, -1 holds it inactive and 0 leaves it to the simulated switch. The
  // kept register bytes must be forgotten, since they may still show the old level.
  forced_[static_cast<std::size_t>(line)] = active ? 1 : -1;
  ForgetInputReads();
}

void SimulatedMachine::ReleaseInput(int line) {
  if (line < kFirstInputLine || line > kIoLineCount) return;
  forced_[static_cast<std::size_t>(line)] = 0;
  ForgetInputReads();
}

void SimulatedMachine::Poll() { RunEvents(clock_->Peek()); }

void SimulatedMachine::RunEvents(std::uint64_t now) {
  std::size_t done = 0;
  // Handles the due events in time order and erases them together afterwards, so the indexes stay
  // valid during the loop.
  for (; done < events_.size() && events_[done].at <= now; ++done) {
    const Event& event = events_[done];
    switch (event.kind) {
      case Event::EStop: estop_ = event.value != 0; break;
      case Event::Key:
        if (keys_ != nullptr) keys_->Push(static_cast<KeyCode>(event.value));
        break;
      // Adding 4 keeps the remainder from going negative: from state 0, a step of -1 gives (0 - 1
      // + 4) % 4 = 3.
      case Event::Encoder: encoder_state_ = (encoder_state_ + event.value + 4) % 4; break;
    }
  }
  // With nothing due, the kept register bytes stay valid.
  if (done == 0) return;
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(done));
  ForgetInputReads();
}

// Until the delay has passed since the last output change, the answer is still the one that stood
// at that change.
bool SimulatedMachine::PlcAnswer(std::uint64_t now) const {
  return now - plc_changed_ >= TicksFromMs(settings_->PlcAnswer_ms) ? plc_out_ : plc_from_;
}

void SimulatedMachine::SettleClamp(std::uint64_t now) {
  // The sensors change only after the motor has run for the whole delay with the same direction;
  // stopped sooner, they keep their last state.
  if (clamp_motor_ && now - clamp_changed_ >= TicksFromMs(settings_->ClampSense_ms)) {
    clamp_closed_state_ = clamp_closing_;
    clamp_opened_state_ = !clamp_closing_;
  }
}

void SimulatedMachine::FollowOutputs(std::uint64_t now) {
  ForgetInputReads();
  const bool spindle = OutputLineActive(io::kSpindleOn);
  // Only the switch-on edge sets the start, so later writes with the spindle running do not shift
  // the index pulse.
  if (spindle && !spindle_on_) spindle_started_ = now;
  spindle_on_ = spindle;

  const bool plc = OutputLineActive(io::kPlcOut);
  if (plc != plc_out_) {
    // PlcAnswer reads the old output and its change time, so the answer is taken before both are
    // overwritten.
    plc_from_ = PlcAnswer(now);
    plc_out_ = plc;
    plc_changed_ = now;
  }

  const bool motor = OutputLineActive(io::kClampMotorOn);
  const bool closing = OutputLineActive(io::kClampClosed);
  if (motor != clamp_motor_ || closing != clamp_closing_) {
    // Records a clamp movement that finished without a sensor read in between; once the motor
    // state is overwritten, that could no longer be told.
    SettleClamp(now);
    clamp_motor_ = motor;
    clamp_closing_ = closing;
    clamp_changed_ = now;
  }
}

// Only time changes the inputs here: the spindle index over each turn, the PLC answer and the
// clamp sensors once their delays are over, and the scheduled events. Each moment is taken a few
// ticks early, so the rounding of a turn can never make a change come sooner than said.
std::uint64_t SimulatedMachine::InputsSteadyUntil(std::uint64_t now) const {
  constexpr std::uint64_t kMarginTicks = 4;
  std::uint64_t until = NextEventTick();
  // Keeps the earliest moment of change; one that is past or within the margin gives now, so no
  // span is promised.
  auto before = [&](double tick) {
    const double early = std::floor(tick) - static_cast<double>(kMarginTicks);
    if (early <= static_cast<double>(now)) until = now;
    else if (early < static_cast<double>(until)) until = static_cast<std::uint64_t>(early);
  };
  if (spindle_on_ && settings_->SpindleRpm > 0) {
    const double turn_ticks = 60.0 * kTicksPerSecond / settings_->SpindleRpm;
    const double turns = static_cast<double>(now - spindle_started_) / turn_ticks;
    const double whole = std::floor(turns);
    // With a 36 degree pulse the index rises at 0.9 of a turn: at 2.3 turns the next change is at
    // 2.9, at 2.95 turns it is the fall at 3.0. This must match the spindle index test in
    // SwitchActive.
    const double rise = whole + 1.0 - settings_->IndexPulseDegrees / 360.0;
    const double next = turns < rise ? rise : whole + 1.0;
    before(static_cast<double>(spindle_started_) + next * turn_ticks);
  }
  // A delay already over changes nothing more.
  const std::uint64_t plc_answers = plc_changed_ + TicksFromMs(settings_->PlcAnswer_ms);
  if (plc_out_ != plc_from_ && plc_answers > now) before(static_cast<double>(plc_answers));
  const std::uint64_t clamp_settles = clamp_changed_ + TicksFromMs(settings_->ClampSense_ms);
  if (clamp_motor_ && clamp_settles > now) before(static_cast<double>(clamp_settles));
  return until;
}

// Tells whether the line is active, before its polarity is applied. A forced state wins over every
// simulated source.
bool SimulatedMachine::SwitchActive(int line, std::uint64_t now) {
  const int forced = forced_[static_cast<std::size_t>(line)];
  if (forced != 0) return forced > 0;
  const int axes = config_->AxisCount();
  if (line == io::kEmergencyStop) return estop_;
  if (line >= io::kLimit1 && line <= io::kLimit3) {
    const int n = line - io::kLimit1 + 1;
    if (n > axes) return false;
    const SimAxisSettings& travel = settings_->Axes[Index(n)];
    const double at = axes_[Index(n)].table;
    // Standing exactly on either end of the travel does not trip the switch.
    return at < travel.TravelMin || at > travel.TravelMax;
  }
  if (line == io::kPlcIn) return PlcAnswer(now);
  if (line == io::kSpindleIndex) {
    if (!spindle_on_ || settings_->SpindleRpm <= 0) return false;
    const double turn_ticks = 60.0 * kTicksPerSecond / settings_->SpindleRpm;
    const double turns = static_cast<double>(now - spindle_started_) / turn_ticks;
    // Active over the last part of each turn, so a freshly started spindle reads inactive.
    return turns - std::floor(turns) >= 1.0 - settings_->IndexPulseDegrees / 360.0;
  }
  if (line == io::kTouchProbe) {
    const int n = settings_->ProbeAxis;
    return n >= 1 && n <= axes && axes_[Index(n)].table <= settings_->ProbeSurface;
  }
  // States 0 to 3 give A and B as 00, 10, 11, 01, so one step changes just one of the two lines.
  if (line == io::kJogEncoderA) return encoder_state_ == 1 || encoder_state_ == 2;
  if (line == io::kJogEncoderB) return encoder_state_ == 2 || encoder_state_ == 3;
  if (line == io::kClampSenseOpened || line == io::kClampSenseClosed) {
    SettleClamp(now);
    return line == io::kClampSenseClosed ? clamp_closed_state_ : clamp_opened_state_;
  }
  if (line >= io::kHomeSwitch1 && line <= kIoLineCount) {
    const int n = line - io::kHomeSwitch1 + 1;
    if (n > axes) return false;
    const SimAxisSettings& travel = settings_->Axes[Index(n)];
    if (!travel.HasHomeSwitch) return false;
    const double at = axes_[Index(n)].table;
    // The switch stays active at every position beyond it on the homing side.
    return config_->Axis(n).HomeDirection < 0 ? at <= travel.HomeSwitch : at >= travel.HomeSwitch;
  }
  return false;
}

bool SimulatedMachine::InputLineActive(int line) {
  if (line < kFirstInputLine || line > kIoLineCount) return false;
  const std::uint64_t now = clock_->Peek();
  RunEvents(now);
  return SwitchActive(line, now);
}

// The input line that decides each pin: the first enabled input line on it. Rebuilt whenever
// the ports are set up, so a register read neither searches the lines nor reads their settings.
void SimulatedMachine::MapInputLines() {
  input_lines_ = {};
  // Runs downwards so that the lowest-numbered line on a shared pin is written last and stays.
  for (int line = kIoLineCount; line >= kFirstInputLine; --line) {
    const IoLine& io_line = config_->Line(line);
    if (!io_line.Enabled || io_line.PortIndex < 1 || io_line.PortIndex > 3) continue;
    PinLines& lines = input_lines_[static_cast<std::size_t>(io_line.PortIndex - 1)];
    if (io_line.Pin < lines.line.size()) {
      lines.line[io_line.Pin] = static_cast<std::uint8_t>(line);
      lines.active_high[io_line.Pin] = io_line.ActiveHigh;
    }
  }
  MapKeptBytes();
}

void SimulatedMachine::OnExtendedControlWrite(int) {
  // Makes the next write that changes a pin call FollowOutputs even if it touches none of the
  // followed pins.
  ports_set_up_ = true;
  MapInputLines();
}

// Level of an input pin: the line on it decides (idle at its inactive level); a pin with
// nothing connected floats high.
bool SimulatedMachine::InputPinHigh(const PinLines& lines, int pin, std::uint64_t now) {
  const auto i = static_cast<std::size_t>(pin);
  const int line = lines.line[i];
  if (line == 0) return true;
  // The comparison applies the polarity: an active line reads high if it is active high and low
  // otherwise, and an inactive line the reverse.
  return SwitchActive(line, now) == lines.active_high[i];
}

}  // namespace moltrane
