/*
 * Saves the tool and fixture offset tables as an INI file and loads them back, or imports an older
 * plain list of numbers. Loading looks at the first line to choose between the two readers; on
 * either path the tables are cleared and filled, then the working tool directory and extension
 * follow the file and the program position is recomputed. Saving leaves out blank entries and
 * records the highest number written, which bounds the loop when loading.
 */
#include "config/offset_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "config/ini_value.h"

namespace moltrane {

namespace {

// In the entry's own units. An offset of this size or smaller counts as zero, both when deciding
// whether to keep an entry and when writing it.
constexpr double kOffsetWritten = 0.000001;
constexpr std::size_t kOldLineLength = 60;

// Offsets are stored by axis letter, not axis number: designator "X" gives the key "XOffset", so a
// value follows its letter if the axes are reordered.
std::string OffsetKey(const AxisConfig& axis) { return axis.Designator + "Offset"; }

// A description alone is enough to keep an entry whose offsets are all zero.
bool WorthWriting(const OffsetEntry& entry, int axes) {
  if (!entry.Description.empty()) return true;
  for (int n = 1; n <= axes; ++n) {
    if (std::fabs(entry.Offset[static_cast<std::size_t>(n - 1)]) > kOffsetWritten) return true;
  }
  return false;
}

// Writes the entries worth keeping; returns the highest number written (0 when none).
template <int Count>
int WriteTable(IniFile& ini, const MachineConfig& config, const OffsetTable<Count>& table,
               const std::string& prefix, bool with_invert) {
  // Axis() does not check its index, so the count is held to the size of the axis array.
  const int axes = std::min(config.AxisCount(), kMaxAxes);
  int last = 0;
  for (int number = 1; number <= Count; ++number) {
    const OffsetEntry& entry = table.Entry(number);
    // Numbers may have gaps. With only tools 2 and 5 worth keeping, sections Tool2 and Tool5 are
    // written and 5 is returned; loading then visits 1 to 5 and gives 1, 3 and 4 their defaults.
    if (!WorthWriting(entry, axes)) continue;
    const std::string section = prefix + std::to_string(number);
    if (!entry.Description.empty()) ini.WriteString("Description", section, entry.Description);
    ini.WriteBool("ImperialMeasure", section, entry.ImperialMeasure);
    if (with_invert) ini.WriteBool("InvertMotion", section, entry.InvertMotion);
    for (int n = 1; n <= axes; ++n) {
      const double offset = entry.Offset[static_cast<std::size_t>(n - 1)];
      if (std::fabs(offset) > kOffsetWritten) ini.WriteReal(OffsetKey(config.Axis(n)), section, offset);
    }
    last = number;
  }
  return last;
}

template <int Count>
void ReadTable(const IniFile& ini, const MachineConfig& config, const ModalState& modal,
               int last, const std::string& prefix, bool with_invert, OffsetTable<Count>& table) {
  // Only configured axes are assigned below, so the caller must clear the table first for the
  // remaining axes to be zero. A `last` of 0 reads nothing.
  const int axes = std::min(config.AxisCount(), kMaxAxes);
  for (int number = 1; number <= last && number <= Count; ++number) {
    OffsetEntry& entry = table.Entry(number);
    const std::string section = prefix + std::to_string(number);
    entry.Description = ini.ReadString("Description", section, "");
    entry.ImperialMeasure = ini.ReadBool("ImperialMeasure", section, modal.WorkInImperialSystem);
    if (with_invert) entry.InvertMotion = ini.ReadBool("InvertMotion", section, false);
    for (int n = 1; n <= axes; ++n) {
      entry.Offset[static_cast<std::size_t>(n - 1)] =
          ini.ReadReal(OffsetKey(config.Axis(n)), section, 0);
    }
  }
}

// One line of at most `limit` characters, without its line end; false at the end of the file.
bool ReadLine(std::FILE* in, std::size_t limit, std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::getc(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    // Characters past the limit are still consumed, so the next call starts on a new line rather
    // than in the middle of this one.
    if (line.size() < limit) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A blank line returns true with empty text; false means that not even a line end was left to
  // read.
  return any;
}

ResultCode ImportOldFormat(std::FILE* in, ConfigParts& parts, ToolTable& tools,
                           FixtureTable& fixtures) {
  ClearTools(tools, parts.modal);
  ClearFixtures(fixtures, parts.modal);
  std::string line;
  for (int number = 1; number <= kOldFormatTools; ++number) {
    std::array<double, kMaxAxes> values{};
    bool any = false;
    // All eight lines are read even after a bad one, otherwise every later tool would shift.
    for (double& value : values) {
      // A line that is missing or not a number counts as no offset.
      value = ReadLine(in, kOldLineLength, line) ? ParseIniReal(line).value_or(0) : 0;
      any = any || value != 0;
    }
    if (!any) continue;
    OffsetEntry& entry = tools.Entry(number);
    entry.Offset = values;
    entry.Description = "V3.x Import - Tool #" + std::to_string(number);
    // The old values are taken as inches, so a metric machine converts its linear axes when the
    // offsets are applied.
    entry.ImperialMeasure = true;
    entry.InvertMotion = false;
  }
  parts.problem.Set(
      "      Tool file is in v3.x format.|  Resave the file to convert it to v4.0a|   format.  "
      "Use caution, as the fixture|offsets (G54-59) behave differently in V4.");
  return ResultCode::Warning;
}

void FollowLoadedFile(const std::string& file_name, MachineConfig& config) {
  const std::filesystem::path path(file_name);
  std::string dir = path.parent_path().string();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // Four characters including the dot: ".tool" becomes ".too".
  const std::string ext = path.extension().string().substr(0, 4);
  if (!SameName(dir, config.Working.ToolDir)) config.Working.ToolDir = dir;
  if (!SameName(ext, config.Working.ToolExt)) config.Working.ToolExt = ext;
}

}  // namespace

ResultCode SaveOffsetFile(const std::string& file_name, ConfigParts& parts,
                          const ToolTable& tools, const FixtureTable& fixtures) {
  IniFile& ini = parts.ini;
  if (!ini.Create(kOffsetFileHeaderLine)) {
    parts.problem.Set("Could not save,|not enough memory");
    return ResultCode::Problem;
  }
  ini.WriteInteger("NumberOfAxes", "General", parts.config.AxisCount());
  ini.WriteInteger("LastTool", "General", WriteTable(ini, parts.config, tools, "Tool", true));
  ini.WriteInteger("LastFixture", "General",
                   WriteTable(ini, parts.config, fixtures, "Fixture", false));
  if (!ini.Close(file_name, false)) {
    parts.problem.Set("Unable to write file.");
    return ResultCode::Problem;
  }
  return ResultCode::Ok;
}

ResultCode OpenOffsetFile(const std::string& file_name, ConfigParts& parts, ToolTable& tools,
                          FixtureTable& fixtures) {
  std::FILE* in = std::fopen(file_name.c_str(), "rb");
  if (in == nullptr) {
    parts.reporter.Trace("Cannot open " + file_name + ": " + std::strerror(errno));
    parts.problem.Set("Could not find tool file");
    return ResultCode::Problem;
  }
  std::string first;
  // The file is opened in binary, so ReadLine removes the carriage return itself before the marker
  // is compared.
  ReadLine(in, kOldLineLength, first);
  if (SameName(TrimBlanks(first), kOldOffsetMarker)) {
    const ResultCode result = ImportOldFormat(in, parts, tools, fixtures);
    std::fclose(in);
    FollowLoadedFile(file_name, parts.config);
    ApplyOffsets(parts.config, parts.state, parts.modal, tools, fixtures);
    return result;
  }
  std::fclose(in);

  IniFile& ini = parts.ini;
  if (!ini.Open(file_name)) {
    parts.problem.Set("Could not open file");
    return ResultCode::Problem;
  }
  // A missing axis count reads as 0 and is refused below, while a missing LastTool or LastFixture
  // means the whole table is read.
  const std::int32_t axes = ini.ReadInteger("NumberOfAxes", "General", 0);
  std::int32_t last_tool = ini.ReadInteger("LastTool", "General", kToolCount);
  const std::int32_t last_fixture = ini.ReadInteger("LastFixture", "General", kFixtureCount);
  if (axes <= 0 || last_fixture > kFixtureCount) {
    parts.problem.Set("Invalid file!  No axes,| or too many fixtures.");
    ini.Close(file_name, false);
    return ResultCode::Problem;
  }
  // Emptied so that the tool check below can tell whether the axis warning has already been set.
  parts.problem.Clear();
  ResultCode result = ResultCode::Ok;
  if (axes != parts.config.AxisCount()) {
    result = ResultCode::Warning;
    parts.problem.Set(
        "Tooling is defined for a different number| of axes than exist on this machine. Data| "
        "loaded for all possible axes.");
  }
  if (last_tool > kToolCount) {
    result = ResultCode::Warning;
    if (parts.problem.Empty()) {
      parts.problem.Set("  More tooling is defined than that   |supported by this version of "
                        "Moltrane.|   The first " + std::to_string(kToolCount) +
                        " tools were loaded.");
    } else {
      parts.problem.Set("Multiple file problems.  All possibledata has been read.  Check Tools "
                        "and Fixtures before use.");
    }
    last_tool = kToolCount;
  }
  // Cleared only after the last check that can refuse the file, which keeps the old tables intact
  // on failure.
  ClearTools(tools, parts.modal);
  ClearFixtures(fixtures, parts.modal);
  ReadTable(ini, parts.config, parts.modal, last_tool, "Tool", true, tools);
  ReadTable(ini, parts.config, parts.modal, last_fixture, "Fixture", false, fixtures);
  ini.Close(file_name, false);
  FollowLoadedFile(file_name, parts.config);
  ApplyOffsets(parts.config, parts.state, parts.modal, tools, fixtures);
  return result;
}

}  // namespace moltrane
