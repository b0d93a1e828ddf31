/*
 * Decides whether a path leads to a parallel port of the machine, first by the normalized name and
 * then by the device numbers behind it. IsMachinePort collects the parport numbers of the
 * configured ports through the DeviceLookup, because the same number N names both /dev/parportN
 * and /dev/lpN. The name tests can refuse a path even when no device node exists there at the
 * moment; the number tests catch links and nodes under other names.
 */
#include "platform/port_device_guard.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>

#include "platform/system_facts.h"

namespace moltrane {

namespace {

std::string Normal(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  // Purely textual: "/dev/../dev/lp0" becomes "/dev/lp0", but links stay unresolved and are left
  // to the device number tests.
  return absolute.lexically_normal().string();
}

// N of a name "<prefix>N"; none when the rest is not a number.
std::optional<unsigned> NumberAfter(const std::string& name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  unsigned number = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    // The bound is tested before each digit is added, so a long digit string is rejected before
    // the number can overflow.
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || number > 1000) return std::nullopt;
    number = number * 10 + static_cast<unsigned>(name[i] - '0');
  }
  return number;
}

// The parport numbers of the machine's ports.
std::set<unsigned> MachinePortNumbers(const PlatformSettings& settings, DeviceLookup& lookup) {
  std::set<unsigned> numbers;
  for (const std::string& device : settings.devices) {
    if (device.empty()) continue;
    const std::optional<CharacterDevice> found = lookup.CharacterDeviceAt(device);
    if (found && found->major == kPpdevMajor) {
      numbers.insert(found->minor);
    } else if (const std::optional<unsigned> n = NumberAfter(Normal(device), "/dev/parport")) {
      numbers.insert(*n);
    }
  }
  const std::array<std::uint16_t, 3> bases = lookup.ParallelPortBases();
  for (std::uint16_t address : settings.addresses) {
    // Configured 0x278 with reported bases {0x378, 0x278, 0} inserts 1; without the zero test an
    // unused address would match an absent port.
    for (std::size_t n = 0; n < bases.size(); ++n)
      if (address != 0 && bases[n] == address) numbers.insert(static_cast<unsigned>(n));
  }
  return numbers;
}

}  // namespace

std::optional<CharacterDevice> LinuxDeviceLookup::CharacterDeviceAt(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return std::nullopt;
  return CharacterDevice{major(info.st_rdev), minor(info.st_rdev)};
}

std::array<std::uint16_t, 3> LinuxDeviceLookup::ParallelPortBases() {
  LinuxSystemFacts facts;
  return facts.ParallelPortBases();
}

bool IsMachinePort(const std::string& path, const PlatformSettings& settings, DeviceLookup& lookup) {
  const std::string name = Normal(path);
  if (name.rfind("/dev/parport", 0) == 0) return true;
  for (const std::string& device : settings.devices)
    if (!device.empty() && Normal(device) == name) return true;
  const std::set<unsigned> numbers = MachinePortNumbers(settings, lookup);
  if (const std::optional<unsigned> n = NumberAfter(name, "/dev/lp"); n && numbers.count(*n) != 0) return true;

  const std::optional<CharacterDevice> device = lookup.CharacterDeviceAt(path);
  // A regular file, a pipe or a missing name ends here as no port.
  if (!device) return false;
  if (device->major == kPpdevMajor) return true;
  if (device->major == kLinePrinterMajor && numbers.count(device->minor) != 0) return true;
  for (const std::string& configured : settings.devices) {
    if (configured.empty()) continue;
    if (lookup.CharacterDeviceAt(configured) == device) return true;
  }
  return false;
}

}  // namespace moltrane
