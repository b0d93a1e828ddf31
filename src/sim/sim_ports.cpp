#include "sim/sim_ports.h"

namespace moltrane {

std::uint8_t SimulatedPorts::Read(std::uint16_t address) {
  const RegisterAddress where = DecodeRegisterAddress(address);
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
  const RegisterAddress where = DecodeRegisterAddress(address);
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
    default: ecr_[i] = value; return;
  }
  if (watcher_ != nullptr) watcher_->OnWrite(where.port, where.offset, value);
}

}  // namespace moltrane
