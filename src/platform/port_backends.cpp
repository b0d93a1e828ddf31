/*
 * Carries register reads and writes to parallel ports in two ways: through ppdev ioctls on claimed
 * devices, or through port instructions on address ranges the kernel has granted. Both backends
 * open up to three ports as a unit: the first failure fills a PortOpenFailure and closes those
 * already open. Each access decodes the program's register address into a port and an offset; a
 * port that is not open reads as FFh and ignores writes. CloseAll runs before each Open and at
 * destruction, and may be repeated.
 */
#include "platform/port_backends.h"

#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace moltrane {

std::string PortOpenFailure::Text() const {
  std::string text = "Cannot open parallel port " + std::to_string(port) + " (" + target +
                     "): " + std::strerror(error) + ".";
  // A leading slash marks a ppdev device path; DirectPorts puts "address 378h" here instead, and
  // the advice on missing rights differs between the two.
  const bool device = !target.empty() && target[0] == '/';
  if (error == EACCES || error == EPERM) {
    text += device ? "  Add your user to the lp group and log in again,"
                   : "  Direct port access needs root or CAP_SYS_RAWIO,";
  } else if (error == ENOENT || error == ENODEV || error == ENXIO) {
    text += "  Load the parport_pc and ppdev modules or correct the Platform section,";
  } else if (error == EBUSY) {
    text += "  Another program holds the port,";
  } else {
    text += "  Check the Platform section of the configuration,";
  }
  text += " or run on the simulated machine (-SIM).";
  return text;
}

PpdevPorts::~PpdevPorts() { CloseAll(); }

bool PpdevPorts::Open(const std::array<std::string, 3>& devices, PortOpenFailure& failure) {
  CloseAll();
  for (int port = 1; port <= 3; ++port) {
    const std::string& device = devices[static_cast<std::size_t>(port - 1)];
    // An empty name leaves that port closed without failing the others.
    if (device.empty()) continue;
    const int fd = sys_->Open(device.c_str());
    // Failures come back as negated errno values, so -13 becomes EACCES.
    int error = fd < 0 ? -fd : 0;
    if (error == 0) {
      const int claimed = sys_->Ioctl(fd, PPCLAIM, nullptr);
      if (claimed != 0) {
        error = -claimed;
        // Closed here because the descriptor is not in fds_ yet and CloseAll would miss it.
        sys_->Close(fd);
      } else {
        // Data lines forward, whatever the port's last user left.
        int forward = 0;
        sys_->Ioctl(fd, PPDATADIR, &forward);
      }
    }
    if (error != 0) {
      failure = {port, device, error};
      CloseAll();
      return false;
    }
    fds_[static_cast<std::size_t>(port - 1)] = fd;
  }
  return true;
}

void PpdevPorts::CloseAll() {
  for (int& fd : fds_) {
    if (fd < 0) continue;
    sys_->Ioctl(fd, PPRELEASE, nullptr);
    sys_->Close(fd);
    fd = -1;
  }
}

std::uint8_t PpdevPorts::Read(std::uint16_t address) {
  const RegisterAddress where = DecodeRegisterAddress(address);
  if (where.port == 0 || Fd(where.port) < 0) return 0xFF;
  unsigned char value = 0;
  switch (where.offset) {
    case reg::kDataOffset: sys_->Ioctl(Fd(where.port), PPRDATA, &value); break;
    case reg::kStatusOffset: sys_->Ioctl(Fd(where.port), PPRSTATUS, &value); break;
    case reg::kControlOffset: sys_->Ioctl(Fd(where.port), PPRCONTROL, &value); break;
    default: return 0;  // the extended control register belongs to the driver
  }
  return value;
}

void PpdevPorts::Write(std::uint16_t address, std::uint8_t value) {
  const RegisterAddress where = DecodeRegisterAddress(address);
  if (where.port == 0 || Fd(where.port) < 0) return;
  unsigned char byte = value;
  // Only data and control are written; a write to any other register is dropped.
  if (where.offset == reg::kDataOffset) {
    sys_->Ioctl(Fd(where.port), PPWDATA, &byte);
  } else if (where.offset == reg::kControlOffset) {
    sys_->Ioctl(Fd(where.port), PPWCONTROL, &byte);
  }
}

DirectPorts::~DirectPorts() { CloseAll(); }

bool DirectPorts::Open(const std::array<std::uint16_t, 3>& bases, PortOpenFailure& failure) {
  CloseAll();
  // Stored only after CloseAll, which needs the old bases to give back the old ranges.
  bases_ = bases;
  for (int port = 1; port <= 3; ++port) {
    const auto i = static_cast<std::size_t>(port - 1);
    const std::uint16_t base = bases_[i];
    if (base == 0) continue;
    int result = sys_->Ioperm(base, 3, true);
    // Ports 1 and 2 also need their extended control register, a separate grant; port 3 is opened
    // without one.
    if (result == 0 && port < 3) {
      result = sys_->Ioperm(base + reg::kExtendedControlOffset, 1, true);
      // granted_ is still false for this port, so CloseAll would skip it; the first grant is
      // undone here.
      if (result != 0) sys_->Ioperm(base, 3, false);
    }
    if (result != 0) {
      char text[16];
      std::snprintf(text, sizeof text, "address %Xh", base);
      failure = {port, text, -result};
      CloseAll();
      return false;
    }
    granted_[i] = true;
  }
  return true;
}

void DirectPorts::CloseAll() {
  for (int port = 1; port <= 3; ++port) {
    const auto i = static_cast<std::size_t>(port - 1);
    if (!granted_[i]) continue;
    sys_->Ioperm(bases_[i], 3, false);
    if (port < 3) sys_->Ioperm(bases_[i] + reg::kExtendedControlOffset, 1, false);
    granted_[i] = false;
  }
}

// Maps the program's address to the configured one: with port 1 at base D000h, its register at
// offset 1 becomes D001h. 0 means no access, as a port with base 0 is never granted.
std::uint16_t DirectPorts::Target(std::uint16_t address) const {
  const RegisterAddress where = DecodeRegisterAddress(address);
  if (where.port == 0) return 0;
  const auto i = static_cast<std::size_t>(where.port - 1);
  if (!granted_[i]) return 0;
  return static_cast<std::uint16_t>(bases_[i] + where.offset);
}

std::uint8_t DirectPorts::Read(std::uint16_t address) {
  const std::uint16_t target = Target(address);
  return target == 0 ? 0xFF : sys_->InByte(target);
}

void DirectPorts::Write(std::uint16_t address, std::uint8_t value) {
  const std::uint16_t target = Target(address);
  // The offset comes from the program's address, since the target may lie at a base the decoder
  // does not know. Status writes are dropped, but unlike in PpdevPorts the extended control
  // register can be written.
  if (target != 0 && DecodeRegisterAddress(address).offset != reg::kStatusOffset) {
    sys_->OutByte(target, value);
  }
}

}  // namespace moltrane
