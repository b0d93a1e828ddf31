#pragma once
// The " Calculator " window of the Tools menu: a desk calculator with a six-line paper tape over
// its display and a keypad of twenty buttons in four rows of five:
//
//     7  8  9  C  /
//     4  5  6  <- *        (the backspace button has a blank label)
//     1  2  3  ±  -
//     0  .  =  %  +
//
// Keys: the digits, ".", "=", "%", "_" or "±" (change sign), "+", "-", "*", "/", "C" or "c"
// (clear), Backspace; Esc closes; other keys are ignored. A keyed button is shown pressed for a
// moment before it acts. With the mouse, a button pressed shows pressed, and releasing on the
// same button acts like its key. A division by zero, an equals without an operator and a result
// that is no finite number beep and show " Error ". Each opening starts again from 0.
#include <string>

#include "motion/time_base.h"
#include "platform/speaker.h"
#include "report/operator.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/calculator_state.h"

namespace moltrane {

// Where the parts of the window stand on the screen.
struct CalculatorLayout {
  static constexpr int kWidth = 31;
  static constexpr int kHeight = 18;
  static constexpr int kLeft = (kScreenColumns - kWidth) / 2 + 1;
  static constexpr int kTop = 4;
  static constexpr int kFieldWidth = 23;                 // the tape's and the display's numbers
  static constexpr int kNumberColumn = kLeft + 3;        // their first cell
  static constexpr int kOperatorColumn = kNumberColumn + kFieldWidth + 1;
  static constexpr int kTapeTop = kTop + 1;              // tape line 6; line 1 five rows below
  static constexpr int kDisplayRow = kTop + 8;
  static constexpr int kKeypadTop = kTop + 10;           // keypad rows two screen rows apart
  static constexpr int kButtonWidth = 3;
  static constexpr int kButtonStep = 5;
  static constexpr int kButtonCount = 20;

  // The screen row of tape line 1..6.
  static constexpr int TapeRow(int line) { return kTapeTop + CalculatorState::kTapeLines - line; }
  // The first screen cell of button 0..19 (row by row, left to right).
  static constexpr int ButtonColumn(int button) { return kNumberColumn + (button % 5) * kButtonStep; }
  static constexpr int ButtonRow(int button) { return kKeypadTop + (button / 5) * 2; }
};

class Calculator {
 public:
  struct Parts {
    EventLoop& loop;
    const Palette& palette;
    Operator& op;  // the " Error " boxes
    Speaker& speaker;
    TimeBase& time;  // the beep and the pressed-button flash
  };

  explicit Calculator(const Parts& parts) : p_(parts) {}

  // Command 1701: opens the window and works it until Esc; the screen behind comes back.
  void Run();

 private:
  void Draw(const CalculatorState& state, int pressed) const;
  void DrawButton(int button, bool pressed) const;
  void Act(CalculatorState& state, int button);
  void Refuse(CalculatorError error);

  Parts p_;
};

}  // namespace moltrane
