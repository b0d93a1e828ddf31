#pragma once
// Which keys are held down, for jog mode and for the moves it starts: one byte per PC scan code
// (set 1), recorded under the jog keyboard table's remapping, so a remapped key acts everywhere
// as the key it is mapped to. Jog mode installs the source on entry, removes it around every
// dialog and on exit; while it is installed the terminal's keys reach nobody else.
#include <array>
#include <cstdint>
#include <string>

namespace moltrane {

// PC scan codes, set 1. Codes 1..88 are also the Linux key numbers; the extended keys of the
// PC's keyboard (sent with an E0 prefix) take the code of the key they duplicate.
namespace scan {
constexpr int kEsc = 1;
constexpr int kMinus = 12, kEquals = 13;  // the main keyboard's "-" and "="
constexpr int kTab = 15;
constexpr int kEnter = 28;
constexpr int kCtrl = 29;  // left or right
constexpr int kLeftShift = 42;
constexpr int kAlt = 56;  // left or right
constexpr int kHome = 71, kUp = 72, kPgUp = 73;
constexpr int kLeft = 75, kRight = 77;
constexpr int kEnd = 79, kDown = 80, kPgDn = 81;
constexpr int kIns = 82, kDel = 83;
constexpr int kF11 = 87, kF12 = 88;
constexpr int kCount = 128;
}  // namespace scan

// MappedCode of the jog keyboard table: the code each physical key acts as.
using ScanCodeMap = std::array<std::uint8_t, 128>;

// Every code acting as itself.
constexpr ScanCodeMap IdentityScanCodeMap() {
  ScanCodeMap map{};
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(i);
  return map;
}

class HeldKeys {
 public:
  virtual ~HeldKeys() = default;
  // Clears every key-down state and starts recording under `map`; false when it cannot. Keys
  // already down at this moment count only once pressed again.
  virtual bool Install(const ScanCodeMap& map) = 0;
  // Stops recording and releases every key. The sources made for the desktop also drop the
  // terminal's waiting input here, so no key typed during jog mode reaches the next dialog.
  virtual void Remove() = 0;
  virtual bool IsInstalled() const = 0;
  // Reads what has arrived (never blocks) and answers from the state then.
  virtual void Poll() = 0;
  virtual bool Down(int code) const = 0;  // 1..127, false outside
  // Sleeps until a key event may have arrived or `max_ms` passed (jog mode sleeps while no
  // key is held and nothing moves, never spinning a core). The caller shows its screen first.
  virtual void Wait(int max_ms) = 0;
  // "Held keys: input device " + path, or "Held keys: terminal key repeat".
  virtual std::string Method() const = 0;
};

}  // namespace moltrane
