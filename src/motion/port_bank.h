#pragma once
// The port bank: per port the output image, the pulse image and the input word; the writing of
// the images to the port registers, the reading of the inputs, the I/O lines and the stop masks.
// The step loop changes single bits between initialisations.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "config/machine_config.h"
#include "config/run_state.h"
#include "motion/port_pins.h"
#include "platform/port_registers.h"

namespace moltrane {

struct PortState {
  std::uint16_t OutputImage = 0x0F00;
  std::uint16_t PulseImage = 0x0F00;
  bool PortDirty = true;
  bool ControlOutput = false;
  bool InputPortUsed = false;
  std::uint16_t RawInput = 0;
  std::uint16_t InputWord = 0;
  std::uint16_t InputMask = 0;
  std::uint16_t InvertMask = 0;
  std::uint16_t EStopMask = 0;
  std::uint16_t LimitStopMask = 0;
  std::uint16_t HomeStopMask = 0;
  std::uint16_t ActiveStopMask = 0;
  // The image last written to the registers (what the pins show) and the direction bits of the
  // step-and-direction axes on this port: together they reveal a reversal before it is written.
  std::uint16_t WrittenImage = 0x0F00;
  std::uint16_t DirectionBits = 0;
  // Pin 1..25 (index 0 unused): 0 no use, 1 input, 2 output; negative when claimed twice, the
  // magnitude being the kind of the earlier claim.
  std::array<std::int8_t, kPinCount + 1> PinUse{};
};

// The port monitor's "Control Register Mode".
enum class ControlRegisterMode : std::uint8_t { AsConfigured = 0, Input = 1, Output = 2 };

class PortBank {
 public:
  PortBank(MachineConfig& config, const RunState& run_state, PortRegisters& registers)
      : config_(&config), run_state_(&run_state), registers_(&registers) {}

  // Rebuilds every image from the configuration, writes all ports, reads the inputs and
  // switches the three drive enables on.
  void InitPorts();
  void ReadInputs();
  // Input line 18..40 in the words of the last ReadInputs.
  bool LineActive(int line) const;
  // Reads only the register that carries input line 18..40 and refreshes that register's part
  // of its port's words: the cheap check of one line between blocks of a dry run.
  bool ReadLineActive(int line);
  // Output line 1..17; nothing during dry verification or for a disabled line.
  void SetLine(int line, bool on);
  // Dirty ports: images to the registers, pulse image := output image, dirty cleared.
  void WriteOutputs();
  // Dirty ports: pulse images to the registers; ports stay dirty.
  void WritePulse();
  // Dirty ports: output images to the registers without ending the pulse cycle (pulse images
  // and dirty flags kept). Puts a direction change on the pins ahead of its step.
  void WriteSetup();
  // Any port's InputWord AND ActiveStopMask.
  bool StopInputActive() const;

  PortState& Port(int port) { return ports_[static_cast<std::size_t>(port - 1)]; }
  const PortState& Port(int port) const { return ports_[static_cast<std::size_t>(port - 1)]; }
  PortRegisters& Registers() { return *registers_; }
  void SetRegisters(PortRegisters& registers) { registers_ = &registers; }
  MachineConfig& Config() { return *config_; }

  // Called by InitPorts after the I/O lines are set up (the speed controller claims its pins).
  std::vector<std::function<void(PortBank&)>> HookAfterPortInit;
  // Port monitor settings, applied by InitPorts unless locked out.
  bool ForceFullIo = false;  // "Force full I/O"
  ControlRegisterMode ControlMode = ControlRegisterMode::AsConfigured;
  bool PortMonitorLockout = false;

  // Claims a pin for a use (1 input, 2 output), recording a second claim as negative.
  void ClaimPin(int port, int pin, std::int8_t kind);

 private:
  void WriteImage(PortState& port, int number, std::uint16_t image);
  void ResetExtendedControl();
  void InitAxis(AxisConfig& axis);

  MachineConfig* config_;
  const RunState* run_state_;
  PortRegisters* registers_;
  std::array<PortState, kPortCount> ports_{};
};

}  // namespace moltrane
