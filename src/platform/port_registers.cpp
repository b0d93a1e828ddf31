/*
 * Maps an I/O address to its port number and register offset by testing the three bases in turn.
 */
#include "platform/port_registers.h"

namespace moltrane {

RegisterAddress DecodeRegisterAddress(std::uint16_t address) {
  constexpr std::uint16_t kBases[3] = {0x378, 0x278, 0x3BC};
  for (int port = 1; port <= 3; ++port) {
    const std::uint16_t base = kBases[port - 1];
    if (address >= base && address <= base + reg::kControlOffset) {
      return {port, static_cast<std::uint16_t>(address - base)};
    }
    // 0x77A is 0x378 + 0x402, so it gives port 1.
    if (port < 3 && address == base + reg::kExtendedControlOffset) {
      return {port, reg::kExtendedControlOffset};
    }
  }
  return {};
}

}  // namespace moltrane
