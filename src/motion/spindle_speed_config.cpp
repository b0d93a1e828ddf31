/*
 * Moves the controller settings and the speed maps between memory and the configuration file. The
 * settings are plain keys read and written by two functions, while the maps are free-form lines
 * and so travel through hooks on the file: one takes over the lines after the map header, the
 * other appends the section on saving. Lines that cannot be used are traced and skipped, so one
 * bad line does not stop the load.
 */
#include "motion/spindle_speed_config.h"

#include "config/configuration_file.h"
#include "config/ini_value.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace moltrane {

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The number must fill the whole text apart from outer blanks: " 12 " gives 12, while "12x", "+5"
// and a value too large for int give nothing.
std::optional<int> WholeNumber(const std::string& text) {
  const std::string t = Trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || error != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// Accepts what strtod reads to the last character, so "1.5e3" gives 1500 and "1500 rpm" gives
// nothing. A negative number passes here and is refused later by AddPoint.
std::optional<double> RealNumber(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return std::nullopt;
  return value;
}

}  // namespace

void LoadRotavelSettings(const IniFile& ini, RotavelSettings& settings) {
  const int port = PortIndexFromText(ini.ReadString("PortAddress", kRotavelSection, "$378"));
  // Index 0 means the address text matched no port; port 1 stands in, since the port bank indexes
  // its array with port - 1.
  settings.port = port != 0 ? port : 1;
  settings.step_pin = ini.ReadInteger("StepPin", kRotavelSection, 2);
  settings.direction_pin = ini.ReadInteger("DirectionPin", kRotavelSection, 3);
  settings.enable_pin = ini.ReadInteger("EnablePin", kRotavelSection, 4);
  settings.configured = ini.ReadBool("Configured", kRotavelSection, false);
}

void SaveRotavelSettings(IniFile& ini, const RotavelSettings& settings) {
  // A file without these entries loads as not configured, so nothing needs writing for a machine
  // that has no controller.
  if (!settings.configured) return;
  ini.WriteString("PortAddress", kRotavelSection, PortAddressText(settings.port));
  ini.WriteInteger("StepPin", kRotavelSection, settings.step_pin);
  ini.WriteInteger("DirectionPin", kRotavelSection, settings.direction_pin);
  ini.WriteInteger("EnablePin", kRotavelSection, settings.enable_pin);
  ini.WriteBool("Configured", kRotavelSection, settings.configured);
}

bool IsSpeedMapHeader(const std::string& line) { return SameName(TrimBlanks(line), "[SPEED_MAP]"); }

// Reads "map:position=rpm": "2:512=1500.00" ties position 512 of map 2 to 1500 rpm. InvalidData
// means the text or a number's range is wrong; NotAdded means the map itself refused the point,
// for a negative rpm or because it is full.
SpeedMapLine ReadSpeedMapLine(SpeedMap& map, const std::string& line) {
  const std::size_t colon = line.find(':');
  // The search starts at the colon, so an equals sign before it is not taken and the length
  // computed below cannot become negative.
  const std::size_t equals = line.find('=', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || equals == std::string::npos) return SpeedMapLine::InvalidData;
  const std::optional<int> number = WholeNumber(line.substr(0, colon));
  const std::optional<int> value = WholeNumber(line.substr(colon + 1, equals - colon - 1));
  const std::optional<double> rpm = RealNumber(line.substr(equals + 1));
  if (!number || *number < 1 || *number > SpeedMap::kMapCount || !value || *value < 1 ||
      *value > SpeedMap::kMaxValue || !rpm) {
    return SpeedMapLine::InvalidData;
  }
  return map.AddPoint(*number, *value, *rpm) ? SpeedMapLine::Added : SpeedMapLine::NotAdded;
}

// Gives the header, then the maps in order with a blank line between them and one at the end. An
// empty map leaves only its blank line. Speeds are rounded to two decimals, so 1234.567 is saved
// as 1234.57.
std::vector<std::string> SpeedMapSectionLines(const SpeedMap& map) {
  std::vector<std::string> lines{"[Speed_Map]"};
  for (int number = 1; number <= SpeedMap::kMapCount; ++number) {
    if (number > 1) lines.emplace_back();
    for (const SpeedPoint& point : map.Points(number)) {
      // Sized to the value: any real is accepted on reading, and a fixed buffer would cut a
      // huge one to a different number.
      const int size = std::snprintf(nullptr, 0, "%4.2f", point.rpm);
      std::string rpm(static_cast<std::size_t>(size), '\0');
      // The extra byte is the terminating null, which lands on the string's own terminator.
      std::snprintf(rpm.data(), rpm.size() + 1, "%4.2f", point.rpm);
      lines.push_back(std::to_string(number) + ":" + std::to_string(point.value) + "=" + rpm);
    }
  }
  lines.emplace_back();
  return lines;
}

// Both hooks hold references, so the map, the configuration and the reporter must outlive the file
// object's use of them.
void InstallSpeedMapSection(IniFile& ini, SpeedMap& map, const MachineConfig& config,
                            Reporter& reporter) {
  ini.AddSectionHook([&ini, &map, &reporter](const std::string& header) {
    if (!IsSpeedMapHeader(header)) return false;
    reporter.Trace("Reading SpeedMap from configuration file.");
    // Clearing first makes a reload replace the points; added twice, the same position would make
    // Prepare reject the map.
    map.ClearAll();
    ini.SetLineHandler([&map, &reporter](const std::string& line) {
      switch (ReadSpeedMapLine(map, line)) {
        case SpeedMapLine::Added:
          break;
        case SpeedMapLine::InvalidData:
          reporter.Trace(line + " Invalid Data");
          break;
        case SpeedMapLine::NotAdded:
          reporter.Trace(line + " Unable to add item to map.");
          break;
      }
    });
    return true;
  });
  ini.AddSaveHook([&ini, &map, &config, &reporter](std::vector<std::string>& lines) {
    if (!HoldsConfiguration(ini, config)) return;
    reporter.Trace("Writing SpeedMap to configuration file.");
    // The temporary vector lives until the loop ends, so its strings can be moved out.
    for (std::string& line : SpeedMapSectionLines(map)) lines.push_back(std::move(line));
  });
}

}  // namespace moltrane
