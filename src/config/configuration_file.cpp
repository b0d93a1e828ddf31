/*
 * Moves the whole machine model from the configuration file and back, using one shared IniFile
 * that must be closed before it can be opened or created again. A load opens the file, checks the
 * axis count, fills settings, axes, I/O lines and jog data, runs the hooks, and closes with a
 * rewrite. A save starts an empty list, writes the same groups plus the persistent modes, runs its
 * hooks and closes.
 */
#include "config/configuration_file.h"

#include "config/config_axes.h"
#include "config/config_jog.h"
#include "config/config_settings.h"
#include "config/position_file.h"

namespace moltrane {

namespace {

// An empty directory stays empty, so the joined path remains relative instead of starting at the
// root.
std::string WithSeparator(const std::string& dir) {
  if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir;
  return dir + "/";
}

// A non-empty ToolDir already ends in a separator after NormalDirectory. With "TOOLS/", program
// base name "JOB" and ".TL" the path becomes "TOOLS/JOB.TL".
void DeriveToolPaths(MachineConfig& config) {
  GeneralConfig& general = config.General;
  const std::string dir =
      general.ToolDir.empty() ? WithSeparator(config.ProgramDirectory) : general.ToolDir;
  config.ToolFilePath = dir + config.ProgramBaseName + general.ToolExt;
  config.Working = WorkingPaths{general.ListDir, general.ListExt, general.ToolDir,
                                general.ToolExt, config.ToolFilePath, general.PointFilename};
}

// Closing is required even here, because an IniFile still loaded refuses the next Open. Settings
// read before the failure keep their new values; the axis count of 0 marks the load as failed.
ResultCode FailLoad(ConfigParts& parts, const std::string& file_name) {
  parts.config.General.NumberOfAxes = 0;
  parts.ini.Close(file_name, false);
  return ResultCode::Problem;
}

// NoType has no default plane, so the current one stays in force.
void SelectDefaultPlane(ConfigParts& parts) {
  const std::string block = DefaultPlaneBlock(parts.config.General.machine_type);
  if (block.empty()) return;
  if (parts.execute_block) {
    parts.execute_block(block);
  } else {
    parts.modal.plane = block == "G17" ? Plane::XY : Plane::XZ;
  }
}

}  // namespace

// A list made by Create has no file name until it is closed, so it is recognised by its first line
// instead.
bool HoldsConfiguration(const IniFile& ini, const MachineConfig& config) {
  if (!ini.Loaded()) return false;
  if (!ini.FileName().empty()) return ini.FileName() == config.ConfigFileName;
  return !ini.Lines().empty() && ini.Lines().front() == kConfigHeaderLine;
}

std::string DefaultPlaneBlock(MachineType type) {
  switch (type) {
    case MachineType::MillDrill: return "G17";
    case MachineType::LatheR:
    case MachineType::LatheD: return "G18";
    case MachineType::NoType: return "";
  }
  return "";
}

ResultCode LoadConfiguration(const std::string& file_name, ConfigParts& parts) {
  MachineConfig& config = parts.config;
  IniFile& ini = parts.ini;
  const std::string name = file_name.empty() ? config.ConfigFileName : file_name;
  // Open also fails while the list is still loaded. The model is untouched at this point,
  // including its axis count.
  if (!ini.Open(name)) {
    parts.problem.Set("Error opening " + name + ".");
    return ResultCode::Problem;
  }
  // Kept in 32 bits until the range is checked; narrowing first would turn 65537 into 1 and accept
  // it.
  const std::int32_t axes = ini.ReadInteger("NumberOfAxes", "General", 0);
  if (axes < 1 || axes > kMaxAxes) {
    parts.problem.Set("Number of Axes in " + name + " is bad");
    return FailLoad(parts, name);
  }
  config.General.NumberOfAxes = static_cast<std::int16_t>(axes);
  // Set before the hooks and the closing rewrite, since HoldsConfiguration compares the open file
  // with this name.
  config.ConfigFileName = name;

  for (const Setting* setting : LoadOrderSettings()) {
    if (!LoadSetting(*setting, ini, config, parts.problem)) return FailLoad(parts, name);
    if (setting->key == "ToolExt") DeriveToolPaths(config);
  }
  for (int n = 1; n <= axes; ++n) {
    if (!LoadAxis(ini, n, config.Axis(n), parts.problem)) return FailLoad(parts, name);
  }
  for (int n = 1; n <= kIoLineCount; ++n) {
    if (!LoadIoLine(ini, n, config.Line(n), parts.problem)) return FailLoad(parts, name);
  }
  LoadJogTables(ini, axes, config.Jog);
  LoadJogKeyMap(ini, config.JogKeys, parts.reporter);
  for (const ConfigHook& hook : config.HookAfterLoad) hook(ini);

  // The rewrite in normal form; the configuration is loaded whether or not it could be written
  // (the reason is in the trace).
  ini.Close(name, true);
  SelectDefaultPlane(parts);
  return ResultCode::Ok;
}

ResultCode SaveConfiguration(const std::string& file_name, ConfigParts& parts) {
  MachineConfig& config = parts.config;
  IniFile& ini = parts.ini;
  if (!ini.Create(std::string(kConfigHeaderLine))) {
    parts.problem.Set("Error, could not create ini file");
    return ResultCode::Problem;
  }
  if (!file_name.empty()) config.ConfigFileName = file_name;
  for (const Setting* setting : SaveOrderSettings()) SaveSetting(*setting, ini, config);
  const int axes = config.AxisCount();
  for (int n = 1; n <= axes && n <= kMaxAxes; ++n) {
    // Axis n pairs with the I/O line n - 1 places after kHomeSwitch1, so axis 1 uses kHomeSwitch1
    // itself.
    SaveAxis(ini, n, config.Axis(n), config.Line(io::kHomeSwitch1 - 1 + n).Enabled);
  }
  for (int n = 1; n <= kIoLineCount; ++n) SaveIoLine(ini, n, config.Line(n));
  SaveJogTables(ini, std::min(axes, kMaxAxes), config.Jog);
  SaveJogKeyMap(ini, config.JogKeys);
  WritePersistentModes(ini, parts.state, parts.modal);
  // Hooks must run before Close, which writes the list and then empties it.
  for (const ConfigHook& hook : config.HookAfterSave) hook(ini);
  if (!ini.Close(config.ConfigFileName, false)) {
    parts.problem.Set("Could not save " + config.ConfigFileName);
    return ResultCode::Problem;
  }
  return ResultCode::Ok;
}

}  // namespace moltrane
