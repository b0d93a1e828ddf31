/*
 * Moves the simulated machine's settings between the configuration file and a SimSettings. One
 * table of key names and member pointers drives both directions for the plain real values, so load
 * and save use the same keys; the probe axis and the values of each axis follow it separately.
 * AttachSimSettings adds both functions to the configuration's hooks.
 */
#include "sim/sim_settings.h"

#include <string>

#include "config/ini_file.h"

namespace moltrane {

namespace {
struct RealKey {
  const char* key;
  double SimSettings::*field;
};

// One table for load and save.
constexpr RealKey kRealKeys[] = {
    {"MinPulseWidth(us)", &SimSettings::MinPulseWidth_us},
    {"MinDirectionSetup(us)", &SimSettings::MinDirectionSetup_us},
    {"MaxStepRate(Hz)", &SimSettings::MaxStepRate_hz},
    {"SpindleRPM", &SimSettings::SpindleRpm},
    {"IndexPulseDegrees", &SimSettings::IndexPulseDegrees},
    {"PLCAnswer(ms)", &SimSettings::PlcAnswer_ms},
    {"ClampSense(ms)", &SimSettings::ClampSense_ms},
    {"ProbeSurface", &SimSettings::ProbeSurface},
};

std::string AxisKey(int n, const char* name) { return "Axis " + std::to_string(n) + " " + name; }
}  // namespace

void LoadSimSettings(const IniFile& ini, SimSettings& settings) {
  // Starts from the defaults because each read below falls back on the field's present value;
  // without this, a key absent from the file would keep what an earlier load had left.
  settings = SimSettings{};
  for (const RealKey& entry : kRealKeys) {
    settings.*entry.field = ini.ReadReal(entry.key, kSimSection, settings.*entry.field);
  }
  settings.ProbeAxis = ini.ReadInteger("ProbeAxis", kSimSection, settings.ProbeAxis);
  // A number outside 0..kMaxAxes turns the probe surface off instead of moving it to the nearest
  // axis.
  if (settings.ProbeAxis < 0 || settings.ProbeAxis > kMaxAxes) settings.ProbeAxis = 0;
  for (int n = 1; n <= kMaxAxes; ++n) {
    SimAxisSettings& axis = settings.Axes[static_cast<std::size_t>(n - 1)];
    axis.TravelMin = ini.ReadReal(AxisKey(n, "TravelMin"), kSimSection, axis.TravelMin);
    axis.TravelMax = ini.ReadReal(AxisKey(n, "TravelMax"), kSimSection, axis.TravelMax);
    // The key's presence says that there is a switch, since 0 is a valid switch position.
    axis.HasHomeSwitch = ini.HasKey(AxisKey(n, "HomeSwitch"), kSimSection);
    axis.HomeSwitch = ini.ReadReal(AxisKey(n, "HomeSwitch"), kSimSection, 0);
  }
}

void SaveSimSettings(IniFile& ini, const SimSettings& settings) {
  for (const RealKey& entry : kRealKeys) {
    ini.WriteReal(entry.key, kSimSection, settings.*entry.field);
  }
  ini.WriteInteger("ProbeAxis", kSimSection, settings.ProbeAxis);
  for (int n = 1; n <= kMaxAxes; ++n) {
    const SimAxisSettings& axis = settings.Axes[static_cast<std::size_t>(n - 1)];
    const SimAxisSettings defaults;
    // Only what differs from the defaults, so an ordinary file stays short.
    if (axis.TravelMin != defaults.TravelMin) {
      ini.WriteReal(AxisKey(n, "TravelMin"), kSimSection, axis.TravelMin);
    }
    if (axis.TravelMax != defaults.TravelMax) {
      ini.WriteReal(AxisKey(n, "TravelMax"), kSimSection, axis.TravelMax);
    }
    if (axis.HasHomeSwitch) ini.WriteReal(AxisKey(n, "HomeSwitch"), kSimSection, axis.HomeSwitch);
  }
}

// The hooks hold `settings` by reference, so it must live for as long as the configuration may run
// them.
void AttachSimSettings(MachineConfig& config, SimSettings& settings) {
  config.HookAfterLoad.push_back([&settings](IniFile& ini) { LoadSimSettings(ini, settings); });
  config.HookAfterSave.push_back([&settings](IniFile& ini) { SaveSimSettings(ini, settings); });
}

}  // namespace moltrane
