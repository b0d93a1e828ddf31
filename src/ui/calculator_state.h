#pragma once
// The desk calculator's working record: one running total worked like an adding machine, the
// number being keyed, the pending operator and the paper tape of its last six entries. It knows
// nothing of the screen; the calculator window draws it and reports what it refused.
//
// An entry of "", "." or "-" reads as 0. Numbers on the tape and the display are shown with up
// to six decimals and no trailing zeros; one too wide for a tape line is shown in exponent form.
#include <array>
#include <cstdint>
#include <string>

namespace moltrane {

// What a key could not do: the window beeps and shows " Error " with the text.
enum class CalculatorError : std::uint8_t { None, DivisionByZero, IncompleteEquation, OutOfRange };
// "Division by zero is prohibited!", "Incomplete equation!", "Result out of range.".
const char* CalculatorErrorText(CalculatorError error);

// `value` as the display and the tape show it (at most kCalculatorNumberWidth characters).
std::string CalculatorNumber(long double value);
inline constexpr int kCalculatorNumberWidth = 20;
inline constexpr int kCalculatorDecimals = 6;

struct TapeLine {
  std::string text;  // empty: not yet used, not drawn
  char op = ' ';
};

class CalculatorState {
 public:
  static constexpr int kTapeLines = 6;
  // The longest entry that can be keyed: a tape line's text.
  static constexpr std::size_t kMaxEntry = kCalculatorNumberWidth;

  // The keys of the keypad.
  void Digit(char c);  // '0'..'9' or '.'
  CalculatorError Operator(char op);  // '+', '-', '*', '/'
  CalculatorError Equals();
  CalculatorError Percent();
  void ChangeSign();
  void Clear();
  void Backspace();

  // Line 1 the newest.
  const TapeLine& Tape(int line) const { return tape_[static_cast<std::size_t>(line - 1)]; }
  const std::string& Display() const { return display_; }
  char PendingOperator() const { return op_; }
  const std::string& Entry() const { return entry_; }
  long double Total() const { return total_; }

 private:
  long double EntryValue() const;
  // The entry on the display: an emptied one shows as 0.
  std::string ShownEntry() const;
  // total := total op entry; a refused result leaves the total 0.
  CalculatorError Apply(char op);
  void AddToTape(std::string text, char op);

  std::array<TapeLine, kTapeLines> tape_{};
  long double total_ = 0;
  std::string entry_ = "0";
  std::string display_ = "0";
  char op_ = '+';
  bool operator_given_ = false;
  bool cleared_ = true;
  bool result_shown_ = true;
};

}  // namespace moltrane
