#pragma once
// The keys jog mode reads as held down, by PC scan code (set 1), and the table that records a
// physical key under the code it is remapped to.
#include "config/machine_config.h"
#include "platform/held_keys.h"

namespace moltrane::jog_key {

constexpr int kQ = 16, kW = 17, kE = 18, kR = 19, kT = 20, kY = 21, kU = 22, kO = 24, kP = 25;
constexpr int kA = 30, kS = 31, kD = 32, kF = 33, kG = 34, kH = 35, kJ = 36, kK = 37, kL = 38;
constexpr int kZ = 44, kX = 45, kC = 46, kV = 47, kB = 48, kN = 49, kM = 50;

// Digit key 1..9, 0 (element 10): codes 2..11.
constexpr int DigitCode(int element) { return element + 1; }

// The letter keys that select an axis by its designator.
struct AxisLetterKey {
  int code;
  char letter;
};
inline constexpr AxisLetterKey kAxisLetterKeys[] = {{kA, 'A'}, {kB, 'B'}, {kC, 'C'}, {kU, 'U'}, {kV, 'V'},
                                                    {kW, 'W'}, {kX, 'X'}, {kY, 'Y'}, {kZ, 'Z'}};

inline ScanCodeMap KeyMapOf(const JogKeyMap& keys) {
  ScanCodeMap map{};
  for (std::size_t c = 0; c < map.size(); ++c) map[c] = keys.Entry[c].MappedCode & 0x7F;
  return map;
}

}  // namespace moltrane::jog_key
