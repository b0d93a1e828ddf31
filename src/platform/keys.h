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

// Extended key words: the keys with Shift, Ctrl or Alt as the BIOS reported them. Shift with a
// cursor key gives the plain word (the shift state is told apart by the event's modifiers).
constexpr KeyCode kF11 = 0x8500;
constexpr KeyCode kF12 = 0x8600;
constexpr KeyCode kShiftTab = 0x0F00;
constexpr KeyCode kCtrlTab = 0x9400;
constexpr KeyCode kAltTab = 0xA500;
constexpr KeyCode kCtrlEnter = 0x1C0A;
constexpr KeyCode kAltEnter = 0x1C00;
constexpr KeyCode kCtrlBackspace = 0x0E7F;
constexpr KeyCode kAltBackspace = 0x0E00;
constexpr KeyCode kAltEsc = 0x0100;
constexpr KeyCode kCenter = 0x4C00;  // keypad 5
constexpr KeyCode kCtrlCenter = 0x8F00;
constexpr KeyCode kCtrlUp = 0x8D00, kCtrlDown = 0x9100, kCtrlLeft = 0x7300, kCtrlRight = 0x7400;
constexpr KeyCode kCtrlHome = 0x7700, kCtrlEnd = 0x7500, kCtrlPgUp = 0x8400, kCtrlPgDn = 0x7600;
constexpr KeyCode kCtrlIns = 0x9200, kCtrlDel = 0x9300;
constexpr KeyCode kAltUp = 0x9800, kAltDown = 0xA000, kAltLeft = 0x9B00, kAltRight = 0x9D00;
constexpr KeyCode kAltHome = 0x9700, kAltEnd = 0x9F00, kAltPgUp = 0x9900, kAltPgDn = 0xA100;
constexpr KeyCode kAltIns = 0xA200, kAltDel = 0xA300;

// The scan code of a letter (either case) or a character of the main keyboard's US layout,
// shifted or not; 0 for anything else.
constexpr std::uint8_t ScanCodeOf(char c) {
  constexpr const char* kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./",
                                   "!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
  constexpr std::uint8_t kFirst[] = {0x02, 0x10, 0x1E, 0x2B, 0x02, 0x10, 0x1E, 0x2B};
  if (c == ' ') return 0x39;
  for (int row = 0; row < 8; ++row)
    for (int i = 0; kRows[row][i] != 0; ++i)
      if (kRows[row][i] == c) return static_cast<std::uint8_t>(kFirst[row] + i);
  return 0;
}

// F1..F12 plain and with Shift, Ctrl or Alt.
constexpr KeyCode FunctionKey(int n) { return static_cast<KeyCode>((n <= 10 ? 0x3A + n : 0x85 + n - 11) << 8); }
constexpr KeyCode ShiftFunctionKey(int n) { return static_cast<KeyCode>((n <= 10 ? 0x53 + n : 0x87 + n - 11) << 8); }
constexpr KeyCode CtrlFunctionKey(int n) { return static_cast<KeyCode>((n <= 10 ? 0x5D + n : 0x89 + n - 11) << 8); }
constexpr KeyCode AltFunctionKey(int n) { return static_cast<KeyCode>((n <= 10 ? 0x67 + n : 0x8B + n - 11) << 8); }
// Ctrl+A..Ctrl+Z: the control character with the letter's scan code.
constexpr KeyCode CtrlLetterKey(char letter) {
  return static_cast<KeyCode>((ScanCodeOf(letter) << 8) | ((letter | 0x20) - 'a' + 1));
}
// Alt+A..Alt+Z: the letter's scan code and no character.
constexpr KeyCode AltLetterKey(char letter) { return static_cast<KeyCode>(ScanCodeOf(letter) << 8); }
// Alt+1..Alt+9 and Alt+0 (0x7800..0x8100), which have scan codes of their own.
constexpr KeyCode AltDigitKey(int digit) { return static_cast<KeyCode>((digit == 0 ? 0x81 : 0x77 + digit) << 8); }
constexpr KeyCode kAltMinus = 0x8200, kAltEquals = 0x8300;
constexpr KeyCode kAltX = AltLetterKey('x');
}  // namespace keys

constexpr char KeyChar(KeyCode key) { return static_cast<char>(key & 0xFF); }
constexpr std::uint8_t KeyScan(KeyCode key) { return static_cast<std::uint8_t>(key >> 8); }

}  // namespace moltrane
