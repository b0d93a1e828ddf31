#pragma once
// The parallel port registers as the PC addressed them: a byte at an I/O address. Ports 378h,
// 278h and 3BCh with data (base), status (base + 1), control (base + 2) and, for the first two,
// the extended control register (base + 402h). The step loop reaches the backend (simulated,
// ppdev or direct I/O) through one indirect call per register access.
#include <cstdint>

namespace moltrane {

namespace reg {
constexpr std::uint16_t kDataOffset = 0;
constexpr std::uint16_t kStatusOffset = 1;
constexpr std::uint16_t kControlOffset = 2;
constexpr std::uint16_t kExtendedControlOffset = 0x402;
}  // namespace reg

class PortRegisters {
 public:
  virtual ~PortRegisters() = default;
  virtual std::uint8_t Read(std::uint16_t address) = 0;
  virtual void Write(std::uint16_t address, std::uint8_t value) = 0;
};

// Which of the three ports (1..3) an address belongs to and which register it is; port 0 when
// the address is none of theirs.
struct RegisterAddress {
  int port = 0;
  std::uint16_t offset = 0;
};
RegisterAddress DecodeRegisterAddress(std::uint16_t address);

}  // namespace moltrane
