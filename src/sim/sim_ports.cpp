#include "sim/sim_ports.h"

namespace moltrane {

namespace {
// Every register of the three ports lies between 278h and 77Ah (the first port's extended
// control register): the decoding of each address there, worked out once, so a register access
// of the step loop costs a table look-up instead of a search of the ports.
constexpr std::uint16_t kLowestAddress = 0x278;
constexpr std::uint16_t kHighestAddress = 0x378 + reg::kExtendedControlOffset;

struct AddressTable {
  AddressTable() {
    for (std::uint16_t a = kLowestAddress; a <= kHighestAddress; ++a) at[a - kLowestAddress] = DecodeRegisterAddress(a);
  }
  std::array<RegisterAddress, kHighestAddress - kLowestAddress + 1> at{};
};
const AddressTable& Addresses() {
  static const AddressTable table;
  return table;
}
inline RegisterAddress Decode(const RegisterAddress* decoded, std::uint16_t address) {
  if (address < kLowestAddress || address > kHighestAddress) return {};
  return decoded[address - kLowestAddress];
}
}  // namespace

SimulatedPorts::SimulatedPorts() : decoded_(Addresses().at.data()) {}

std::uint8_t SimulatedPorts::Read(std::uint16_t address) {
  const RegisterAddress where = Decode(decoded_, address);
  if (where.port == 0) return 0xFF;
  const std::size_t i = Index(where.port);
  switch (where.offset) {
    case reg::kDataOffset: return data_[i];
    // Nothing connected: the status pins float high, and S7 reads inverted.
    case reg::kStatusOffset: return watcher_ ? watcher_->StatusByte(where.port) : 0x7F;
    case reg::kControlOffset:
      return watcher_ ? watcher_->ControlReadBack(where.port, control_[i]) : control_[i];
    default: return ecr_[i];
  }
}

void SimulatedPorts::Write(std::uint16_t address, std::uint8_t value) {
  const RegisterAddress where = Decode(decoded_, address);
  if (where.port == 0) return;
  const std::size_t i = Index(where.port);
  switch (where.offset) {
    case reg::kDataOffset:
      data_[i] = value;
      ++data_writes_[i];
      break;
    case reg::kControlOffset:
      control_[i] = value;
      ++control_writes_[i];
      break;
    case reg::kStatusOffset: return;  // read-only
    default:
      ecr_[i] = value;
      if (watcher_ != nullptr) watcher_->OnExtendedControlWrite(where.port);
      return;
  }
  if (watcher_ != nullptr) watcher_->OnWrite(where.port, where.offset, value);
}

}  // namespace moltrane
