/*
 * Keeps the calculator's arithmetic apart from its window. Keyed characters gather as text in
 * entry_, and op_ holds the operator waiting to join that entry to total_. An operator or equals
 * key carries out the waiting operation through Apply, records it on the tape and refreshes
 * display_. Evaluation therefore runs strictly left to right: 2 + 3 * 4 = gives 20. The flag
 * result_shown_ marks that no new entry awaits, which keeps an operation from being applied twice.
 */
#include "ui/calculator_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace moltrane {

namespace {

// The fixed form with `decimals` places, trailing zeros and a bare point removed; empty when it
// would be longer than `limit`.
std::string FixedForm(long double value, int limit) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*Lf", kCalculatorDecimals, value);
  // snprintf returns the length it needed, so a result of 64 or more means the text was cut off;
  // the empty return sends the caller to the exponent form.
  if (length < 0 || length >= static_cast<int>(sizeof buffer)) return {};
  std::string text(buffer, static_cast<std::size_t>(length));
  while (text.back() == '0') text.pop_back();
  // The point stops the loop above, so the zeros of a whole number survive: "100.000" shrinks to
  // "100." and then to "100".
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";  // a tiny negative total rounds to plain 0
  if (static_cast<int>(text.size()) > limit) return {};
  return text;
}

// The exponent form with as many digits as fit in `limit`, trailing zeros of the mantissa removed.
std::string ExponentForm(long double value, int limit) {
  char text[64];
  // Tries fewer and fewer decimals until the text fits, which keeps the most precision the width
  // allows.
  for (int digits = kCalculatorNumberWidth; digits >= 0; --digits) {
    const int length = std::snprintf(text, sizeof text, "%.*Le", digits, value);
    if (length < 0 || length > limit) continue;
    std::string shown(text, static_cast<std::size_t>(length));
    const std::size_t e = shown.find('e');
    std::size_t end = e;
    while (end > 0 && shown[end - 1] == '0') --end;
    // For "2.000e+30" the loop stops behind the point; dropping that too gives "2e+30", while
    // "1.500e+30" becomes "1.5e+30".
    if (end > 0 && shown[end - 1] == '.') --end;
    return shown.substr(0, end) + shown.substr(e);
  }
  return std::string(text);
}

}  // namespace

const char* CalculatorErrorText(CalculatorError error) {
  switch (error) {
    case CalculatorError::DivisionByZero:
      return "Division by zero is prohibited!";
    case CalculatorError::IncompleteEquation:
      return "Incomplete equation!";
    case CalculatorError::OutOfRange:
      return "Result out of range.";
    case CalculatorError::None:
      break;
  }
  return "";
}

std::string CalculatorNumber(long double value) {
  std::string text = FixedForm(value, kCalculatorNumberWidth);
  if (!text.empty()) return text;
  return ExponentForm(value, kCalculatorNumberWidth);
}

long double CalculatorState::EntryValue() const {
  // "", "." and "-" are the start of a number not yet keyed: 0.
  char* end = nullptr;
  // This also reads the exponent form, which Percent can leave in entry_.
  const long double value = std::strtold(entry_.c_str(), &end);
  return end == entry_.c_str() ? 0.0L : value;
}

std::string CalculatorState::ShownEntry() const { return entry_.empty() ? "0" : entry_; }

void CalculatorState::AddToTape(std::string text, char op) {
  // Shifts from the oldest end, so no line is overwritten before it is copied; the oldest drops
  // off and index 0 is free for the newest.
  for (std::size_t i = tape_.size() - 1; i > 0; --i) tape_[i] = tape_[i - 1];
  tape_[0] = {std::move(text), op};
}

// Joins the entry to total_ with the given operator. On an error total_ becomes 0, so the
// calculation can go on from a finite number.
CalculatorError CalculatorState::Apply(char op) {
  const long double entry = EntryValue();
  long double result = total_;
  switch (op) {
    case '+':
      result = total_ + entry;
      break;
    case '-':
      result = total_ - entry;
      break;
    case '*':
      result = total_ * entry;
      break;
    case '/':
      if (entry == 0) {
        total_ = 0;
        return CalculatorError::DivisionByZero;
      }
      result = total_ / entry;
      break;
    default:
      return CalculatorError::None;
  }
  // An overflow (or an entry keyed past the range) would carry infinity into every later total.
  if (!std::isfinite(result)) {
    total_ = 0;
    return CalculatorError::OutOfRange;
  }
  total_ = result;
  return CalculatorError::None;
}

void CalculatorState::Digit(char c) {
  // A digit after equals starts a new calculation, whereas an operator there keeps total_ as its
  // left operand.
  if (result_shown_ && op_ == '=') {
    entry_.clear();
    total_ = 0;
    op_ = '+';
  }
  // A lone zero gives way to the key: "0" then 5 is "5", and "0" then the point is ".", which
  // EntryValue reads as 0.
  if (entry_ == "0") entry_.clear();
  const bool second_point = c == '.' && entry_.find('.') != std::string::npos;
  if (!second_point && entry_.size() < kMaxEntry) entry_.push_back(c);
  display_ = ShownEntry();
  result_shown_ = false;
  cleared_ = false;
}

CalculatorError CalculatorState::Operator(char op) {
  CalculatorError error = CalculatorError::None;
  // With no new entry the key only replaces the waiting operator: 2 + * 4 = multiplies and gives
  // 8.
  if (!result_shown_) {
    error = Apply(op_);
    AddToTape(CalculatorNumber(EntryValue()), op_);
    result_shown_ = true;
  }
  entry_.clear();
  // Right after Clear the waiting '+' stays, whichever operator is keyed. Otherwise C * 5 = would
  // multiply the cleared total and give 0; as it is, 5 is added and shown.
  if (!cleared_) op_ = op;
  operator_given_ = true;
  display_ = CalculatorNumber(total_);
  return error;
}

CalculatorError CalculatorState::Equals() {
  // Refused before anything changes, as in 7 = with no operator keyed.
  if (!operator_given_) return CalculatorError::IncompleteEquation;
  AddToTape(CalculatorNumber(EntryValue()), op_);
  const CalculatorError error = Apply(op_);
  op_ = '=';
  display_ = CalculatorNumber(total_);
  // The result gets a tape line of its own, after the last operand.
  AddToTape(display_, '=');
  result_shown_ = true;
  operator_given_ = false;
  return error;
}

CalculatorError CalculatorState::Percent() {
  long double value = 0;
  // With + or - the percentage is of the running total: 200 + 10 % turns the entry into 20, and
  // equals gives 220. With * or / it is a plain hundredth: 200 * 10 % multiplies by 0.1.
  if (op_ == '+' || op_ == '-') value = EntryValue() * total_ / 100;
  else if (op_ == '*' || op_ == '/') value = EntryValue() / 100;
  else return CalculatorError::None;
  if (!std::isfinite(value)) return CalculatorError::OutOfRange;
  entry_ = CalculatorNumber(value);
  display_ = ShownEntry();
  return CalculatorError::None;
}

void CalculatorState::ChangeSign() {
  if (entry_ == "0") return;
  if (!entry_.empty() && entry_.front() == '-') entry_.erase(0, 1);
  else entry_.insert(entry_.begin(), '-');
  display_ = ShownEntry();
}

void CalculatorState::Clear() {
  entry_ = "0";
  total_ = 0;
  result_shown_ = true;
  cleared_ = true;
  op_ = '+';
  display_ = ShownEntry();
}

void CalculatorState::Backspace() {
  if (result_shown_) return;
  if (entry_.size() <= 1) entry_ = "0";
  else entry_.pop_back();
  display_ = ShownEntry();
}

}  // namespace moltrane
