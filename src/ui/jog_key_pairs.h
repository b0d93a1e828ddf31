#pragma once
// The four key pairs of jog mode (Left/Right, Up/Down, PgUp/PgDn, "-"/"="), each on an axis
// chosen by the machine type, and the labels the panel shows for them.
#include <array>
#include <string>

#include "config/machine_config.h"

namespace moltrane {

struct KeyPair {
  int axis = 0;  // 0: no axis on this pair
  int sign = 1;  // the direction of Right, Up, PgUp and "="
  bool operator==(const KeyPair&) const = default;
};

constexpr int kKeyPairCount = 4;
using KeyPairs = std::array<KeyPair, kKeyPairCount>;

// By machine type; empty pairs then take, in pair order, the lowest axes on no pair; a pair on
// an axis with InvertJogKeys runs the other way.
KeyPairs AssignKeyPairs(const MachineConfig& config);
// The designator, followed by the axis's occurrence number when other axes share it ("X2").
std::string AxisLabel(const MachineConfig& config, int axis);
// Q: pair 4 on the next axis number (wrapping after the last) that is on none of pairs 1 to 3.
// Nothing changes when every axis is on those pairs.
void NextFourthPairAxis(const MachineConfig& config, KeyPairs& pairs);

}  // namespace moltrane
