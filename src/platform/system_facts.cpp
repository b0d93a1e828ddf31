#include "platform/system_facts.h"

#include <fstream>
#include <sstream>

namespace moltrane {

std::uint64_t LinuxSystemFacts::FreeMemoryBytes() {
  std::ifstream meminfo(proc_root_ + "/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  return 0;
}

std::array<std::uint16_t, 3> LinuxSystemFacts::ParallelPortBases() {
  // The kernel lists the ports it drives as parport0, parport1, ...; base-addr holds the base
  // and, for ECP ports, the extended base after it.
  std::array<std::uint16_t, 3> bases{};
  for (int n = 0; n < 3; ++n) {
    std::ifstream in(proc_root_ + "/sys/dev/parport/parport" + std::to_string(n) + "/base-addr");
    unsigned long base = 0;
    if (in >> base && base <= 0xFFFF) bases[static_cast<std::size_t>(n)] =
        static_cast<std::uint16_t>(base);
  }
  return bases;
}

}  // namespace moltrane
