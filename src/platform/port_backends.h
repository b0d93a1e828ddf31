#pragma once
// Real parallel ports: through the Linux ppdev driver (/dev/parportN) or by direct port
// instructions (ioperm, inb/outb). Both serve the same register addresses as the PC had; each
// of the three ports is mapped to a device or to an address by the platform settings.
#include <array>
#include <cstdint>
#include <string>

#include "platform/port_registers.h"
#include "platform/port_system.h"

namespace moltrane {

// Why a port could not be opened, for the start-up message.
struct PortOpenFailure {
  int port = 0;         // 1..3
  std::string target;   // the device or the address text
  int error = 0;        // errno
  std::string Text() const;  // what went wrong and the remedy
};

// ppdev. The kernel's parport_pc driver passes control bytes through as register values (no
// inversion of its own: C0, C1 and C3 stay inverted by the port hardware, as on the PC), masks
// PPWCONTROL to bits 0-3 and answers PPRCONTROL from its copy of the last write, so inputs on
// control pins read back as written. The extended control register is the driver's: reads give
// 0 and writes are ignored (the driver keeps the port in compatible mode after PPCLAIM).
class PpdevPorts final : public PortRegisters {
 public:
  explicit PpdevPorts(PortSystemCalls& sys) : sys_(&sys) {}
  ~PpdevPorts() override;
  PpdevPorts(const PpdevPorts&) = delete;
  PpdevPorts& operator=(const PpdevPorts&) = delete;

  // Opens and claims the device of each port that names one (empty: the port is absent and
  // reads 0xFF). Stops at the first failure, leaving nothing open.
  bool Open(const std::array<std::string, 3>& devices, PortOpenFailure& failure);
  void CloseAll();
  bool IsOpen(int port) const { return fds_[static_cast<std::size_t>(port - 1)] >= 0; }

  std::uint8_t Read(std::uint16_t address) override;
  void Write(std::uint16_t address, std::uint8_t value) override;

 private:
  int Fd(int port) const { return fds_[static_cast<std::size_t>(port - 1)]; }
  PortSystemCalls* sys_;
  std::array<int, 3> fds_{-1, -1, -1};
};

// Direct port instructions. Each of the three register addresses of the PC maps to the
// configured base address of a real port (0: the port is absent).
class DirectPorts final : public PortRegisters {
 public:
  explicit DirectPorts(PortSystemCalls& sys) : sys_(&sys) {}
  ~DirectPorts() override;
  DirectPorts(const DirectPorts&) = delete;
  DirectPorts& operator=(const DirectPorts&) = delete;

  // ioperm for base..base+2 and, for ports 1 and 2, the extended control register.
  bool Open(const std::array<std::uint16_t, 3>& bases, PortOpenFailure& failure);
  void CloseAll();

  std::uint8_t Read(std::uint16_t address) override;
  void Write(std::uint16_t address, std::uint8_t value) override;

 private:
  std::uint16_t Target(std::uint16_t address) const;
  PortSystemCalls* sys_;
  std::array<std::uint16_t, 3> bases_{};
  std::array<bool, 3> granted_{};
};

}  // namespace moltrane
