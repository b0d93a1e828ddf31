// The calculator window on the memory screen: keyed sequences checked on the display and the
// tape, the " Error " boxes with their beep, the mouse's press and release, and the screen
// behind put back on Esc.
#include "ui/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tui/widget_rig.h"
#include "support/test_machine.h"

namespace moltrane {
namespace {

using L = CalculatorLayout;
using testing::WidgetRig;

// The machine, the operator and the speaker come from the base and so exist before the calculator
// is built. The ui member must stay declared ahead of the calculator, whose initializer uses its
// loop and palette.
struct CalculatorRig : testing::TestMachine {
  WidgetRig ui;
  Calculator calculator{{ui.loop, ui.palette, machine.oper, speaker, machine.time_base}};

  // Each character a key; '\b' is the Backspace key.
  void Keys(const std::string& keys) {
    // The cast through unsigned char keeps a byte such as 0xF1 at 0xF1; a signed char would be
    // extended to another key code.
    for (char c : keys) {
      if (c == '\b') ui.terminal.PushKey(keys::kBackspace);
      else ui.terminal.PushKey(static_cast<KeyCode>(static_cast<unsigned char>(c)));
    }
  }
  // Queues one left-button event. A click is two calls, a press and a release, which lets a test
  // put a look or another position between them.
  void Mouse(int column, int row, bool pressed) {
    ui.terminal.PushEvent(Event::Of(MouseEvent{MouseButton::Left, pressed, column, row}));
  }
  // The keys, a look, Esc.
  const TextScreen& RunWith(const std::string& keys) {
    // The whole script is queued before Run starts, because Run returns only when the window
    // closes. The look has to come before Esc, while the calculator is still on the screen. Events
    // queued earlier by the test are played first.
    Keys(keys);
    ui.Look();
    ui.terminal.PushKey(keys::kEsc);
    calculator.Run();
    EXPECT_TRUE(ui.terminal.ScriptDone());
    // The reference points into the rig's list of looks, so it holds only while the rig lives and
    // until another look is taken.
    return ui.LastLook();
  }
  // Collects the text of each question box in order and checks on the way that it was titled as an
  // error.
  std::vector<std::string> ErrorTexts() const {
    std::vector<std::string> texts;
    for (const auto& record : op.RecordsOf(ScriptedOperator::Kind::Question)) {
      EXPECT_EQ(record.title, " Error ");
      texts.push_back(record.text);
    }
    return texts;
  }
};

// A number and its operator as a tape line or the display shows them: right-aligned in the
// field, a blank, the operator.
std::string Line(const std::string& number, char op) {
  // The number may not be longer than the field, since the count of blanks is unsigned. The result
  // is two characters wider than the field, which is the width ShownAt reads.
  return std::string(static_cast<std::size_t>(L::kFieldWidth) - number.size(), ' ') + number + " " + op;
}
std::string ShownAt(const TextScreen& screen, int row) { return screen.TextAt(L::kNumberColumn, row, L::kFieldWidth + 2); }

TEST(Calculator, KeyedSequencesGiveTheirDisplayAndTape) {
  struct Case {
    const char* name;
    std::string keys;
    std::string display;
    // The operator beside the display is the pending one. It is '+' on opening, so that the first
    // number is added to a total of 0.
    char op;
    // A number is listed with the operator that was pending when it was taken, not with the one
    // keyed after it: "2+3=" lists 2 with '+', 3 with '+', then the result with '='.
    std::vector<std::string> tape;  // newest first, as number and operator: "5 ="
    std::vector<std::string> errors;
  };
  // Each factor is nearly 10^19, so 300 of them come to about 10^5700, beyond the 80-bit long
  // double's limit of about 10^4932. Nineteen digits stay within the twenty an entry may have.
  std::string overflow = "1";
  for (int i = 0; i < 300; ++i) overflow += "*9999999999999999999";
  overflow += "=";
  // Operators act strictly from left to right: "9-4*3=" is (9 - 4) * 3 = 15. Percent depends on
  // the pending operator: after 200 + the entry 10 becomes 200 * 10 / 100 = 20, but after 50 * it
  // becomes 10 / 100 = 0.1. Percent changes the entry alone, so the tape gets no line until the
  // next operator or '='.
  const Case cases[] = {
      {"2 + 3 = shows 5", "2+3=", "5", '=', {"5 =", "3 +", "2 +"}},
      {"a digit after a result starts anew", "2+3=4", "4", '+', {"5 =", "3 +", "2 +"}},
      {"the new calculation starts from 0", "2+3=4+5=", "9", '=', {"9 =", "5 +", "4 +", "5 =", "3 +", "2 +"}},
      {"percent of the total while adding", "200+10%", "20", '+', {"200 +"}},
      {"... and its sum", "200+10%=", "220", '=', {"220 =", "20 +", "200 +"}},
      {"percent while multiplying", "50*10%", "0.1", '*', {"50 +"}},
      {"... and its product", "50*10%=", "5", '=', {"5 =", "0.1 *", "50 +"}},
      {"division by zero", "1/0=", "0", '=', {"0 =", "0 /", "1 +"}, {"Division by zero is prohibited!"}},
      {"equals right after opening", "=", "0", '+', {}, {"Incomplete equation!"}},
      {"a second point is ignored", "1.2.3", "1.23", '+', {}},
      {"the tape names the operator pending", "9-4*3=", "15", '=', {"15 =", "3 *", "4 -", "9 +"}},
      {"six decimals at most", "1/3=", "0.333333", '=', {"0.333333 =", "3 /", "1 +"}},
      {"no trailing zeros", "10/4=", "2.5", '=', {"2.5 =", "4 /", "10 +"}},
      {"a lone point reads as 0", "5+.=", "5", '=', {"5 =", "0 +", "5 +"}},
      {"a lone sign reads as 0", "5*_=", "0", '=', {"0 =", "0 *", "5 +"}},
      {"an empty entry reads as 0", "5+=", "5", '=', {"5 =", "0 +", "5 +"}},
      {"an operator right after a clear stays +", "*5=", "5", '=', {"5 =", "5 +"}},
      {"clear empties the total, not the tape", "2+3C4=", "4", '=', {"4 =", "4 +", "2 +"}},
      {"a lower-case c clears too", "7c", "0", '+', {}},
      {"backspace removes the last character", "123\b", "12", '+', {}},
      {"backspace on one character leaves 0", "1\b", "0", '+', {}},
      {"backspace is ignored while a result is shown", "2+\b", "2", '+', {"2 +"}},
      {"change sign", "5_", "-5", '+', {}},
      {"change sign twice", "5__", "5", '+', {}},
      {"the plus-minus character changes sign", "5\xF1", "-5", '+', {}},
      {"no sign on a plain 0", "_", "0", '+', {}},
      {"other keys are ignored", "2x+3\r=", "5", '=', {"5 =", "3 +", "2 +"}},
      {"the tape keeps six lines", "1+2+3+4+5+6+7+", "28", '+', {"7 +", "6 +", "5 +", "4 +", "3 +", "2 +"}},
      {"a total too wide is shown in exponent form", "12345678901234567890*1000=", "1.23456789012346e+22", '=',
       {"1.23456789012346e+22 =", "1000 *", "12345678901234567890 +"}},
      {"an entry stops at twenty characters", "123456789012345678901", "12345678901234567890", '+', {}},
      {"a result that is no finite number is refused", overflow, "0", '=', {"0 =", "9999999999999999999 *",
       "9999999999999999999 *", "9999999999999999999 *", "9999999999999999999 *", "9999999999999999999 *"},
       {"Result out of range."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case, so no total, tape line, error box or beep is carried over.
    CalculatorRig rig;
    const TextScreen& shown = rig.RunWith(c.keys);
    EXPECT_EQ(ShownAt(shown, L::kDisplayRow), Line(c.display, c.op));
    // Goes through all the tape's lines, not only those the case names, so a line too many is
    // found as well.
    for (int line = 1; line <= CalculatorState::kTapeLines; ++line) {
      const std::size_t i = static_cast<std::size_t>(line - 1);
      // A line beyond the expected entries must be blank over its whole width.
      std::string expected(static_cast<std::size_t>(L::kFieldWidth + 2), ' ');
      if (i < c.tape.size()) {
        const std::string& entry = c.tape[i];
        // Splits "5 =" into the number "5", without its last two characters, and the operator '='.
        expected = Line(entry.substr(0, entry.size() - 2), entry.back());
      }
      EXPECT_EQ(ShownAt(shown, L::TapeRow(line)), expected) << "tape line " << line;
    }
    EXPECT_EQ(rig.ErrorTexts(), c.errors);
    // The case expects as many tones as error texts, so a beep without a box fails too.
    EXPECT_EQ(rig.speaker.Tones().size(), c.errors.size()) << "one beep for each error";
  }
}

TEST(Calculator, OpensTitledWithTheDisplayAtZeroAndPutsTheScreenBackOnEsc) {
  CalculatorRig rig;
  // A filled screen makes any cell the window fails to put back stand out; an empty one could hide
  // it.
  rig.ui.screen.Fill(1, 1, kScreenColumns, kScreenRows, '#', Attribute(colour::kWhite, colour::kBlue));
  const TextScreen before = rig.ui.screen;
  const TextScreen& shown = rig.RunWith("");
  EXPECT_NE(shown.RowText(L::kTop).find(" Calculator "), std::string::npos);
  EXPECT_EQ(ShownAt(shown, L::kDisplayRow), Line("0", '+'));
  std::string keypad;
  // The buttons are numbered row by row, five to a row, so row 2 starts at button 10. The 23
  // columns read from there span all five, and '|' marks the row's end.
  for (int row = 0; row < 4; ++row) keypad += shown.TextAt(L::ButtonColumn(row * 5), L::ButtonRow(row * 5), 23) + "|";
  EXPECT_EQ(keypad, " 7    8    9    C    / | 4    5    6         * | 1    2    3    \xF1    - | 0    .    =    %    + |");
  // Compares the characters of each row; the attributes are not part of RowText.
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(rig.ui.screen.RowText(row), before.RowText(row));

  // A second opening starts from 0 again.
  rig.Keys("2+3=");
  // The first of these two runs leaves a result and a tape behind, so the opening after it has
  // something to clear.
  rig.ui.terminal.PushKey(keys::kEsc);
  rig.calculator.Run();
  const TextScreen& again = rig.RunWith("");
  EXPECT_EQ(ShownAt(again, L::kDisplayRow), Line("0", '+'));
  EXPECT_EQ(ShownAt(again, L::TapeRow(1)), std::string(L::kFieldWidth + 2, ' '));
}

TEST(Calculator, AMouseButtonShowsPressedAndActsWhenReleasedOnItself) {
  CalculatorRig rig;
  // Positions on the keypad, counted from 0 along its top row.
  const int seven = 0, eight = 1, nine = 2;
  const std::uint8_t pressed = rig.ui.palette[Role::ButtonFocused];
  const std::uint8_t plain = rig.ui.palette[Role::Button];
  rig.Mouse(L::ButtonColumn(seven) + 1, L::ButtonRow(seven), true);
  rig.ui.Look();  // 0: seven held down
  // One column further than the press but still on the same button: what counts is the button, not
  // the exact cell.
  rig.Mouse(L::ButtonColumn(seven) + 2, L::ButtonRow(seven), false);
  rig.ui.Look();  // 1: seven released on itself
  // Press and release fall on different buttons, so neither 8 nor 9 may be entered.
  rig.Mouse(L::ButtonColumn(eight), L::ButtonRow(eight), true);
  rig.Mouse(L::ButtonColumn(nine), L::ButtonRow(nine), false);
  rig.ui.Look();  // 2: released on another button
  // The press hits no button, so the release over nine has nothing to complete.
  rig.Mouse(1, 1, true);
  rig.Mouse(L::ButtonColumn(nine), L::ButtonRow(nine), false);
  rig.ui.Look();  // 3: pressed outside, released on a button
  rig.Mouse(L::ButtonColumn(eight), L::ButtonRow(eight), true);
  rig.Mouse(L::kOperatorColumn, L::kDisplayRow, false);
  rig.ui.Look();  // 4: released outside the keypad
  rig.ui.terminal.PushKey(keys::kEsc);
  rig.calculator.Run();
  // Stops the test here if a look is missing, because the checks below index the list.
  ASSERT_EQ(rig.ui.looks.size(), 5u);
  const auto& looks = rig.ui.looks;
  EXPECT_EQ(looks[0].At(L::ButtonColumn(seven) + 1, L::ButtonRow(seven)).attribute, pressed);
  EXPECT_EQ(ShownAt(looks[0], L::kDisplayRow), Line("0", '+')) << "a press alone does not act";
  EXPECT_EQ(looks[1].At(L::ButtonColumn(seven) + 1, L::ButtonRow(seven)).attribute, plain);
  EXPECT_EQ(ShownAt(looks[1], L::kDisplayRow), Line("7", '+'));
  // The remaining looks must all still show 7; a digit wrongly taken would be appended, as in 78.
  // Button eight, pressed in two of these scripts, must be drawn plain again.
  for (std::size_t i = 2; i < looks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ShownAt(looks[i], L::kDisplayRow), Line("7", '+'));
    EXPECT_EQ(looks[i].At(L::ButtonColumn(eight) + 1, L::ButtonRow(eight)).attribute, plain);
  }
}

TEST(Calculator, MouseAndKeysShareTheCalculation) {
  CalculatorRig rig;
  // With five buttons to a row, '+' is the last of row 3 (3 * 5 + 4) and '=' its third (3 * 5 +
  // 2).
  const int plus = 19, equals = 17;
  rig.Keys("2");
  rig.Mouse(L::ButtonColumn(plus), L::ButtonRow(plus), true);
  rig.Mouse(L::ButtonColumn(plus), L::ButtonRow(plus), false);
  rig.Keys("3");
  rig.Mouse(L::ButtonColumn(equals), L::ButtonRow(equals), true);
  rig.Mouse(L::ButtonColumn(equals), L::ButtonRow(equals), false);
  // The empty text adds only the look and Esc to the keys and clicks already queued.
  const TextScreen& shown = rig.RunWith("");
  EXPECT_EQ(ShownAt(shown, L::kDisplayRow), Line("5", '='));
  EXPECT_EQ(ShownAt(shown, L::TapeRow(2)), Line("3", '+'));
}

TEST(CalculatorNumber, ShowsSixDecimalsWithoutTrailingZerosAndWideNumbersInExponentForm) {
  struct Case {
    long double value;
    const char* shown;
  };
  // Twenty digits still fit as they are; the twenty-first forces the exponent form.
  // "1.23456789012346e+20" is itself twenty characters, so a negative number gives up one digit to
  // make room for its sign. Values that round to zero are shown without a minus.
  const Case cases[] = {
      {5.0L, "5"},
      {220.0L, "220"},
      {0.1L, "0.1"},
      {-2.5L, "-2.5"},
      {1.0L / 3, "0.333333"},
      {0.0000001L, "0"},
      {-0.0000001L, "0"},
      {12345678901234567890.0L, "12345678901234567890"},
      {123456789012345678901.0L, "1.23456789012346e+20"},
      {-123456789012345678901.0L, "-1.2345678901235e+20"},
      {1e300L, "1e+300"},
      {-1.5e-4000L, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string shown = CalculatorNumber(c.value);
    EXPECT_EQ(shown, c.shown);
    // The limit holds for every case, the exponent forms and the signs included.
    EXPECT_LE(shown.size(), static_cast<std::size_t>(kCalculatorNumberWidth));
  }
}

}  // namespace
}  // namespace moltrane
