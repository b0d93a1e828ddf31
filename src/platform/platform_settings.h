#pragma once
// Which register backend the program uses, where each of the three ports is, where listings
// are printed and how jog mode learns which keys are held, kept in the configuration file's
// "Platform" section.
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
  // The keyboard whose keys jog mode reads as held: a device path, or a device's name as its
  // driver reports it; empty: every keyboard among the input devices.
  std::string held_keys_device;
  // Read the input devices although the program's terminal is not the active Linux console:
  // only for a machine PC whose graphical session is the machine's own, since keys typed into
  // any window then jog the machine.
  bool held_keys_any_terminal = false;
  // Without the input devices a key counts as held until its terminal repeats stop: the wait
  // after the press (the terminal's repeat delay) and after a repeat (its repeat interval).
  int key_repeat_first_ms = 700;
  int key_repeat_next_ms = 120;
};

// The range a key-repeat wait is read in; a value outside keeps the default.
constexpr int kKeyRepeatMinMs = 10, kKeyRepeatMaxMs = 5000;

// "Simulated", "ppdev", "Direct"; parsing ignores case and returns false for other texts.
const char* PortBackendName(PortBackend backend);
bool ParsePortBackend(const std::string& text, PortBackend& backend);

}  // namespace moltrane
