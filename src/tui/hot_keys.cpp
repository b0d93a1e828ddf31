/*
 * Brings the two forms of an Alt key, a key word of its own or a character with the modifier, down
 * to one letter or digit. IsKey relies on this, taking an event to its letter and back to a key
 * word through AltKey. No state is kept, and 0 means no match.
 */
#include "tui/hot_keys.h"

#include <cctype>

namespace moltrane {

namespace {

constexpr KeyCode kShiftTab = keys::kShiftTab;

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

KeyCode AltKey(char letter) {
  const char c = Upper(letter);
  if (c >= 'A' && c <= 'Z') return keys::AltLetterKey(c);
  if (c >= '0' && c <= '9') return keys::AltDigitKey(c - '0');
  return 0;
}

char AltLetter(const KeyEvent& key) {
  const char c = KeyChar(key.key);
  if (c != 0) {
    if ((key.modifiers & modifier::kAlt) != 0 && IsLetterOrDigit(c)) return Upper(c);
    return 0;
  }
  // With no character to go by, each Alt key word is built and compared, which keeps this the
  // inverse of AltKey.
  for (char c = 'A'; c <= 'Z'; ++c)
    if (keys::AltLetterKey(c) == key.key) return c;
  for (int digit = 0; digit <= 9; ++digit)
    if (keys::AltDigitKey(digit) == key.key) return static_cast<char>('0' + digit);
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
  // Unsigned, so that codes from 0x80 up are not taken as negative and dropped as control
  // characters.
  const auto c = static_cast<unsigned char>(KeyChar(key.key));
  if (c < 0x20 || c == 0x7F) return 0;
  return static_cast<char>(c);
}

bool IsKey(const KeyEvent& key, KeyCode code) {
  if (key.key == code) return true;
  const char alt = AltLetter(key);
  // AltKey(0) is 0, so without the first test a non-Alt key would match a code of 0.
  return alt != 0 && AltKey(alt) == code;
}

}  // namespace moltrane
