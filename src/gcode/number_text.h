#pragma once
// Reading value texts as numbers, the one rule used by the word operations, the expression
// evaluator and the variable opcodes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace moltrane {

enum class NumberTextKind { Number, NotNumber, TooLarge };

// Reads `text` by the rule below into `value` (0 unless it is a Number). TooLarge is a text of
// number form whose value does not fit a double.
NumberTextKind ParseNumberText(std::string_view text, double& value);

// The value of a text that is a number: after leading blanks an optional sign, digits with an
// optional decimal point (either side may be empty, not both), an optional exponent (E or e,
// optional sign, digits), and nothing after it. Nothing for any other text, and for a number too
// large for a double (so no infinity ever leaves here); a number too small reads as 0.
std::optional<double> ReadNumberText(std::string_view text);

// A plain decimal of at most kShortDecimalDigits digits (no exponent) is an integer below 2^53
// over an exact power of ten: one division rounds it correctly, to the very double the general
// conversion gives, at a fraction of its cost. Every coordinate of a typical program takes this
// way. `whole` holds all the digits, `decimals` how many of them follow the point.
constexpr int kShortDecimalDigits = 15;
inline double ShortDecimalValue(std::uint64_t whole, int decimals, bool negative) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // Below 2^53, so the signed conversion, cheaper than the unsigned one, is exact.
  const double value = static_cast<double>(static_cast<std::int64_t>(whole)) / kPowers[decimals];
  return negative ? -value : value;
}

// The text's value, or 0 when it is not a number.
inline double NumberOrZero(std::string_view text) { return ReadNumberText(text).value_or(0.0); }

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

}  // namespace moltrane
