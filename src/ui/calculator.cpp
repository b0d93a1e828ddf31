/*
 * Runs the calculator window as a loop that draws, waits for one event and turns it into a button
 * index. Keys and mouse clicks meet in Act, which applies the button to the CalculatorState,
 * redraws, and then reports an error if there was one. The arithmetic and the texts shown belong
 * to the state object; the code here handles layout and input. The index into kButtons ties
 * everything together, as it gives a button's label, its action and its place on the screen.
 */
#include "ui/calculator.h"

#include <array>

#include "tui/hot_keys.h"
#include "tui/saved_cells.h"

namespace moltrane {

namespace {

using L = CalculatorLayout;

constexpr char kBackspace = '\b';
constexpr char kChangeSign = static_cast<char>(0xF1);  // ± in the screen's code page
// The order is the keypad's, row by row, because ButtonColumn and ButtonRow compute a button's
// place from its index here. Index 7, the '6', stands in column 7 % 5 = 2 of row 7 / 5 = 1.
constexpr std::array<char, L::kButtonCount> kButtons = {
    '7', '8', '9', 'C', '/',  //
    '4', '5', '6', kBackspace, '*',  //
    '1', '2', '3', kChangeSign, '-',  //
    '0', '.', '=', '%', '+',
};
constexpr std::uint8_t kRuleCell = 0xC4;  // ─
constexpr int kFlashMs = 120;
constexpr Tone kErrorBeep{800, 200};
constexpr const char* kOkButton = "   ~O~K   ";

int ButtonOfChar(char c) {
  if (c == '_') c = kChangeSign;
  if (c == 'c') c = 'C';
  for (std::size_t i = 0; i < kButtons.size(); ++i)
    if (kButtons[i] == c) return static_cast<int>(i);
  return -1;
}

int ButtonOfKey(const KeyEvent& key) {
  if (IsKey(key, keys::kBackspace)) return ButtonOfChar(kBackspace);
  // A typed '\b' is turned away although the table holds that character, so the backspace button
  // answers only to the key tested above.
  const char c = TypedChar(key);
  return c == 0 || c == kBackspace ? -1 : ButtonOfChar(c);
}

// Buttons are three cells wide at a step of five and sit on every other row, so a click in the
// gaps between them gives -1.
int ButtonAt(int column, int row) {
  for (int i = 0; i < L::kButtonCount; ++i) {
    if (row == L::ButtonRow(i) && column >= L::ButtonColumn(i) && column < L::ButtonColumn(i) + L::kButtonWidth)
      return i;
  }
  return -1;
}

}  // namespace

void Calculator::DrawButton(int button, bool pressed) const {
  TextScreen& screen = p_.loop.Screen();
  const std::uint8_t attribute = p_.palette[pressed ? Role::ButtonFocused : Role::Button];
  const char label = kButtons[static_cast<std::size_t>(button)];
  const int column = L::ButtonColumn(button), row = L::ButtonRow(button);
  screen.Put(column, row, ' ', attribute);
  // The backspace label is a control code, not a printable character, so a blank is drawn for it.
  screen.Put(column + 1, row, static_cast<std::uint8_t>(label == kBackspace ? ' ' : label), attribute);
  screen.Put(column + 2, row, ' ', attribute);
}

void Calculator::Draw(const CalculatorState& state, int pressed) const {
  TextScreen& screen = p_.loop.Screen();
  const std::uint8_t text = p_.palette[Role::BoxText];
  const int right = L::kLeft + L::kWidth - 1, bottom = L::kTop + L::kHeight - 1;
  screen.Fill(L::kLeft + 1, L::kTop + 1, right - 1, bottom - 1, ' ', text);
  screen.Frame(L::kLeft, L::kTop, right, bottom, p_.palette[Role::BoxFrame], true, " Calculator ");
  auto number_line = [&](int row, const std::string& number, char op, std::uint8_t attribute) {
    // Right-aligns the number: five characters in the 23-cell field get 18 blanks before them. A
    // text wider than the field starts at its first cell.
    const int blanks = L::kFieldWidth - static_cast<int>(number.size());
    screen.Fill(L::kNumberColumn, row, L::kNumberColumn + L::kFieldWidth - 1, row, ' ', attribute);
    screen.Write(L::kNumberColumn + (blanks > 0 ? blanks : 0), row, number, attribute);
    screen.Put(L::kOperatorColumn, row, static_cast<std::uint8_t>(op), text);
  };
  for (int line = 1; line <= CalculatorState::kTapeLines; ++line) {
    const TapeLine& tape = state.Tape(line);
    if (!tape.text.empty()) number_line(L::TapeRow(line), tape.text, tape.op, text);
  }
  screen.Fill(L::kNumberColumn, L::kDisplayRow - 1, L::kOperatorColumn, L::kDisplayRow - 1, kRuleCell, text);
  number_line(L::kDisplayRow, state.Display(), state.PendingOperator(), p_.palette[Role::Field]);
  for (int i = 0; i < L::kButtonCount; ++i) DrawButton(i, i == pressed);
  screen.HideCursor();
}

void Calculator::Refuse(CalculatorError error) {
  if (error == CalculatorError::None) return;
  Sound(p_.speaker, p_.time, kErrorBeep);
  QuestionBox box;
  box.title = " Error ";
  box.text = CalculatorErrorText(error);
  box.buttons = {kOkButton};
  p_.op.Ask(box);
}

// Only equals, percent and the four operators can fail; the default case takes the digits and the
// point.
void Calculator::Act(CalculatorState& state, int button) {
  const char c = kButtons[static_cast<std::size_t>(button)];
  CalculatorError error = CalculatorError::None;
  switch (c) {
    case 'C':
      state.Clear();
      break;
    case kBackspace:
      state.Backspace();
      break;
    case kChangeSign:
      state.ChangeSign();
      break;
    case '=':
      error = state.Equals();
      break;
    case '%':
      error = state.Percent();
      break;
    case '+':
    case '-':
    case '*':
    case '/':
      error = state.Operator(c);
      break;
    default:
      state.Digit(c);
      break;
  }
  // The box stands over the tape and the display as the key left them.
  Draw(state, -1);
  Refuse(error);
}

void Calculator::Run() {
  TextScreen& screen = p_.loop.Screen();
  // Must be taken before the first Draw; it gives the covered cells back when Run returns.
  const SavedCells behind(screen, L::kLeft, L::kTop, L::kLeft + L::kWidth - 1, L::kTop + L::kHeight - 1);
  CalculatorState state;
  int pressed = -1;  // the button the mouse holds down
  for (;;) {
    Draw(state, pressed);
    const Event event = p_.loop.Next();
    if (event.kind == Event::Kind::Key) {
      if (event.key.key == keys::kEsc) return;
      const int button = ButtonOfKey(event.key);
      if (button < 0) continue;
      DrawButton(button, true);
      // Puts the pressed look on the screen before the wait; Act then redraws the keypad with no
      // button pressed.
      p_.loop.Show();
      p_.time.DelayMs(kFlashMs);
      Act(state, button);
      continue;
    }
    if (event.mouse.button != MouseButton::Left) continue;
    const int under = ButtonAt(event.mouse.column, event.mouse.row);
    if (event.mouse.pressed) {
      // A press beside the buttons stores -1, so releasing over a button afterwards does nothing.
      pressed = under;
      continue;
    }
    // The held button is forgotten before Act runs, whether or not the release counts, so the next
    // Draw shows it released.
    const int released_on = pressed;
    pressed = -1;
    if (released_on >= 0 && under == released_on) Act(state, released_on);
  }
}

}  // namespace moltrane
