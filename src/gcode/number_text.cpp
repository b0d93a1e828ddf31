#include "gcode/number_text.h"

#include <charconv>
#include <cmath>

namespace moltrane {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

NumberTextKind ParseNumberText(std::string_view text, double& value) {
  value = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissa = i;
  // Decimal magnitude of the first significant digit, to tell an overflow from an underflow.
  int magnitude = 0;
  bool significant = false;
  int digits = 0;
  while (i < n && IsDigit(text[i])) {
    if (text[i] != '0') significant = true;
    if (significant) ++magnitude;
    ++digits;
    ++i;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      if (!significant) {
        if (text[i] != '0') significant = true;
        else --magnitude;
      }
      ++digits;
      ++i;
    }
  }
  if (digits == 0) return NumberTextKind::NotNumber;
  int exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i >= n || !IsDigit(text[i])) return NumberTextKind::NotNumber;
    while (i < n && IsDigit(text[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != n) return NumberTextKind::NotNumber;
  // from_chars takes no leading "+" and is independent of the locale.
  const auto result = std::from_chars(text.data() + mantissa, text.data() + n, value,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    value = 0;
    if (significant && magnitude + exponent > 0) return NumberTextKind::TooLarge;
  } else if (result.ec != std::errc() || result.ptr != text.data() + n) {
    return NumberTextKind::NotNumber;
  }
  if (negative) value = -value;
  return NumberTextKind::Number;
}

std::optional<double> ReadNumberText(std::string_view text) {
  double value = 0;
  if (ParseNumberText(text, value) != NumberTextKind::Number) return std::nullopt;
  return value;
}

double RoundHalfEven(double value) {
  // nearbyint rounds in the current mode, which is to nearest with halves to even.
  return std::nearbyint(value);
}

}  // namespace moltrane
