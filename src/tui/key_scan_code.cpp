#include "tui/key_scan_code.h"

namespace moltrane {

namespace {

// Key words whose high byte is not the key's own scan code.
struct Moved {
  std::uint8_t word, scan;
};
constexpr Moved kMoved[] = {
    {0x73, 0x4B}, {0x74, 0x4D}, {0x75, 0x4F}, {0x76, 0x51}, {0x77, 0x47},  // Ctrl + cursor keys
    {0x84, 0x49}, {0x8D, 0x48}, {0x8F, 0x4C}, {0x91, 0x50}, {0x92, 0x52},
    {0x93, 0x53}, {0x94, 0x0F},                                            // ... and Ctrl+Tab
    {0x82, 0x0C}, {0x83, 0x0D},                                            // Alt+- and Alt+=
    {0x85, 0x57}, {0x86, 0x58}, {0x87, 0x57}, {0x88, 0x58},                // F11, F12
    {0x89, 0x57}, {0x8A, 0x58}, {0x8B, 0x57}, {0x8C, 0x58},
    {0xA4, 0x35}, {0xA5, 0x0F}, {0xA6, 0x1C},                              // Alt + keypad /, Tab, keypad Enter
};

}  // namespace

std::uint8_t PhysicalScanCode(KeyCode key) {
  const std::uint8_t word = KeyScan(key);
  if (word == 0) {  // a character without its key
    switch (KeyChar(key)) {
      case '\x1b': return 0x01;
      case '\b': return 0x0E;
      case '\t': return 0x0F;
      case '\r': return 0x1C;
      default: return keys::ScanCodeOf(KeyChar(key));
    }
  }
  if (word <= 0x53) return word;
  if (word >= 0x54 && word <= 0x71) return static_cast<std::uint8_t>(0x3B + (word - 0x54) % 10);  // F1..F10 shifted
  if (word >= 0x78 && word <= 0x81) return static_cast<std::uint8_t>(word - 0x76);  // Alt+1..Alt+0
  if (word >= 0x97 && word <= 0xA3) return static_cast<std::uint8_t>(word - 0x50);  // Alt + cursor keys
  for (const Moved& moved : kMoved)
    if (moved.word == word) return moved.scan;
  return 0;
}

}  // namespace moltrane
