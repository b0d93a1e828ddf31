/*
 * Keeps an output and an input image of each parallel port and moves them to and from the port
 * registers. InitPorts builds the images and masks from the configuration before it writes any
 * output image. After that, changes go into the images and mark the port dirty, and the write
 * methods send only dirty ports. Inputs are sampled into InputWord, where a set bit means active;
 * LineActive and StopInputActive judge that stored sample without touching the hardware.
 */
#include "motion/port_bank.h"

namespace moltrane {

namespace {
constexpr std::int8_t kInputUse = 1;
constexpr std::int8_t kOutputUse = 2;
constexpr int kControlPins[] = {1, 14, 16, 17};

bool ValidPort(int port) { return port >= 1 && port <= kPortCount; }
}  // namespace

// Records the first use of a pin; a second claim negates it, so a negative value marks a pin
// claimed more than once while its magnitude still tells the first kind. Further claims leave it
// negative. For example, an output pin claimed again goes from 2 to -2.
void PortBank::ClaimPin(int port, int pin, std::int8_t kind) {
  if (!ValidPort(port) || pin < 1 || pin > kPinCount) return;
  std::int8_t& use = Port(port).PinUse[static_cast<std::size_t>(pin)];
  if (use != 0) {
    if (use > 0) use = static_cast<std::int8_t>(-use);
  } else {
    use = kind;
  }
}

void PortBank::WriteImage(PortState& port, int number, std::uint16_t image) {
  const std::uint16_t base = PortBaseAddress(number);
  registers_->Write(base, DataByte(image));
  // The control register is left alone unless some line or axis on this port needs it, so the
  // control half of the image has no effect until ControlOutput is set.
  if (port.ControlOutput) registers_->Write(base + reg::kControlOffset, ControlByte(image));
  port.WrittenImage = image;
}

void PortBank::WriteOutputs() {
  for (int p = 1; p <= kPortCount; ++p) {
    PortState& port = Port(p);
    if (!port.PortDirty) continue;
    WriteImage(port, p, port.OutputImage);
    // With the pulse image level with the output image again, the next step starts from the
    // resting levels. Clearing the dirty flag ends the cycle for this port.
    port.PulseImage = port.OutputImage;
    port.PortDirty = false;
  }
}

// Sends the pulse image but leaves the port dirty, so that the WriteOutputs that follows finds the
// same ports and returns them to their output image, ending the pulse.
void PortBank::WritePulse() {
  for (int p = 1; p <= kPortCount; ++p) {
    PortState& port = Port(p);
    if (port.PortDirty) WriteImage(port, p, port.PulseImage);
  }
}

// Sends the output image without clearing the dirty flag or resetting the pulse image, so a
// prepared pulse can still follow through WritePulse.
void PortBank::WriteSetup() {
  for (int p = 1; p <= kPortCount; ++p) {
    PortState& port = Port(p);
    if (port.PortDirty) WriteImage(port, p, port.OutputImage);
  }
}

void PortBank::ReadInputs() {
  for (int p = 1; p <= kPortCount; ++p) {
    PortState& port = Port(p);
    // Port 1 is read even when no input line is configured on it; the others cost register reads
    // only when they carry one.
    if (p != 1 && !port.InputPortUsed) continue;
    const std::uint16_t base = PortBaseAddress(p);
    const std::uint8_t status = registers_->Read(base + reg::kStatusOffset);
    const std::uint8_t control = registers_->Read(base + reg::kControlOffset);
    port.RawInput = RawInputWord(status, control);
    // The mask drops pins that are not inputs, then the inversion makes active-low lines read 1
    // when active. An active-low pin at level 0 gives 0 ^ 1 = 1.
    port.InputWord = static_cast<std::uint16_t>((port.RawInput & port.InputMask) ^ port.InvertMask);
  }
}

bool PortBank::LineActive(int line) const {
  if (line < kFirstInputLine || line > kIoLineCount) return false;
  const IoLine& io_line = config_->Line(line);
  if (!ValidPort(io_line.PortIndex)) return false;
  return (Port(io_line.PortIndex).InputWord & io_line.PinMask) != 0;
}

// Samples one line afresh with a single register read, where ReadInputs takes two for each port it
// reads. Only the bits of that register are replaced in RawInput, so the port's other bits keep
// their last sample, and InputWord is rebuilt for later LineActive and StopInputActive calls.
bool PortBank::ReadLineActive(int line) {
  if (line < kFirstInputLine || line > kIoLineCount) return false;
  const IoLine& io_line = config_->Line(line);
  if (!ValidPort(io_line.PortIndex)) return false;
  PortState& port = Port(io_line.PortIndex);
  if (io_line.PortIndex == 1 || port.InputPortUsed) {
    const std::uint16_t base = PortBaseAddress(io_line.PortIndex);
    // Bits 0-4 of the words come from the status register, bits 5-8 from the control register.
    constexpr std::uint16_t kStatusBits = 0x1F;
    const bool from_status = (io_line.PinMask & kStatusBits) != 0;
    const std::uint16_t bits = from_status ? kStatusBits : static_cast<std::uint16_t>(0x1E0);
    const std::uint8_t value = registers_->Read(base + (from_status ? reg::kStatusOffset : reg::kControlOffset));
    const std::uint16_t raw = from_status ? RawInputWord(value, 0) : RawInputWord(0, value);
    port.RawInput = static_cast<std::uint16_t>((port.RawInput & ~bits) | (raw & bits));
    port.InputWord = static_cast<std::uint16_t>((port.RawInput & port.InputMask) ^ port.InvertMask);
  }
  return (port.InputWord & io_line.PinMask) != 0;
}

// Judges the last sample, so ReadInputs or ReadLineActive has to come first for a current answer.
// Bits outside ActiveStopMask are ignored.
bool PortBank::StopInputActive() const {
  for (const PortState& port : ports_) {
    if ((port.InputWord & port.ActiveStopMask) != 0) return true;
  }
  return false;
}

void PortBank::SetLine(int line, bool on) {
  if (line < 1 || line >= kFirstInputLine || run_state_->DryVerify()) return;
  const IoLine& io_line = config_->Line(line);
  if (!io_line.Enabled || !ValidPort(io_line.PortIndex)) return;
  PortState& port = Port(io_line.PortIndex);
  // Sets the bit when the wanted state matches the polarity: switching an active-low line on
  // compares true with false and clears the bit, switching it off sets it.
  if (on == io_line.ActiveHigh) port.OutputImage |= io_line.PinMask;
  else port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~io_line.PinMask);
  port.PortDirty = true;
  // Goes out at once, along with any other port that is dirty at that moment.
  WriteOutputs();
}

void PortBank::ResetExtendedControl() {
  // ECP mode field (bits 7-5) to 000, the standard mode; the low five bits as they were.
  for (int p = 1; p <= 2; ++p) {
    const auto address = static_cast<std::uint16_t>(PortBaseAddress(p) + reg::kExtendedControlOffset);
    registers_->Write(address, static_cast<std::uint8_t>(registers_->Read(address) & 0x1F));
  }
}

void PortBank::InitAxis(AxisConfig& axis) {
  if (!ValidPort(axis.PortIndex)) return;
  PortState& port = Port(axis.PortIndex);
  if (axis.IsStepDir) {
    ClaimPin(axis.PortIndex, axis.StepPin, kOutputUse);
    // The step pin rests at its inactive level: high for an active-low drive, low otherwise.
    if (axis.IsActiveLow) port.OutputImage |= axis.StepMask;
    else port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~axis.StepMask);
    if (IsControlMask(axis.StepMask)) port.ControlOutput = true;
    ClaimPin(axis.PortIndex, axis.DirPin, kOutputUse);
    // The direction pin starts at the level opposite to the positive direction.
    if (axis.LowIsPositive) port.OutputImage |= axis.DirMask;
    else port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~axis.DirMask);
    if (IsControlMask(axis.DirMask)) port.ControlOutput = true;
    port.DirectionBits |= axis.DirMask;
  } else if (axis.Phases >= 1 && axis.Phases <= kPhaseCount) {
    std::uint16_t driven = 0;
    for (int phase = 0; phase < axis.Phases; ++phase) {
      // A 0 bit in a keep mask is a bit that phase drives, so the inverted masks together give
      // every pin the axis uses. A keep mask of 0xFFF0 contributes 0x000F; the 0x0FFF limits the
      // result to the twelve output bits.
      driven |= static_cast<std::uint16_t>(~axis.PhaseKeepMask[static_cast<std::size_t>(phase)] &
                                           0x0FFF);
    }
    for (int bit = 0; bit < 12; ++bit) {
      const auto mask = static_cast<std::uint16_t>(1u << bit);
      if (driven & mask) ClaimPin(axis.PortIndex, OutputBitPin(mask), kOutputUse);
    }
    // CurrentPhase counts from 1 while the mask arrays count from 0, so phase 1 matches the entry
    // 0 pattern put into the image here.
    axis.CurrentPhase = 1;
    port.OutputImage = static_cast<std::uint16_t>((port.OutputImage & axis.PhaseKeepMask[0]) |
                                                  axis.PhaseOnMask[0]);
    if (IsControlMask(driven)) port.ControlOutput = true;
  }
  port.PortDirty = true;
}

void PortBank::InitPorts() {
  ResetExtendedControl();
  // Clears all images, masks and pin claims, so that a repeated call does not count the earlier
  // claims as duplicates.
  for (PortState& port : ports_) port = PortState{};

  for (int n = 1; n <= config_->AxisCount() && n <= kMaxAxes; ++n) InitAxis(config_->Axis(n));

  // Outputs go to their idle levels in the images only: the first register writes below carry
  // complete images, so no output glitches on while the others are being set up.
  for (int line = 1; line < kFirstInputLine; ++line) {
    const IoLine& io_line = config_->Line(line);
    if (!io_line.Enabled || !ValidPort(io_line.PortIndex)) continue;
    PortState& port = Port(io_line.PortIndex);
    ClaimPin(io_line.PortIndex, io_line.Pin, kOutputUse);
    if (IsControlMask(io_line.PinMask)) port.ControlOutput = true;
    if (io_line.ActiveHigh) port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~io_line.PinMask);
    else port.OutputImage |= io_line.PinMask;
    port.PortDirty = true;
  }

  for (int line = kFirstInputLine; line <= kIoLineCount; ++line) {
    const IoLine& io_line = config_->Line(line);
    if (!io_line.Enabled || !ValidPort(io_line.PortIndex)) continue;
    PortState& port = Port(io_line.PortIndex);
    ClaimPin(io_line.PortIndex, io_line.Pin, kInputUse);
    // Any control pin used as input: its image bit stays 1 and the register is written, so
    // the open-collector pin is released high whatever the firmware left in the register.
    if (io_line.PinMask >= InputPinMask(1)) port.ControlOutput = true;
    port.InputPortUsed = true;
    port.InputMask |= io_line.PinMask;
    if (!io_line.ActiveHigh) port.InvertMask |= io_line.PinMask;
  }

  // Adds a line's pin to one of the stop masks of its port; a disabled line, or one without a
  // valid port, adds nothing and so can't stop a move through that mask.
  auto into = [this](int line, std::uint16_t PortState::*mask) {
    const IoLine& io_line = config_->Line(line);
    if (io_line.Enabled && ValidPort(io_line.PortIndex)) {
      Port(io_line.PortIndex).*mask |= io_line.PinMask;
    }
  };
  into(io::kEmergencyStop, &PortState::EStopMask);
  for (int line = io::kLimit1; line <= io::kLimit3; ++line) into(line, &PortState::LimitStopMask);
  for (int n = 1; n <= config_->AxisCount() && n <= kMaxAxes; ++n) {
    // Axis n uses the nth home switch line: axis 3 takes kHomeSwitch1 + 2.
    into(io::kHomeSwitch1 + n - 1, &PortState::HomeStopMask);
  }

  // Hooks run once the images and masks are built but before the first output write, so what they
  // change in the images goes out with it.
  for (auto& hook : HookAfterPortInit) hook(*this);

  if (!PortMonitorLockout) {
    for (int p = 1; p <= kPortCount; ++p) {
      PortState& port = Port(p);
      if (ForceFullIo) port.ControlOutput = true;
      if (ControlMode == ControlRegisterMode::AsConfigured) continue;
      const bool input = ControlMode == ControlRegisterMode::Input;
      for (int pin : kControlPins) {
        // Replaces whatever was claimed on the control pins, including a mark for a double claim.
        port.PinUse[static_cast<std::size_t>(pin)] = input ? kInputUse : kOutputUse;
        if (input) port.OutputImage |= OutputPinMask(pin);
        else port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~OutputPinMask(pin));
      }
    }
  }

  // Every port is marked, so even those without a configured line get a defined state.
  for (PortState& port : ports_) port.PortDirty = true;
  WriteOutputs();
  ReadInputs();

  // The drives are enabled last, after the step, direction and phase outputs have reached their
  // idle levels. During dry verification SetLine returns early and they stay off.
  for (int line = io::kDriveEnable1; line <= io::kDriveEnable3; ++line) SetLine(line, true);
}

}  // namespace moltrane
