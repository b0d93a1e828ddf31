#pragma once
// The value syntax of INI-form files: what the typed reads accept and the forms the typed writes
// produce. Shared by the INI layer and the readers of the older offset list.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace moltrane {

// Optional leading blanks, optional sign, then decimal digits or "$" and hexadecimal digits;
// nothing may follow. Empty when the text does not parse or does not fit 32 bits.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);
// Optional leading blanks, then a decimal number with optional sign, fraction and exponent;
// nothing may follow. Empty when the text does not parse or is out of range.
std::optional<double> ParseIniReal(std::string_view text);
// "YES" or "TRUE" (any case) is true, "NO" or "FALSE" false; anything else is empty.
std::optional<bool> ParseIniBool(std::string_view text);

// Fixed notation with twelve decimals and no leading blanks: 2500 is "2500.000000000000".
std::string FormatIniReal(double value);
// The same text in `text` (room for any double: 309 digits, sign, point and decimals), for a
// writer of hundreds of keys that should not allocate one string each.
using IniRealText = std::array<char, 330>;
std::string_view FormatIniReal(double value, IniRealText& text);
inline std::string FormatIniBool(bool value) { return value ? "YES" : "NO"; }

// The upper case of an ASCII letter, any other byte as it is: names are ASCII, and the C locale
// the program runs in folds nothing else either. A table, so that comparing and hashing names
// branch on nothing per character.
inline constexpr std::array<char, 256> kUpperAscii = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return table;
}();
inline char UpperAscii(char c) { return kUpperAscii[static_cast<unsigned char>(c)]; }

// Upper-cased copy, for the case-blind comparison of section and key names.
std::string UpperCase(std::string_view text);
bool SameName(std::string_view a, std::string_view b);
// Blanks (and tabs) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace moltrane
