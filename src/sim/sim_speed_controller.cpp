/*
 * Rebuilds the watched port's output pin levels from the bytes written and counts a step when the
 * step pin goes from low to high between two writes. Each write then goes on to the inner watcher,
 * whatever its port.
 */
#include "sim/sim_speed_controller.h"

#include "config/machine_config.h"
#include "platform/port_registers.h"

namespace moltrane {

void SimSpeedController::Wire(int port, int step_pin, int direction_pin, int enable_pin,
                              int start_position) {
  wired_ = OutputPinMask(step_pin) != 0 && OutputPinMask(direction_pin) != 0 &&
           OutputPinMask(enable_pin) != 0;
  port_ = port;
  step_pin_ = step_pin;
  direction_pin_ = direction_pin;
  enable_pin_ = enable_pin;
  position_ = start_position;
  // The present level counts as the previous one, so a pin that is already high makes no step at
  // the next write.
  step_high_ = PinHigh(step_pin);
}

bool SimSpeedController::PinHigh(int pin) const { return (levels_ & OutputPinMask(pin)) != 0; }

void SimSpeedController::OnWrite(int port, std::uint16_t offset, std::uint8_t value) {
  if (port == port_) {
    // Each register replaces only its own half of the map: control byte 0Ch gives 0Ch ^ 0Bh = 07h,
    // stored as 0700h.
    if (offset == reg::kDataOffset) {
      levels_ = static_cast<std::uint16_t>((levels_ & 0xFF00) | value);
    } else if (offset == reg::kControlOffset) {
      // C0, C1 and C3 are inverted on the connector.
      levels_ = static_cast<std::uint16_t>((levels_ & 0x00FF) | (((value ^ 0x0B) & 0x0F) << 8));
    }
    if (wired_) {
      const bool step = PinHigh(step_pin_);
      if (step && !step_high_) {
        if (!PinHigh(direction_pin_)) {
          ++steps_up_;
          if (position_ < kTopPosition) ++position_;
        } else {
          ++steps_down_;
          if (position_ > 0) --position_;
        }
      }
      step_high_ = step;
    }
  }
  inner_->OnWrite(port, offset, value);
}

}  // namespace moltrane
