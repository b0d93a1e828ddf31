/*
 * Carries axis positions, backlash directions and operator modes between the configuration file
 * and the live state. RestorePosition fills the state from the file and then hands it to
 * ApplyOffsets; SavePosition writes the same keys back, so key and section names must match on
 * both sides. Both turn off the loading of user variables before Open and do their reads or writes
 * between Open and Close. Neither returns a status, so a failure shows only in the report text.
 */
#include "config/position_file.h"

namespace moltrane {

namespace {

constexpr const char* kPersistent = "Persistent";
constexpr const char* kPosition = "POSITION";
constexpr const char* kLastBacklash = "LASTBACKLASH";

void ReadPersistentModes(const IniFile& ini, MachineState& state, ModalState& modal) {
  state.Halt_On_M01 = ini.ReadBool("Halt_On_M01", kPersistent, false);
  state.Execute_Slash = ini.ReadBool("Execute_Slash", kPersistent, true);
  state.Show_Backlash = ini.ReadBool("Show_Backlash", kPersistent, true);
  state.JogMode = ini.ReadBool("Jog Mode", kPersistent, true);
  // The general unit setting is only the fallback: with Metric on and no stored
  // WorkInImperialSystem the default is false, while a stored mode wins over it.
  const bool metric = ini.ReadBool("Metric", "General", false);
  modal.WorkInImperialSystem = ini.ReadBool("WorkInImperialSystem", kPersistent, !metric);
}

}  // namespace

void WritePersistentModes(IniFile& ini, const MachineState& state, const ModalState& modal) {
  ini.WriteBool("Halt_On_M01", kPersistent, state.Halt_On_M01);
  ini.WriteBool("Execute_Slash", kPersistent, state.Execute_Slash);
  ini.WriteBool("Show_Backlash", kPersistent, state.Show_Backlash);
  ini.WriteBool("Jog Mode", kPersistent, state.JogMode);
  ini.WriteBool("WorkInImperialSystem", kPersistent, modal.WorkInImperialSystem);
}

void RestorePosition(ConfigParts& parts, const ToolTable& tools, const FixtureTable& fixtures) {
  MachineConfig& config = parts.config;
  Reporter& reporter = parts.reporter;
  IniFile& ini = parts.ini;
  // Must come before Open: with the switch on, the [VARS] section hook could empty the variable
  // store and refill it while the file is read. The switch stays off on return.
  parts.vars.load_switch = false;
  const std::string& name = config.ConfigFileName;
  if (!ini.Open(name)) {
    reporter.ReportLine("Error! Position data not found.");
    return;
  }
  if (!config.Valid()) {
    ini.Close(name, false);
    reporter.ReportLine("Error! Position data not found.");
    return;
  }
  reporter.ReportText("Reading machine position from " + name + "..");
  const int axes = std::min(config.AxisCount(), kMaxAxes);
  // Axes and file keys count from 1, the position arrays from 0: axis 1 is key "1" and index 0.
  for (int n = 1; n <= axes; ++n) {
    reporter.ReportText(".");
    const std::string key = std::to_string(n);
    const auto i = static_cast<std::size_t>(n - 1);
    const double position = ini.ReadReal(key, kPosition, 0);
    parts.state.MachinePosition[i] = position;
    parts.state.CommandedPosition[i] = position;
    const std::int32_t direction = ini.ReadInteger(key, kLastBacklash, 0);
    AxisConfig& axis = config.Axis(n);
    // Checked while still 32 bits wide, because the cast to 16 bits would turn 65537 into a
    // plausible 1.
    if (direction < -1 || direction > 1) {
      axis.LastBacklashDir = 0;
      reporter.ReportLine("Unable to read backlash for axis \"" + axis.Designator + "\"");
    } else {
      axis.LastBacklashDir = static_cast<std::int16_t>(direction);
    }
  }
  ReadPersistentModes(ini, parts.state, parts.modal);
  ini.Close(name, false);
  // Runs after the positions and the modes are read, since it is handed both.
  ApplyOffsets(config, parts.state, parts.modal, tools, fixtures);
  // Makes the two positions agree on return, whatever ApplyOffsets did to either.
  parts.state.CommandedPosition = parts.state.MachinePosition;
  reporter.ReportLine("done.");
}

void SavePosition(ConfigParts& parts) {
  MachineConfig& config = parts.config;
  Reporter& reporter = parts.reporter;
  IniFile& ini = parts.ini;
  // The session's variables are newer than the file's, so opening it must not read the old section
  // over them.
  parts.vars.load_switch = false;
  // Without axes the file is not even opened, so the modes are not written either.
  if (config.AxisCount() <= 0) return;
  const std::string& name = config.ConfigFileName;
  reporter.ReportText((parts.state.NoPositionSave ? "(-NOPOS) Saving only persistent modes to "
                                                  : "Saving machine position to ") +
                      name + "..");
  if (!ini.Open(name)) {
    reporter.ReportLine("Unable to open!");
    return;
  }
  if (!parts.state.NoPositionSave) {
    const int axes = std::min(config.AxisCount(), kMaxAxes);
    for (int n = 1; n <= axes; ++n) {
      reporter.ReportText(".");
      const std::string key = std::to_string(n);
      const auto i = static_cast<std::size_t>(n - 1);
      ini.WriteReal(key, kPosition, parts.state.MachinePosition[i]);
      ini.WriteInteger(key, kLastBacklash, config.Axis(n).LastBacklashDir);
    }
  }
  WritePersistentModes(ini, parts.state, parts.modal);
  // The position of this run is lost when the file cannot be written: say so rather than
  // "done." (the reason is in the trace).
  if (!ini.Close(name, false)) {
    reporter.ReportLine("Could not save " + name);
    return;
  }
  reporter.ReportLine("done.");
}

}  // namespace moltrane
