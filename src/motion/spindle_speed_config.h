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

// Takes the map section of every file `ini` reads, and appends the section to the next file it
// writes after `ArmSpeedMapWrite` (the configuration file's load and save arm it, so tool files
// written through the same layer never get the map).
class SpeedMapSection {
 public:
  SpeedMapSection(SpeedMap& map, Reporter& reporter) : map_(&map), reporter_(&reporter) {}
  void Install(IniFile& ini);
  void ArmSpeedMapWrite() { armed_ = true; }

 private:
  SpeedMap* map_;
  Reporter* reporter_;
  bool armed_ = false;
};

}  // namespace moltrane
