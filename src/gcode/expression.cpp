/*
 * Computes the value of a bracketed expression's text and formats such values as decimal text.
 * Evaluation descends by precedence, from sums through products and powers to signed operands, and
 * parentheses and function arguments lead back to the sum level. The levels share one cursor that
 * only moves forward, one error position and one nesting count. An error does not stop the
 * descent: a substitute value is carried on, so a later error can replace the reported position.
 */
#include "gcode/expression.h"

#include <charconv>
#include <cmath>

#include "gcode/number_text.h"

namespace moltrane {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
// Deeper nesting of parentheses, functions and powers is an error, not a stack overflow.
constexpr int kMaxNesting = 1000;

// 1-based positions of the names in kFunctionNames.
enum Function {
  // These values are tied to the layout of kFunctionNames: inserting a name there shifts the ones
  // behind it. Order matters too, since the first occurrence wins: SIN is found at 16 only because
  // it stands before the SIN inside ARCSIN, at 22.
  kInt = 1, kAbs = 4, kCos = 7, kArcCos = 10, kSin = 16, kArcSin = 19, kTan = 25, kArcTan = 28,
  kCoTan = 34, kE = 39, kExp = 40, kLn = 43, kLog10 = 45, kLog2 = 50, kPiName = 54, kSqr = 56,
  kSqrt = 59
};

bool IsOperator(char c) {
  return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/' || c == '^';
}
bool IsNumberClass(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool IsNameClass(char c) { return c >= 'A' && c <= 'Z'; }

// Good for one evaluation, as the cursor is not reset. It holds only a view, so the text must
// outlive it.
class Evaluator {
 public:
  explicit Evaluator(std::string_view text) : text_(text) {}

  double Run(int& error_position) {
    double result = 0;
    const char first = At();
    // Empty text, or text starting with any other character, yields 0 without an error.
    if (!AtEnd() && (IsOperator(first) || IsNumberClass(first) || IsNameClass(first))) {
      result = Expression();
    }
    if (!std::isfinite(result)) {
      // A position recorded earlier is kept, since it lies nearer to where the value went wrong.
      if (error_ == 0) Error();
      result = 0;
    }
    error_position = error_;
    return result;
  }

 private:
  // Tested with >= because Operand steps over a closing parenthesis even when the text has ended,
  // which puts the cursor past the end.
  bool AtEnd() const { return cursor_ >= text_.size(); }
  char At() const { return AtEnd() ? '\0' : text_[cursor_]; }
  // Records the cursor (1-based) as the error position; the last one recorded is reported.
  void Error() { error_ = static_cast<int>(cursor_) + 1; }
  // A value that is no longer a finite number is an error where it arose.
  double Checked(double value) {
    // The value is passed on unchanged; Run replaces a final result that is not finite with 0.
    if (!std::isfinite(value)) Error();
    return value;
  }

  // The loop groups from the left: "10-4-3" is 6-3, which is 3.
  double Expression() {
    double value = Term();
    while (At() == '+' || At() == '-') {
      const bool add = At() == '+';
      ++cursor_;
      const double right = Term();
      value = Checked(add ? value + right : value - right);
    }
    return value;
  }

  double Term() {
    double value = Power();
    while (At() == '*' || At() == '/') {
      const bool multiply = At() == '*';
      ++cursor_;
      const double right = Power();
      if (multiply) {
        value = Checked(value * right);
      } else if (right == 0) {
        // "6/0*2" therefore goes on as 6*2 and returns 12, with error position 4.
        Error();  // the left operand stays as it was
      } else {
        value = Checked(value / right);
      }
    }
    return value;
  }

  // "^" groups from the right; a negative base gives a negative result.
  double Power() {
    // Parentheses, function arguments and chained powers all recurse through here, so this one
    // count bounds them all. Each way out must lower it again.
    if (++depth_ > kMaxNesting) {
      Error();
      --depth_;
      return 0;
    }
    double value = SignedOperand();
    if (At() == '^') {
      ++cursor_;
      // Recursing for the exponent groups from the right: "2^3^2" is 2^9.
      const double exponent = Power();
      if (value == 0) {
        // Handled apart because the logarithm of 0 is not finite. 0^0 gives 1.
        value = exponent == 0 ? 1 : 0;
      } else {
        // The logarithm needs a positive number, so the sign is taken off and put back. As the
        // sign was read with the operand, "-2^2" is -4.
        const double sign = value < 0 ? -1 : 1;
        value = Checked(sign * std::exp(exponent * std::log(std::fabs(value))));
      }
    }
    --depth_;
    return value;
  }

  // Takes a single sign. In "5--2" Expression uses up the first minus and this the second, giving
  // 7.
  double SignedOperand() {
    const bool negate = At() == '-';
    if (At() == '+' || At() == '-') ++cursor_;
    const double value = Operand();
    return negate ? -value : value;
  }

  double Operand() {
    const char c = At();
    if (c == '(') {
      ++cursor_;
      const double value = Expression();
      // A parenthesis still open at the end of the text is accepted, so "(2+3" is 5; Call insists
      // on its closing one.
      if (!AtEnd() && At() != ')') Error();
      ++cursor_;
      return value;
    }
    if (IsNumberClass(c)) return NumberToken();
    if (IsNameClass(c)) return Call();
    return 0;  // no operand here; not an error
  }

  // Only an operator or the end stops a token, so the digits of LOG10 stay in the name, and
  // "SIN30" is one unknown name rather than a call.
  std::string_view Token() {
    const std::size_t start = cursor_;
    while (!AtEnd() && !IsOperator(text_[cursor_])) ++cursor_;
    return text_.substr(start, cursor_ - start);
  }

  double NumberToken() {
    // A token that begins with "." reads as if a "0" stood in front; the number rule agrees.
    double value = 0;
    if (ParseNumberText(Token(), value) == NumberTextKind::TooLarge) Error();
    return value;
  }

  double Call() {
    const std::size_t found = kFunctionNames.find(Token());
    // Positions count from 1, which leaves 0 for "not found". A hit where no name starts, such as
    // "BS" at 5, ends in the default case too.
    const int function = found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
    switch (function) {
      case kE: return std::exp(1.0);
      case kPiName: return kPi;
      case kInt: case kAbs: case kCos: case kArcCos: case kSin: case kArcSin: case kTan:
      case kArcTan: case kCoTan: case kExp: case kLn: case kLog10: case kLog2: case kSqr:
      case kSqrt:
        break;
      default:
        Error();
        return 0;
    }
    if (At() != '(') {
      Error();
      return 0;
    }
    ++cursor_;
    const double x = Expression();
    if (At() != ')') {
      Error();
      return 0;
    }
    ++cursor_;
    return Checked(Apply(function, x));
  }

  // A domain error records the cursor, after the closing parenthesis, and yields 0.
  double Apply(int function, double x) {
    switch (function) {
      case kInt: return RoundHalfEven(x);
      case kAbs: return std::fabs(x);
      case kCos: return std::cos(x * kDegToRad);
      case kArcCos:
        if (x == 0 || x >= 1 || x < -1) return DomainError();
        return std::atan(std::sqrt(1 - x * x) / x) * kRadToDeg;
      case kSin: return std::sin(x * kDegToRad);
      case kArcSin:
        // At 1 the root below would be 0 and beyond 1 it would not be real. For 0.5 the quotient
        // is about 0.577, whose arc tangent is 30 degrees.
        if (std::fabs(x) >= 1) return DomainError();
        return std::atan(x / std::sqrt(1 - x * x)) * kRadToDeg;
      case kTan: {
        const double cosine = std::cos(x * kDegToRad);
        if (cosine == 0) return DomainError();
        return std::sin(x * kDegToRad) / cosine;
      }
      case kArcTan: return std::atan(x) * kRadToDeg;
      case kCoTan: {
        const double sine = std::sin(x * kDegToRad);
        if (sine == 0) return DomainError();
        return std::cos(x * kDegToRad) / sine;
      }
      case kExp: return std::exp(x);
      case kLn:
        if (x <= 0) return DomainError();
        return std::log(x);
      case kLog10:
        if (x <= 0) return DomainError();
        return std::log(x) / std::log(10.0);
      case kLog2:
        if (x <= 0) return DomainError();
        return std::log(x) / std::log(2.0);
      case kSqr: return x * x;
      case kSqrt:
        if (x < 0) return DomainError();
        return std::sqrt(x);
      default: return DomainError();
    }
  }

  // "SQRT(-4)" reports position 9, just after its 8 characters.
  double DomainError() {
    Error();
    return 0;
  }

  std::string_view text_;
  std::size_t cursor_ = 0;
  // 0 can mean "no error" because recorded positions start at 1.
  int error_ = 0;
  int depth_ = 0;
};

}  // namespace

double EvaluateExpression(std::string_view text, int& error_position) {
  return Evaluator(text).Run(error_position);
}

std::string FormatExpressionValue(double value) {
  if (value == 0) value = 0;  // no "-0.000000000000000"
  char buffer[400];  // the largest double has 309 digits before the point
  // to_chars ignores the locale, so the decimal separator is a point under any setting.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 15);
  if (result.ec != std::errc()) return "0.000000000000000";
  // to_chars writes no terminating zero; result.ptr marks the end.
  return std::string(buffer, result.ptr);
}

}  // namespace moltrane
