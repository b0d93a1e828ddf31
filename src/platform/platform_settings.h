#pragma once
// Which register backend the program uses, where each of the three ports is and where listings
// are printed, kept in the configuration file's "Platform" section.
#include <array>
#include <cstdint>
#include <string>

namespace moltrane {

enum class PortBackend : std::uint8_t { Simulated, Ppdev, Direct };

struct PlatformSettings {
  PortBackend backend = PortBackend::Simulated;
  std::array<std::string, 3> devices{"/dev/parport0", "/dev/parport1", "/dev/parport2"};
  std::array<std::uint16_t, 3> addresses{0x378, 0x278, 0x3BC};
  // The program a listing is printed through (its words split at blanks, the listing on its
  // standard input), unless `print_file` names a file or device that each listing replaces.
  std::string print_command = "lpr";
  std::string print_file;
};

// "Simulated", "ppdev", "Direct"; parsing ignores case and returns false for other texts.
const char* PortBackendName(PortBackend backend);
bool ParsePortBackend(const std::string& text, PortBackend& backend);

}  // namespace moltrane
