// The input registers of the simulated machine as the program reads them: the status register
// and the control register's read-back, each kept until something that decides it changes.
#include "sim/sim_machine.h"

namespace moltrane {

namespace {
bool IsLimitLine(int line) { return line >= io::kLimit1 && line <= io::kLimit3; }
bool IsHomeLine(int line) { return line >= io::kHomeSwitch1 && line <= kIoLineCount; }
bool IsTimedLine(int line) {
  return line == io::kSpindleIndex || line == io::kPlcIn || line == io::kClampSenseOpened ||
         line == io::kClampSenseClosed;
}
constexpr int kStatusPins[] = {10, 11, 12, 13, 15};
constexpr int kControlPins[] = {1, 14, 16, 17};
constexpr std::uint8_t kEveryAxis = 0xFF;
}  // namespace

void SimulatedMachine::MapKeptBytes() {
  axis_bytes_ = {};
  home_axes_ = {};
  timed_bytes_ = 0;
  for (int port = 1; port <= 3; ++port) {
    const PinLines& lines = input_lines_[static_cast<std::size_t>(port - 1)];
    auto map = [&](int kept, int pin) {
      const int line = lines.line[static_cast<std::size_t>(pin)];
      const auto bit = static_cast<std::uint8_t>(1u << kept);
      std::uint8_t axes = 0;
      if (IsLimitLine(line)) axes = static_cast<std::uint8_t>(1u << (line - io::kLimit1));
      // The probe axis is a setting, not part of the wiring: any axis may be the one to touch.
      if (line == io::kTouchProbe) axes = kEveryAxis;
      if (IsHomeLine(line)) {
        axes = static_cast<std::uint8_t>(1u << (line - io::kHomeSwitch1));
        home_axes_[static_cast<std::size_t>(kept)] |= axes;
      }
      for (int n = 1; n <= kMaxAxes; ++n) {
        if ((axes & (1u << (n - 1))) != 0) axis_bytes_[Index(n)] |= bit;
      }
      if (IsTimedLine(line)) timed_bytes_ |= bit;
    };
    for (int pin : kStatusPins) map(StatusKept(port), pin);
    for (int pin : kControlPins) map(ControlKept(port), pin);
  }
  ForgetInputReads();
}

// The homing directions of the axes whose home switches the byte shows: changed in the axis
// settings while the machine runs, they move those switches at once.
std::uint8_t SimulatedMachine::HomeDirections(int kept) const {
  const std::uint8_t axes = home_axes_[static_cast<std::size_t>(kept)];
  std::uint8_t negative = 0;
  for (int n = 1; axes >> (n - 1) != 0; ++n) {
    if ((axes & (1u << (n - 1))) != 0 && config_->Axis(n).HomeDirection < 0) {
      negative |= static_cast<std::uint8_t>(1u << (n - 1));
    }
  }
  return negative;
}

// A byte of a register with a time-based input holds only within the span of the clock where
// time alone changes nothing; past it the span is found afresh and every such byte computed
// again. Every other change that decides a byte forgets it where it happens.
void SimulatedMachine::FindSteadySpan(std::uint64_t now) {
  kept_fresh_ &= static_cast<std::uint8_t>(~timed_bytes_);
  steady_from_ = now;
  steady_until_ = InputsSteadyUntil(now);
}

void SimulatedMachine::Keep(int kept, std::uint8_t value, std::uint8_t written) {
  KeptByte& byte = kept_[static_cast<std::size_t>(kept)];
  byte.value = value;
  byte.written = written;
  byte.axis_count = config_->AxisCount();
  byte.home_directions = HomeDirections(kept);
  kept_fresh_ |= static_cast<std::uint8_t>(1u << kept);
}

std::uint8_t SimulatedMachine::StatusByte(int port) {
  const std::uint64_t now = Now();
  if (EventDue(now)) RunEvents(now);
  if (port < 1 || port > 3) return 0x07 | 0x78;  // no port: every pin floats high
  const int kept = StatusKept(port);
  if (!KeptFresh(kept, now)) Keep(kept, ComputeStatusByte(port, now), 0);
  return kept_[static_cast<std::size_t>(kept)].value;
}

std::uint8_t SimulatedMachine::ControlReadBack(int port, std::uint8_t written) {
  const std::uint64_t now = Now();
  if (EventDue(now)) RunEvents(now);
  if (port < 1 || port > 3) return static_cast<std::uint8_t>((written & 0xF0) | 0x0B);  // all low
  const int kept = ControlKept(port);
  if (!KeptFresh(kept, now) || kept_[static_cast<std::size_t>(kept)].written != written) {
    Keep(kept, ComputeControlReadBack(port, written, now), written);
  }
  return kept_[static_cast<std::size_t>(kept)].value;
}

std::uint8_t SimulatedMachine::ComputeStatusByte(int port, std::uint64_t now) {
  const PinLines& lines = input_lines_[static_cast<std::size_t>(port - 1)];
  auto bit = [&](int pin, int shift) { return InputPinHigh(lines, pin, now) ? 1u << shift : 0u; };
  // The port inverts pin 11 into S7 and the program takes S7 as read, so a line's levels on
  // pin 11 are the register's: the simulated switch drives S7 as the program counts levels.
  // A pin with nothing on it floats high, which S7 shows as 0.
  unsigned status = 0x07 | bit(15, 3) | bit(13, 4) | bit(12, 5) | bit(10, 6);
  if (lines.line[11] != 0 && InputPinHigh(lines, 11, now)) status |= 0x80;
  return static_cast<std::uint8_t>(status);
}

std::uint8_t SimulatedMachine::ComputeControlReadBack(int port, std::uint8_t written, std::uint64_t now) {
  const PinLines& lines = input_lines_[static_cast<std::size_t>(port - 1)];
  // Control pins are open collector: a pin reads high only when the port releases it and
  // nothing outside pulls it low. C0, C1 and C3 read inverted.
  auto level = [&](int pin) { return PinHigh(port, pin) && InputPinHigh(lines, pin, now); };
  unsigned control = written & 0xF0;
  if (!level(1)) control |= 0x01;
  if (!level(14)) control |= 0x02;
  if (level(16)) control |= 0x04;
  if (!level(17)) control |= 0x08;
  return static_cast<std::uint8_t>(control);
}

}  // namespace moltrane
