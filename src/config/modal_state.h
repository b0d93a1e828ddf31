#pragma once
// The settings one block leaves for the next, and the unit conversions every handler uses.
#include <cstdint>

#include "config/cycle_memory.h"
#include "config/machine_config.h"

namespace moltrane {

enum class Plane : std::uint8_t { XY = 0, XZ = 1, YZ = 2 };
enum class FeedMode : std::uint8_t { PerMinute = 0, PerRevolution = 1, InverseTime = 2 };

struct ModalState {
  std::int16_t RememberedGCode = 80;
  bool incremental = false;  // G91 when true, G90 when false
  Plane plane = Plane::XY;
  bool WorkInImperialSystem = true;
  FeedMode feed_mode = FeedMode::PerMinute;
  double feed = 0;  // native units
  double spindle_speed = 0;  // rpm
  bool spindle_on = false;
  bool spindle_clockwise = false;
  bool coolant_a = false;
  bool coolant_b = false;
  std::int16_t tool_in_use = 0;     // 0 none, 1..60
  std::int16_t fixture_in_use = 0;  // 0 none (G53), 1..6 = G54..G59
  double feed_override = 1.0;
  double saved_feed_override = 1.0;
  CycleMemory cycle;

  // Program units start as the machine's native units.
  static ModalState Initial(const MachineConfig& config) {
    ModalState state;
    state.WorkInImperialSystem = config.General.ConfiguredAsImperial;
    return state;
  }
};

// Program units to native units.
constexpr double ToNativeUnits(double x, bool work_in_imperial, bool configured_as_imperial) {
  if (work_in_imperial == configured_as_imperial) return x;
  return configured_as_imperial ? x / kMillimetresPerInch : x * kMillimetresPerInch;
}
// Native units to program units.
constexpr double ToProgramUnits(double x, bool work_in_imperial, bool configured_as_imperial) {
  if (work_in_imperial == configured_as_imperial) return x;
  return configured_as_imperial ? x * kMillimetresPerInch : x / kMillimetresPerInch;
}
// A length stored with its own unit flag (the offset tables) to native units.
constexpr double FromUnits(double x, bool inch, bool configured_as_imperial) {
  return ToNativeUnits(x, inch, configured_as_imperial);
}

inline double ToNativeUnits(double x, const ModalState& modal, const MachineConfig& config) {
  return ToNativeUnits(x, modal.WorkInImperialSystem, config.General.ConfiguredAsImperial);
}
inline double ToProgramUnits(double x, const ModalState& modal, const MachineConfig& config) {
  return ToProgramUnits(x, modal.WorkInImperialSystem, config.General.ConfiguredAsImperial);
}

}  // namespace moltrane
