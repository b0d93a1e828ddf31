#include "tui/hot_keys.h"

#include <cctype>

namespace moltrane {

namespace {

// The scan codes of the letter keys, A to Z, on the PC keyboard.
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Alt+1 .. Alt+9 are 0x78 .. 0x80, Alt+0 is 0x81.
constexpr std::uint8_t kAltDigitFirst = 0x78;
constexpr KeyCode kShiftTab = 0x0F00;

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

KeyCode AltKey(char letter) {
  const char c = Upper(letter);
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(kLetterScan[c - 'A'] << 8);
  if (c >= '1' && c <= '9') return static_cast<KeyCode>((kAltDigitFirst + (c - '1')) << 8);
  if (c == '0') return static_cast<KeyCode>((kAltDigitFirst + 9) << 8);
  return 0;
}

char AltLetter(const KeyEvent& key) {
  const char c = KeyChar(key.key);
  if (c != 0) {
    if ((key.modifiers & modifier::kAlt) != 0 && IsLetterOrDigit(c)) return Upper(c);
    return 0;
  }
  const std::uint8_t scan = KeyScan(key.key);
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
  if (scan >= kAltDigitFirst && scan < kAltDigitFirst + 9) return static_cast<char>('1' + (scan - kAltDigitFirst));
  if (scan == kAltDigitFirst + 9) return '0';
  return 0;
}

char PlainLetter(const KeyEvent& key) {
  if ((key.modifiers & (modifier::kAlt | modifier::kCtrl)) != 0) return 0;
  const char c = KeyChar(key.key);
  return IsLetterOrDigit(c) ? Upper(c) : 0;
}

bool IsBackTab(const KeyEvent& key) {
  return key.key == kShiftTab || (key.key == keys::kTab && (key.modifiers & modifier::kShift) != 0);
}

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char TypedChar(const KeyEvent& key) {
  if ((key.modifiers & (modifier::kAlt | modifier::kCtrl)) != 0) return 0;
  const auto c = static_cast<unsigned char>(KeyChar(key.key));
  if (c < 0x20 || c == 0x7F) return 0;
  return static_cast<char>(c);
}

bool IsKey(const KeyEvent& key, KeyCode code) {
  if (key.key == code) return true;
  const char alt = AltLetter(key);
  return alt != 0 && AltKey(alt) == code;
}

}  // namespace moltrane
