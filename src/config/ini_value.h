#pragma once
// The value syntax of INI-form files: what the typed reads accept and the forms the typed writes
// produce. Shared by the INI layer and the readers of the older offset list.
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
inline std::string FormatIniBool(bool value) { return value ? "YES" : "NO"; }

// Upper-cased copy, for the case-blind comparison of section and key names.
std::string UpperCase(std::string_view text);
bool SameName(std::string_view a, std::string_view b);
// Blanks (and tabs) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace moltrane
