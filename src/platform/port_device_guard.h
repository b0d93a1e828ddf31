#pragma once
// Whether a file name reaches one of the machine's parallel ports, so that a listing is never
// sent to the port that drives the motors. The machine's ports are the three the platform
// settings name, whatever the backend (a machine may stay wired while the simulated one runs):
// their ppdev devices, and the ports whose base address the system reports at a configured
// address. Refused are every ppdev device (/dev/parport*), the configured port devices under
// any name (links followed) and the printer devices /dev/lpN of those ports.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform_settings.h"

namespace moltrane {

struct CharacterDevice {
  unsigned major = 0;
  unsigned minor = 0;
  bool operator==(const CharacterDevice&) const = default;
};

// Linux's device numbers of the parallel port drivers.
constexpr unsigned kPpdevMajor = 99;      // /dev/parportN, minor N
constexpr unsigned kLinePrinterMajor = 6; // /dev/lpN, minor N

class DeviceLookup {
 public:
  virtual ~DeviceLookup() = default;
  // The character device a name leads to (links followed); none for other files and for a
  // name that does not exist.
  virtual std::optional<CharacterDevice> CharacterDeviceAt(const std::string& path) = 0;
  // Base addresses of parport0, parport1 and parport2 as the system reports them; 0 for none.
  virtual std::array<std::uint16_t, 3> ParallelPortBases() = 0;
};

class LinuxDeviceLookup final : public DeviceLookup {
 public:
  std::optional<CharacterDevice> CharacterDeviceAt(const std::string& path) override;
  std::array<std::uint16_t, 3> ParallelPortBases() override;
};

bool IsMachinePort(const std::string& path, const PlatformSettings& settings, DeviceLookup& lookup);

}  // namespace moltrane
