#pragma once
// The simulated Rotavel speed controller: watches the register writes on their way to the
// simulated machine and decodes its three pins as the device does. A rising edge of the step pin
// moves the setting one position, up while the direction pin is low and down while it is high,
// held at the ends 0 and 1023; the spindle runs while the enable pin is low.
#include <array>
#include <cstdint>

#include "platform/tick_source.h"
#include "sim/sim_ports.h"

namespace moltrane {

class SimSpeedController final : public RegisterWatcher {
 public:
  static constexpr int kTopPosition = 1023;

  // Writes and reads pass on to `inner` (the simulated machine) unchanged.
  explicit SimSpeedController(RegisterWatcher& inner) : inner_(&inner) {}

  // Port 1..3 and output pins of the controller; until wired it decodes nothing.
  void Wire(int port, int step_pin, int direction_pin, int enable_pin, int start_position = 0);

  int Position() const { return position_; }
  bool Enabled() const { return wired_ && !PinHigh(enable_pin_); }
  std::int64_t StepsUp() const { return steps_up_; }
  std::int64_t StepsDown() const { return steps_down_; }

  void OnWrite(int port, std::uint16_t offset, std::uint8_t value) override;
  std::uint8_t StatusByte(int port) override { return inner_->StatusByte(port); }
  std::uint8_t ControlReadBack(int port, std::uint8_t written) override {
    return inner_->ControlReadBack(port, written);
  }
  // The machine behind takes up the lines as the ports are set up anew.
  void OnExtendedControlWrite(int port) override { inner_->OnExtendedControlWrite(port); }

 private:
  bool PinHigh(int pin) const;

  RegisterWatcher* inner_;
  bool wired_ = false;
  int port_ = 1;
  int step_pin_ = 2;
  int direction_pin_ = 3;
  int enable_pin_ = 4;
  // Pin levels of the watched port in the output bit map; the control pins start as the
  // firmware's control byte 0Ch leaves them.
  std::uint16_t levels_ = 0x0700;
  bool step_high_ = false;
  int position_ = 0;
  std::int64_t steps_up_ = 0;
  std::int64_t steps_down_ = 0;
};

}  // namespace moltrane
