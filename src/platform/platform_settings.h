#pragma once
// Which register backend the program uses and where each of the three ports is, kept in the
// configuration file's "Platform" section.
#include <array>
#include <cstdint>
#include <string>

namespace moltrane {

enum class PortBackend : std::uint8_t { Simulated, Ppdev, Direct };

struct PlatformSettings {
  PortBackend backend = PortBackend::Simulated;
  std::array<std::string, 3> devices{"/dev/parport0", "/dev/parport1", "/dev/parport2"};
  std::array<std::uint16_t, 3> addresses{0x378, 0x278, 0x3BC};
};

// "Simulated", "ppdev", "Direct"; parsing ignores case and returns false for other texts.
const char* PortBackendName(PortBackend backend);
bool ParsePortBackend(const std::string& text, PortBackend& backend);

}  // namespace moltrane
