#pragma once
// The simulated backend of the port registers: a register file for the three ports. Every
// write is handed to the watcher (the simulated machine) with the time it happened; reads of
// status and control ask it for the levels its switches put on the input pins.
#include <array>
#include <cstdint>

#include "platform/port_registers.h"

namespace moltrane {

class RegisterWatcher {
 public:
  virtual ~RegisterWatcher() = default;
  // A data or control register of port 1..3 was written.
  virtual void OnWrite(int port, std::uint16_t offset, std::uint8_t value) = 0;
  // Levels of status bits 3-7 (pins 15, 13, 12, 10, 11 as the register shows them) and of the
  // control inputs, given what the port drives.
  virtual std::uint8_t StatusByte(int port) = 0;
  virtual std::uint8_t ControlReadBack(int port, std::uint8_t written) = 0;
  // The extended control register of port 1..2 was written: the port is being set up afresh,
  // perhaps wired anew.
  virtual void OnExtendedControlWrite(int /*port*/) {}
};

class SimulatedPorts final : public PortRegisters {
 public:
  SimulatedPorts();
  std::uint8_t Read(std::uint16_t address) override;
  void Write(std::uint16_t address, std::uint8_t value) override;

  void SetWatcher(RegisterWatcher* watcher) { watcher_ = watcher; }
  // Last byte written to a register of port 1..3 (data, control, extended control).
  std::uint8_t Data(int port) const { return data_[Index(port)]; }
  std::uint8_t Control(int port) const { return control_[Index(port)]; }
  std::uint8_t ExtendedControl(int port) const { return ecr_[Index(port)]; }
  int ControlWrites(int port) const { return control_writes_[Index(port)]; }
  int DataWrites(int port) const { return data_writes_[Index(port)]; }

 private:
  static std::size_t Index(int port) { return static_cast<std::size_t>(port - 1); }
  RegisterWatcher* watcher_ = nullptr;
  // The decoding of every register address from the lowest one, worked out once for all ports;
  // held here so that a register access does not ask whether it was worked out yet.
  const RegisterAddress* decoded_;
  std::array<std::uint8_t, 3> data_{};
  std::array<std::uint8_t, 3> control_{0x0C, 0x0C, 0x0C};  // firmware's usual reset value
  std::array<std::uint8_t, 3> ecr_{0x35, 0x35, 0};          // ECP mode field set, as found
  std::array<int, 3> control_writes_{};
  std::array<int, 3> data_writes_{};
};

}  // namespace moltrane
