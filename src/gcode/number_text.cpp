#include "gcode/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace moltrane {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal magnitude of the first significant digit of the digits (with their point at
// `point`), to tell an overflow from an underflow; 0 when every digit is 0.
int DecimalMagnitude(std::string_view digits, std::size_t point) {
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (digits[k] == '0' || digits[k] == '.') continue;
    return k < point ? static_cast<int>(point - k) : -static_cast<int>(k - point - 1);
  }
  return 0;
}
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
  int digits = 0;
  // The digits as an integer, while they fit a double exactly (at most 15 of them).
  std::uint64_t whole = 0;
  int decimals = 0;
  while (i < n && IsDigit(text[i])) {
    whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
    ++digits;
    ++i;
  }
  const std::size_t point = i;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
      ++decimals;
      ++digits;
      ++i;
    }
  }
  if (digits == 0) return NumberTextKind::NotNumber;
  if (i == n && digits <= kShortDecimalDigits) {
    value = ShortDecimalValue(whole, decimals, negative);
    return NumberTextKind::Number;
  }
  const std::size_t mantissa_end = i;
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
    if (DecimalMagnitude(text.substr(mantissa, mantissa_end - mantissa), point - mantissa) + exponent > 0)
      return NumberTextKind::TooLarge;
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
