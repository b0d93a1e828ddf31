#pragma once
// The bit maps that tie port image bits to connector pins, and the register bytes formed from
// them. Output map: bits 0-7 data D0-D7 (pins 2-9), bits 8-11 control C0-C3 (pins 1, 14, 16,
// 17). Input map: bits 0-4 status S3-S7 (pins 15, 13, 12, 10, 11), bits 5-8 control C0-C3.
#include <cstdint>

#include "config/machine_config.h"

namespace moltrane {

constexpr int kPortCount = 3;
constexpr int kPinCount = 25;

// Pin to bit: OutputPinMask and InputPinMask (machine_config.h). Bit to pin, 0 for anything
// that is not exactly one valid bit.
int OutputBitPin(std::uint16_t bit);
int InputBitPin(std::uint16_t bit);

// The control register byte for an output image: the interrupt-enable and direction bits stay
// 0, and the inverting lines C0, C1 and C3 are compensated so an image bit equals the pin level.
constexpr std::uint8_t ControlByte(std::uint16_t image) {
  return static_cast<std::uint8_t>(((image >> 8) & 0xCF) ^ 0x0B);
}
constexpr std::uint8_t DataByte(std::uint16_t image) {
  return static_cast<std::uint8_t>(image & 0xFF);
}
// The raw input word from the status and control bytes: S3-S7 to bits 0-4, C0-C3 to bits 5-8,
// the inverting control lines complemented; S7 (pin 11, inverted by the port) is taken as read.
constexpr std::uint16_t RawInputWord(std::uint8_t status, std::uint8_t control) {
  return static_cast<std::uint16_t>(((status >> 3) | (control << 5)) ^ 0x160);
}

constexpr bool IsControlMask(std::uint16_t output_mask) { return output_mask > 0x80; }

}  // namespace moltrane
