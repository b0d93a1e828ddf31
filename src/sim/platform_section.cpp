/*
 * Carries the platform settings between their struct and one section of the ini file. Loading
 * starts from the defaults and replaces them with what the file holds, keeping the default where
 * an address or wait is unusable; saving writes the same keys back. AttachPlatformSettings ties
 * both to the load and save of the machine configuration.
 */
#include "sim/platform_section.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "config/ini_file.h"

namespace moltrane {

namespace {
// PortKey(2, "Address") gives "Port2Address".
std::string PortKey(int port, const char* what) {
  return "Port" + std::to_string(port) + what;
}

// The settings that are plain texts, walked in this order by both the load and the save.
struct TextSetting {
  // The key and the member it fills stand in one row, so a row added to the table is both loaded
  // and saved.
  const char* key;
  std::string PlatformSettings::*member;
};
constexpr TextSetting kTextSettings[] = {
    {"PrintCommand", &PlatformSettings::print_command},
    {"PrintFile", &PlatformSettings::print_file},
    {"HeldKeysDevice", &PlatformSettings::held_keys_device},
};

constexpr const char* kAnyTerminalKey = "HeldKeysAnyTerminal";

struct WaitSetting {
  const char* key;
  int PlatformSettings::*member;
};
constexpr WaitSetting kWaitSettings[] = {
    {"KeyRepeatFirstWait(ms)", &PlatformSettings::key_repeat_first_ms},
    {"KeyRepeatNextWait(ms)", &PlatformSettings::key_repeat_next_ms},
};

// The longest text, "$FFFF", takes six bytes with its terminator. ParsePortAddress reads this form
// back.
std::string AddressText(std::uint16_t address) {
  char text[8];
  std::snprintf(text, sizeof text, "$%X", address);
  return text;
}
}  // namespace

// Reads hexadecimal with or without a mark: "$378", "0x378", "378h" and "378" all give 888. Spaces
// are dropped wherever they stand, and `address` is left alone when the text is refused.
bool ParsePortAddress(const std::string& text, std::uint16_t& address) {
  std::string digits;
  for (char c : text) {
    if (c != ' ') digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Only one mark is removed, so "$378H" keeps its H and fails the digit check.
  if (digits.rfind('$', 0) == 0) digits.erase(0, 1);
  else if (digits.rfind("0X", 0) == 0) digits.erase(0, 2);
  else if (!digits.empty() && digits.back() == 'H') digits.pop_back();
  // Four hex digits fill 16 bits exactly, so the cast below loses nothing. Leading zeros count:
  // "00378" is refused.
  if (digits.empty() || digits.size() > 4) return false;
  unsigned value = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // The letters are upper case by now, which the subtraction of 'A' relies on: "1F" gives 1,
    // then 1 * 16 + 15 = 31.
    value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10);
  }
  address = static_cast<std::uint16_t>(value);
  return true;
}

void LoadPlatformSettings(const IniFile& ini, PlatformSettings& settings) {
  // Clears what an earlier load left; the defaults then serve as fallbacks for the reads below.
  settings = PlatformSettings{};
  ParsePortBackend(ini.ReadString("PortBackend", kPlatformSection, "Simulated"), settings.backend);
  for (int port = 1; port <= 3; ++port) {
    const auto i = static_cast<std::size_t>(port - 1);
    settings.devices[i] = ini.ReadString(PortKey(port, "Device"), kPlatformSection, settings.devices[i]);
    std::uint16_t address = 0;
    const std::string text =
        ini.ReadString(PortKey(port, "Address"), kPlatformSection, AddressText(settings.addresses[i]));
    if (ParsePortAddress(text, address)) settings.addresses[i] = address;
  }
  for (const TextSetting& text : kTextSettings)
    settings.*text.member = ini.ReadString(text.key, kPlatformSection, settings.*text.member);
  settings.held_keys_any_terminal = ini.ReadBool(kAnyTerminalKey, kPlatformSection, settings.held_keys_any_terminal);
  for (const WaitSetting& wait : kWaitSettings) {
    const std::int32_t ms = ini.ReadInteger(wait.key, kPlatformSection, settings.*wait.member);
    // A wait out of range is ignored rather than brought to the nearest limit, so the default
    // stays.
    if (ms >= kKeyRepeatMinMs && ms <= kKeyRepeatMaxMs) settings.*wait.member = ms;
  }
}

void SavePlatformSettings(IniFile& ini, const PlatformSettings& settings) {
  ini.WriteString("PortBackend", kPlatformSection, PortBackendName(settings.backend));
  for (int port = 1; port <= 3; ++port) {
    const auto i = static_cast<std::size_t>(port - 1);
    ini.WriteString(PortKey(port, "Device"), kPlatformSection, settings.devices[i]);
    ini.WriteString(PortKey(port, "Address"), kPlatformSection, AddressText(settings.addresses[i]));
  }
  for (const TextSetting& text : kTextSettings) ini.WriteString(text.key, kPlatformSection, settings.*text.member);
  ini.WriteBool(kAnyTerminalKey, kPlatformSection, settings.held_keys_any_terminal);
  for (const WaitSetting& wait : kWaitSettings) ini.WriteInteger(wait.key, kPlatformSection, settings.*wait.member);
}

// The hooks hold `settings` by reference, so it must outlive every load and save of `config`. Each
// call adds another pair of hooks.
void AttachPlatformSettings(MachineConfig& config, PlatformSettings& settings) {
  config.HookAfterLoad.push_back([&settings](IniFile& ini) { LoadPlatformSettings(ini, settings); });
  config.HookAfterSave.push_back([&settings](IniFile& ini) { SavePlatformSettings(ini, settings); });
}

}  // namespace moltrane
