/*
 * Decides which axis each of the four jog key pairs moves and in which direction. The machine type
 * claims pairs by designator first, then free axes fill the gaps, and only then is each axis's key
 * inversion applied. Axis numbers start at 1, and 0 marks an empty pair that callers have to skip.
 */
#include "ui/jog_key_pairs.h"

namespace moltrane {

namespace {

// The first axis whose designator is exactly `designator`; 0 when none.
int AxisNamed(const MachineConfig& config, const char* designator) {
  for (int axis = 1; axis <= config.AxisCount(); ++axis)
    if (config.Axis(axis).Designator == designator) return axis;
  return 0;
}

// Looks at the first `pair_count` pairs only, which lets the fourth pair be left out of the
// search.
bool OnAnyPair(const KeyPairs& pairs, int axis, int pair_count) {
  for (int p = 0; p < pair_count; ++p)
    if (pairs[static_cast<std::size_t>(p)].axis == axis) return true;
  return false;
}

int SignOf(const MachineConfig& config, int axis) { return config.Axis(axis).InvertJogKeys ? -1 : 1; }

}  // namespace

KeyPairs AssignKeyPairs(const MachineConfig& config) {
  KeyPairs pairs{};
  const int count = config.AxisCount();
  switch (config.General.machine_type) {
    case MachineType::LatheR:
    case MachineType::LatheD:
      pairs[0].axis = AxisNamed(config, "Z");
      pairs[1].axis = AxisNamed(config, "X");
      pairs[2].axis = AxisNamed(config, "W");
      pairs[3].axis = AxisNamed(config, "U");
      // The minus sign belongs to the X axis, so it is set only when X was found; an axis filled
      // in below keeps +1.
      if (config.General.machine_type == MachineType::LatheD && pairs[1].axis != 0) pairs[1].sign = -1;
      break;
    case MachineType::MillDrill:
      pairs[0].axis = AxisNamed(config, "X");
      pairs[1].axis = AxisNamed(config, "Y");
      pairs[2].axis = AxisNamed(config, "Z");
      for (const char* rotary : {"A", "B", "C"}) {
        if (int axis = AxisNamed(config, rotary); axis != 0) {
          pairs[3].axis = axis;
          break;
        }
      }
      break;
    case MachineType::NoType:
      for (int p = 0; p < kKeyPairCount; ++p) pairs[static_cast<std::size_t>(p)].axis = p + 1 <= count ? p + 1 : 0;
      break;
  }
  // On a lathe with X, Z and C as axes 1 to 3, the first two pairs hold 2 and 1, the third takes 3
  // and the fourth stays 0.
  for (KeyPair& pair : pairs) {
    if (pair.axis != 0) continue;
    for (int axis = 1; axis <= count; ++axis) {
      if (OnAnyPair(pairs, axis, kKeyPairCount)) continue;
      pair.axis = axis;
      break;
    }
  }
  for (KeyPair& pair : pairs)
    if (pair.axis != 0) pair.sign *= SignOf(config, pair.axis);
  return pairs;
}

// With designators X, Z, X, axis 3 is "X2" and axis 2 is plain "Z".
std::string AxisLabel(const MachineConfig& config, int axis) {
  const std::string& designator = config.Axis(axis).Designator;
  int shared = 0, occurrence = 0;
  for (int other = 1; other <= config.AxisCount(); ++other) {
    if (config.Axis(other).Designator != designator) continue;
    ++shared;
    if (other <= axis) ++occurrence;
  }
  return shared > 1 ? designator + std::to_string(occurrence) : designator;
}

void NextFourthPairAxis(const MachineConfig& config, KeyPairs& pairs) {
  const int count = config.AxisCount();
  int axis = pairs[3].axis;
  // With five axes and pairs 1 to 3 on axes 1 to 3, the fourth goes from 4 to 5, then past 1, 2
  // and 3 back to 4. The count bounds the search when no axis is free.
  for (int tried = 0; tried < count; ++tried) {
    axis = axis >= count ? 1 : axis + 1;
    if (OnAnyPair(pairs, axis, 3)) continue;
    pairs[3] = KeyPair{axis, SignOf(config, axis)};
    return;
  }
}

}  // namespace moltrane
