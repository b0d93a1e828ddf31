/*
 * Inverts the pin-to-mask functions by trying pins 1 to 25; zero is refused because a pin without
 * a mask would match it.
 */
#include "motion/port_pins.h"

namespace moltrane {

int OutputBitPin(std::uint16_t bit) {
  for (int pin = 1; pin <= kPinCount; ++pin) {
    if (bit != 0 && OutputPinMask(pin) == bit) return pin;
  }
  return 0;
}

int InputBitPin(std::uint16_t bit) {
  for (int pin = 1; pin <= kPinCount; ++pin) {
    if (bit != 0 && InputPinMask(pin) == bit) return pin;
  }
  return 0;
}

}  // namespace moltrane
