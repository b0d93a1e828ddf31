/*
 * Turns the text of INI values into numbers and flags and back, and compares names without regard
 * to ASCII case. The parsers check the whole text and return an empty optional on any departure,
 * so a caller can tell a bad value from a zero. Numbers may have leading spaces, but a tab or a
 * trailing blank makes them fail, and flags allow no blanks at all. Nothing is remembered between
 * calls.
 */
#include "config/ini_value.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace moltrane {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipLeadingBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  text = SkipLeadingBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  if (text[0] == '$') {
    text.remove_prefix(1);
    // The cap of eight digits keeps the value within 32 bits, so the narrowing below loses
    // nothing.
    if (text.empty() || text.size() > 8) return std::nullopt;
    for (char c : text) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      const int digit = IsDigit(c) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
      value = value * 16 + digit;
    }
    // Eight hexadecimal digits are the 32-bit pattern, as the PC's reader took them.
    auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // $FFFFFFFF gives -1 and -$FFFFFFFF gives 1. The negation is done unsigned because negating
    // the pattern of $80000000 as a signed number would overflow; here it wraps to itself.
    return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(pattern)) : pattern;
  }
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked at every digit, so a long run of digits cannot overflow the 64-bit sum. 2147483648
    // itself passes here because a minus sign makes it valid; without one the range check below
    // rejects it.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> ParseIniReal(std::string_view text) {
  text = SkipLeadingBlanks(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on either side of the point will do: "5." and ".5" pass, "." and "+" do not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  // strtod would stop quietly at trailing text and would also take "inf", "nan" and hexadecimal,
  // so the scan has to reach the end first.
  if (i != text.size()) return std::nullopt;
  // A value read from a line fits the stack; strtod needs its end marked.
  char stack[96];
  std::string heap;
  const char* start = stack;
  if (text.size() < sizeof stack) {
    text.copy(stack, text.size());
    stack[text.size()] = '\0';
  } else {
    heap = std::string(text);
    start = heap.c_str();
  }
  errno = 0;
  const double value = std::strtod(start, nullptr);
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseIniBool(std::string_view text) {
  if (SameName(text, "YES") || SameName(text, "TRUE")) return true;
  if (SameName(text, "NO") || SameName(text, "FALSE")) return false;
  return std::nullopt;
}

std::string_view FormatIniReal(double value, IniRealText& text) {
  if (!std::isfinite(value)) value = 0;
  if (value == 0) value = 0;  // no "-0.000000000000"
  // Exact, as printf's "%.12f" in the C locale: the decimal expansion of the double, rounded
  // half to even.
  const auto written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 12);
  std::string_view result(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
  // -1e-13 is not zero but rounds to this text. Dropping the sign moves the view's start, so the
  // result need not begin at text.data().
  if (result == "-0.000000000000") result.remove_prefix(1);
  return result;
}

std::string FormatIniReal(double value) {
  IniRealText text;
  return std::string(FormatIniReal(value, text));
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the usual case: the file spells a name as the program does
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace moltrane
