#pragma once
// The speed controller's and the speed map's sections of the configuration file.
//
// "[RotavelControl]": PortAddress, StepPin, DirectionPin, EnablePin, Configured; written only
// when the controller is configured.
// "[Speed_Map]" (read in any letter case): one point a line, map ":" value "=" rpm, map 1 first,
// an empty line between maps. The section is taken out of the line list as the file is read and
// appended when the file is written.
#include <string>
#include <vector>

#include "config/ini_file.h"
#include "motion/rotavel_controller.h"
#include "motion/speed_map.h"
#include "report/reporter.h"

namespace moltrane {

constexpr const char* kRotavelSection = "RotavelControl";

void LoadRotavelSettings(const IniFile& ini, RotavelSettings& settings);
void SaveRotavelSettings(IniFile& ini, const RotavelSettings& settings);

bool IsSpeedMapHeader(const std::string& line);
enum class SpeedMapLine { Added, InvalidData, NotAdded };
// One point line of the section into the map.
SpeedMapLine ReadSpeedMapLine(SpeedMap& map, const std::string& line);
// The section as written, header first, ending in an empty line.
std::vector<std::string> SpeedMapSectionLines(const SpeedMap& map);

// Takes the map section out of every file `ini` reads and appends it to every configuration
// file it writes (the offset files written through the same layer never get it). Install it
// after the user variable store's section, so that VARS stays the last section of the file.
void InstallSpeedMapSection(IniFile& ini, SpeedMap& map, const MachineConfig& config,
                            Reporter& reporter);

}  // namespace moltrane
