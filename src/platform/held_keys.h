#pragma once
// The keys held down right now, for jog mode: a source that records, per PC scan code, whether
// the key is down, while it is installed in front of the terminal's own key input.
#include <array>
#include <cstdint>
#include <string>
namespace moltrane {
namespace scan {  // PC scan codes, set 1
constexpr int kEsc = 1, kTab = 15, kMinus = 12, kEquals = 13, kAlt = 56, kLeft = 75, kRight = 77,
              kUp = 72, kDown = 80, kPgUp = 73, kPgDn = 81;  // add letters/digits you need: 1..88 are set 1
}
using ScanCodeMap = std::array<std::uint8_t, 128>;
class HeldKeys {
 public:
  virtual ~HeldKeys() = default;
  virtual bool Install(const ScanCodeMap& map) = 0;
  virtual void Remove() = 0;
  virtual bool IsInstalled() const = 0;
  virtual void Poll() = 0;
  virtual bool Down(int code) const = 0;
  virtual void Wait(int max_ms) = 0;
  virtual std::string Method() const = 0;
};
}
