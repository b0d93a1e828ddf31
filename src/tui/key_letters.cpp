#include "tui/key_letters.h"

#include <array>

namespace moltrane {

namespace {

// The letter of each Alt+letter scan code, in the order of the PC keyboard's rows.
struct ScanRow {
  std::uint8_t first_scan;
  const char* letters;
};
constexpr std::array<ScanRow, 4> kAltRows{{
    {0x10, "QWERTYUIOP"},
    {0x1E, "ASDFGHJKL"},
    {0x2C, "ZXCVBNM"},
    {0x78, "1234567890"},  // Alt+digit
}};

char LetterOfAltScan(std::uint8_t scan) {
  for (const ScanRow& row : kAltRows) {
    for (int i = 0; row.letters[i] != 0; ++i)
      if (scan == row.first_scan + i) return row.letters[i];
  }
  return 0;
}

}  // namespace

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char TypedChar(const KeyEvent& key) {
  if ((key.modifiers & (modifier::kAlt | modifier::kCtrl)) != 0) return 0;
  const auto c = static_cast<unsigned char>(KeyChar(key.key));
  if (c < 0x20 || c == 0x7F) return 0;
  return static_cast<char>(c);
}

char AltLetter(const KeyEvent& key) {
  const char c = KeyChar(key.key);
  if ((key.modifiers & modifier::kAlt) != 0 && c != 0) {
    const char upper = UpperLetter(c);
    if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')) return upper;
  }
  if (c != 0) return 0;  // an ordinary key: the PC's Alt+letter has no character
  return LetterOfAltScan(KeyScan(key.key));
}

bool IsBackTab(const KeyEvent& key) {
  return key.key == 0x0F00 || (key.key == keys::kTab && (key.modifiers & modifier::kShift) != 0);
}

}  // namespace moltrane
