#pragma once
// The configuration file's "Platform" section: which port backend, where each port is, the
// print command or print file, and the held keys of jog mode.
#include "config/machine_config.h"
#include "platform/platform_settings.h"

namespace moltrane {

class IniFile;

constexpr const char* kPlatformSection = "Platform";

// Missing or unreadable keys keep their defaults (the simulated machine).
void LoadPlatformSettings(const IniFile& ini, PlatformSettings& settings);
void SavePlatformSettings(IniFile& ini, const PlatformSettings& settings);
void AttachPlatformSettings(MachineConfig& config, PlatformSettings& settings);

// "$378", "0x378", "378h" or "378" (hex); false for anything else.
bool ParsePortAddress(const std::string& text, std::uint16_t& address);

}  // namespace moltrane
