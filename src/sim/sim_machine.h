#pragma once
// The simulated machine: reads the output registers as real drives would and drives the input
// pins as real switches would. It decodes each axis's step and direction (or phase) outputs
// into motor steps, models the mechanical lash between motor and table, flags timing a real
// drive would not accept, and puts limit, home, probe, spindle index, PLC and clamp signals and
// scheduled events on the inputs. It learns time from the tick source the program uses, and
// tells that clock when its next scheduled event is due, so a virtual clock never sleeps past it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/machine_config.h"
#include "platform/key_queue.h"
#include "platform/tick_source.h"
#include "sim/sim_ports.h"
#include "sim/sim_settings.h"

namespace moltrane {

enum class TimingFault : std::uint8_t { NarrowPulse, DirectionSetup, StepRate, PhaseSkip };

struct TimingViolation {
  int axis = 0;
  TimingFault fault = TimingFault::NarrowPulse;
  std::uint64_t at_ticks = 0;
  double measured_us = 0;
};

struct SimAxisState {
  // Steps the drive took moving positive and negative: pulses that stayed active long enough,
  // counted when they end.
  std::int64_t steps_plus = 0;
  std::int64_t steps_minus = 0;
  double table = 0;  // native units: what a dial indicator reads
  // Internal decoding state.
  bool step_level = false;
  bool dir_level = false;
  // The direction level the drive acts on: the last one that had been stable for the set-up
  // time before a step.
  bool settled_dir_level = false;
  bool in_pulse = false;
  // Direction of the pulse being seen, as the drive latched it on the active edge; 0 for a
  // pulse already active when the observation began, which the drive did not see start.
  std::int8_t pulse_direction = 0;
  std::uint64_t pulse_start = 0;
  std::uint64_t last_step = 0;
  std::uint64_t dir_changed = 0;
  bool stepped = false;
  bool dir_changed_seen = false;
  int phase = 0;  // 1..Phases once seen
  double motor_origin = 0;
  // The controller did not know which side of the lash the table was on (LastBacklashDir 0)
  // and takes none up on the first move; the table is taken to be in contact on the side that
  // move pushes, as the controller assumes.
  bool lash_side_unknown = false;
  std::int64_t Steps() const { return steps_plus - steps_minus; }
};

class SimulatedMachine final : public RegisterWatcher, public ScheduledEvents {
 public:
  SimulatedMachine(const MachineConfig& config, const SimSettings& settings, TickSource& clock,
                   SimulatedPorts& ports, KeyQueue* keys = nullptr);
  ~SimulatedMachine() override;
  SimulatedMachine(const SimulatedMachine&) = delete;
  SimulatedMachine& operator=(const SimulatedMachine&) = delete;

  // Takes the pins, polarities and lash of the configuration as they are now; motors and table
  // at `positions` (native units), lash taken up on the side of each axis's LastBacklashDir.
  // Starts the observation afresh (counts and violations cleared): call after InitPorts.
  void Wire(const std::array<double, kMaxAxes>& positions = {});
  // After a later InitPorts (ports reset, another configuration): the new pins, polarities and
  // lash, with the motors and the table where they are.
  void Rewire();

  const SimAxisState& Axis(int axis) const { return axes_[Index(axis)]; }
  double MotorPosition(int axis) const;
  double TablePosition(int axis) const { return axes_[Index(axis)].table; }
  // The first violations (at most kKeptViolations, so a long run cannot fill memory) and the
  // count of all of them.
  static constexpr std::size_t kKeptViolations = 1000;
  const std::vector<TimingViolation>& Violations() const { return violations_; }
  std::uint64_t ViolationCount() const { return violation_count_; }
  void ClearViolations() {
    violations_.clear();
    violation_count_ = 0;
  }
  // Level (true = high) of output pin 1..25 of port 1..3 as last written.
  bool OutputPinHigh(int port, int pin) const;
  // Whether output line 1..17 is at its active level.
  bool OutputLineActive(int line) const;

  // Events a test schedules at a tick time of the clock.
  void ScheduleEmergencyStop(std::uint64_t at_ticks, bool pressed);
  void ScheduleKey(std::uint64_t at_ticks, KeyCode key);
  // `steps` quadrature steps (negative: the other way), one each `interval_ticks`.
  void ScheduleJogEncoder(std::uint64_t at_ticks, int steps, std::uint64_t interval_ticks);
  // Forces input line 18..40 active or back to its own behaviour.
  void ForceInput(int line, bool active);
  void ReleaseInput(int line);

  // Whether input line 18..40 is active now.
  bool InputLineActive(int line);
  // Delivers the events that are due (register accesses do this too).
  void Poll();

  // RegisterWatcher.
  void OnWrite(int port, std::uint16_t offset, std::uint8_t value) override;
  std::uint8_t StatusByte(int port) override;
  std::uint8_t ControlReadBack(int port, std::uint8_t written) override;
  // The ports are being set up afresh (start of InitPorts): the lines may sit on other pins.
  void OnExtendedControlWrite(int) override;

  // ScheduledEvents.
  std::uint64_t NextEventTick() const override { return events_.empty() ? kNone : events_.front().at; }
  void DeliverDueEvents(std::uint64_t now) override { RunEvents(now); }
  std::uint64_t InputsSteadyUntil(std::uint64_t now) const override;

 private:
  static std::size_t Index(int axis) { return static_cast<std::size_t>(axis - 1); }
  // Inline: the control register's read-back asks it for each of its pins.
  bool PinHigh(int port, int pin) const {
    if (port < 1 || port > 3) return false;
    return (out_levels_[static_cast<std::size_t>(port - 1)] & OutputPinMask(pin)) != 0;
  }
  void ReadOutputLevels();
  void ReadAxisLevels(int axis);
  void DecodeAxes(int port, std::uint16_t changed, std::uint64_t now);
  void DecodeStepDir(int axis, std::uint64_t now);
  void DecodePhase(int axis, std::uint64_t now);
  int MatchingPhase(int axis, int first) const;
  void MoveMotor(int axis, int direction, std::uint64_t now);
  void Flag(int axis, TimingFault fault, std::uint64_t now, double ticks);
  void RunEvents(std::uint64_t now);
  bool EventDue(std::uint64_t now) const { return !events_.empty() && events_.front().at <= now; }
  void FollowOutputs(std::uint64_t now);
  // The pins of `port` that carry the output lines FollowOutputs watches.
  std::uint16_t FollowedOutputPins(int port) const;
  bool PlcAnswer(std::uint64_t now) const;
  void SettleClamp(std::uint64_t now);
  // Per port, the input line that decides each pin 1..25 (0 none) and its active level.
  struct PinLines {
    std::array<std::uint8_t, 26> line{};
    std::array<bool, 26> active_high{};
  };
  // Taken from the configuration once per wiring: the lines move only when the ports are set up.
  void MapInputLines();
  bool InputPinHigh(const PinLines& lines, int pin, std::uint64_t now);
  bool SwitchActive(int line, std::uint64_t now);
  std::uint64_t Now() const { return virtual_clock_ != nullptr ? virtual_clock_->Peek() : clock_->Peek(); }
  std::uint8_t ComputeStatusByte(int port, std::uint64_t now);
  std::uint8_t ComputeControlReadBack(int port, std::uint8_t written, std::uint64_t now);

  // The input registers are read on every pass of the step loop and before every block, while
  // what decides them changes far more seldom. Each register's last byte is kept and computed
  // afresh only when something that decides it changed: the table of an axis whose switch is
  // on the register, a forced input, a delivered event, a followed output, the wiring (which
  // also takes up reloaded simulator settings), the control byte written, the axis count or a
  // homing direction, or, for a register with a time-based input on it, the clock leaving the
  // span in which time alone changes nothing.
  // Kept bytes 0..2: status of ports 1..3; 3..5: their control read-back.
  static constexpr int kKeptBytes = 6;
  static constexpr int StatusKept(int port) { return port - 1; }
  static constexpr int ControlKept(int port) { return port + 2; }
  struct KeptByte {
    std::uint8_t value = 0;
    // The control byte a read-back was computed for: the levels the port drives on the
    // control pins are the control register's.
    std::uint8_t written = 0;
    std::uint8_t home_directions = 0;  // bit per axis of its home switches: homing negative
    int axis_count = 0;
  };
  // What decides each kept byte, from the lines on its pins (MapInputLines).
  void MapKeptBytes();
  void ForgetInputReads() {
    kept_fresh_ = 0;
    steady_from_ = 1;
    steady_until_ = 0;
  }
  void ForgetAxisReads(int axis) { kept_fresh_ &= static_cast<std::uint8_t>(~axis_bytes_[Index(axis)]); }
  std::uint8_t HomeDirections(int kept) const;
  // Inline: every register read asks it, and nearly always the kept byte holds.
  bool KeptFresh(int kept, std::uint64_t now) {
    const auto bit = static_cast<std::uint8_t>(1u << kept);
    if ((timed_bytes_ & bit) != 0 && (now < steady_from_ || now > steady_until_)) FindSteadySpan(now);
    if ((kept_fresh_ & bit) == 0) return false;
    const KeptByte& byte = kept_[static_cast<std::size_t>(kept)];
    return byte.axis_count == config_->AxisCount() &&
           (home_axes_[static_cast<std::size_t>(kept)] == 0 || byte.home_directions == HomeDirections(kept));
  }
  void FindSteadySpan(std::uint64_t now);
  void Keep(int kept, std::uint8_t value, std::uint8_t written);

  struct Event {
    std::uint64_t at = 0;
    enum Kind : std::uint8_t { EStop, Key, Encoder } kind = EStop;
    int value = 0;
  };

  const MachineConfig* config_;
  const SimSettings* settings_;
  TickSource* clock_;
  // The same clock when it is the virtual one: every register write is stamped with its count.
  const VirtualTickSource* virtual_clock_;
  SimulatedPorts* ports_;
  KeyQueue* keys_;
  std::array<SimAxisState, kMaxAxes> axes_{};
  std::array<double, kMaxAxes> lash_{};
  std::array<std::uint16_t, 3> out_levels_{};  // output pin levels in the output bit map
  std::array<PinLines, 3> input_lines_{};
  std::array<bool, 3> control_written_{};
  std::vector<TimingViolation> violations_;
  std::uint64_t violation_count_ = 0;
  std::vector<Event> events_;
  bool estop_ = false;
  int encoder_state_ = 0;  // quadrature state 0..3
  std::array<int, kIoLineCount + 1> forced_{};  // 0 own behaviour, 1 active, -1 inactive
  // Output changes that inputs follow after a delay.
  bool plc_out_ = false;
  bool plc_from_ = false;
  std::uint64_t plc_changed_ = 0;
  bool clamp_motor_ = false;
  bool clamp_closing_ = false;
  std::uint64_t clamp_changed_ = 0;
  bool clamp_closed_state_ = false;
  bool clamp_opened_state_ = false;  // neither sensor until the clamp motor has run
  bool spindle_on_ = false;
  std::uint64_t spindle_started_ = 0;
  bool ports_set_up_ = true;  // set up afresh (InitPorts, Wire) since the last FollowOutputs
  std::array<KeptByte, kKeptBytes> kept_{};
  std::uint8_t kept_fresh_ = 0;  // bit per kept byte still equal to what a computation gives
  std::array<std::uint8_t, kMaxAxes> axis_bytes_{};  // kept bytes the table of each axis decides
  std::array<std::uint8_t, kKeptBytes> home_axes_{};  // axes whose home switch a kept byte shows
  std::uint8_t timed_bytes_ = 0;  // kept bytes that time alone can change
  // The span of clock counts over which time alone changes no input (empty: not known).
  std::uint64_t steady_from_ = 1;
  std::uint64_t steady_until_ = 0;
};

std::string TimingFaultText(TimingFault fault);

}  // namespace moltrane
