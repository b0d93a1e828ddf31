#pragma once
// Settings of the simulated machine, kept in the configuration file's "Simulator" section. The
// defaults let every configuration run: switches out of reach, no probe surface, drives that
// accept what a common stepper drive accepts.
#include <array>
#include <cstdint>

#include "config/machine_config.h"

namespace moltrane {

// Limit line n (19, 20, 21: "Limit 1" to "Limit 3") is wired to both travel ends of axis n.
struct SimAxisSettings {
  double TravelMin = -1.0e6;  // native units: the limit switch is active below
  double TravelMax = 1.0e6;   // and above
  // The home switch is active at and beyond HomeSwitch in the axis's homing direction. Off by
  // default, so that no configuration finds a switch where its machine has none.
  bool HasHomeSwitch = false;
  double HomeSwitch = 0;
};

struct SimSettings {
  double MinPulseWidth_us = 1.0;      // narrower step pulses are missed
  double MinDirectionSetup_us = 1.0;  // a step this soon after a direction change goes wrong
  double MaxStepRate_hz = 250000;     // faster steps are missed
  double SpindleRpm = 600;            // index pulses while the spindle output is on
  double IndexPulseDegrees = 10;      // the index input is active over this part of a turn
  double PlcAnswer_ms = 50;           // the PLC input follows the PLC output after this
  double ClampSense_ms = 500;         // the clamp sensors follow the clamp motor after this
  int ProbeAxis = 0;                  // 1..8; 0: no probe surface
  double ProbeSurface = 0;            // native units: touching at and below this
  std::array<SimAxisSettings, kMaxAxes> Axes{};
};

class IniFile;
// Reads the section (missing keys keep their defaults) and writes it back.
void LoadSimSettings(const IniFile& ini, SimSettings& settings);
void SaveSimSettings(IniFile& ini, const SimSettings& settings);
// Installs load and save hooks on the configuration for `settings`.
void AttachSimSettings(MachineConfig& config, SimSettings& settings);

constexpr const char* kSimSection = "Simulator";

}  // namespace moltrane
