#pragma once
// PC keyboard codes as the BIOS delivered them: scan code in the high byte, character in the
// low byte (0 for extended keys). Every layer that reads keys speaks these codes; the terminal
// backend decodes escape sequences into them.
#include <cstdint>

namespace moltrane {

using KeyCode = std::uint16_t;

namespace keys {
constexpr KeyCode kEsc = 0x011B;
constexpr KeyCode kEnter = 0x1C0D;
constexpr KeyCode kBackspace = 0x0E08;
constexpr KeyCode kTab = 0x0F09;
constexpr KeyCode kSpace = 0x3920;
constexpr KeyCode kUp = 0x4800;
constexpr KeyCode kDown = 0x5000;
constexpr KeyCode kLeft = 0x4B00;
constexpr KeyCode kRight = 0x4D00;
constexpr KeyCode kHome = 0x4700;
constexpr KeyCode kEnd = 0x4F00;
constexpr KeyCode kPgUp = 0x4900;
constexpr KeyCode kPgDn = 0x5100;
constexpr KeyCode kIns = 0x5200;
constexpr KeyCode kDel = 0x5300;
constexpr KeyCode kF1 = 0x3B00;
constexpr KeyCode kF2 = 0x3C00;
constexpr KeyCode kF3 = 0x3D00;
constexpr KeyCode kF4 = 0x3E00;
constexpr KeyCode kF5 = 0x3F00;
constexpr KeyCode kF6 = 0x4000;
constexpr KeyCode kF7 = 0x4100;
constexpr KeyCode kF8 = 0x4200;
constexpr KeyCode kF9 = 0x4300;
constexpr KeyCode kF10 = 0x4400;
}  // namespace keys

constexpr char KeyChar(KeyCode key) { return static_cast<char>(key & 0xFF); }
constexpr std::uint8_t KeyScan(KeyCode key) { return static_cast<std::uint8_t>(key >> 8); }

}  // namespace moltrane
