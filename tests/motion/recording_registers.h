#pragma once
// Port registers that record every access, with settable status and control read values.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/port_registers.h"

namespace moltrane::testing {

struct RegisterWrite {
  std::uint16_t address;
  std::uint8_t value;
  bool operator==(const RegisterWrite&) const = default;
};

class RecordingRegisters final : public PortRegisters {
 public:
  std::uint8_t Read(std::uint16_t address) override {
    reads.push_back(address);
    auto found = values.find(address);
    return found == values.end() ? 0 : found->second;
  }
  void Write(std::uint16_t address, std::uint8_t value) override {
    writes.push_back({address, value});
    values[address] = value;
  }
  // The writes to one address, in order.
  std::vector<std::uint8_t> WritesTo(std::uint16_t address) const {
    std::vector<std::uint8_t> bytes;
    for (const auto& w : writes) {
      if (w.address == address) bytes.push_back(w.value);
    }
    return bytes;
  }

  std::map<std::uint16_t, std::uint8_t> values;
  std::vector<RegisterWrite> writes;
  std::vector<std::uint16_t> reads;
};

}  // namespace moltrane::testing
