/*
 * Lays out a box from its text and turns events into answers. The constructor calls Layout, which
 * fixes the lines, the buttons and the frame; after that only focused_ changes. Run saves the
 * screen, draws, and passes events to Handle until one gives an answer, either an index or
 * kEscaped. Handle redraws the box itself when the focus moves, so this also works for a caller
 * that does not use Run.
 */
#include "tui/message_box.h"

#include <algorithm>
#include <cctype>

#include "tui/hot_keys.h"
#include "tui/label_fit.h"
#include "tui/saved_area.h"

namespace moltrane {

namespace {

constexpr int kButtonGap = 2;      // blank cells between two buttons
constexpr int kMargin = 2;         // blank cells between the frame and the text
constexpr int kMinInnerWidth = 20;
// The frame's two rows, a blank row above the text, one between it and the buttons, the buttons.
constexpr int kRowsBesideText = 5;

bool MatchesExtra(const KeyEvent& key, KeyCode extra) {
  // An extra key with a scan code is compared as a whole key; the case rules below are for plain
  // characters.
  if (KeyScan(extra) != 0) return IsKey(key, extra);
  // A character alone: the key typed with that character, in either case.
  const char typed = PlainLetter(key);
  const char wanted = KeyChar(extra);
  if (typed != 0) return typed == static_cast<char>(std::toupper(static_cast<unsigned char>(wanted)));
  // Reached when the key gives no plain letter, as with punctuation: the character must match
  // exactly, without Alt or Ctrl.
  return (key.modifiers & (modifier::kAlt | modifier::kCtrl)) == 0 && KeyChar(key.key) == wanted;
}

}  // namespace

MessageBox::MessageBox(EventLoop& loop, const Palette& palette, MessageBoxText text)
    : loop_(loop), palette_(palette), text_(std::move(text)) {
  Layout();
}

// Must run only once, as it appends to buttons_. The lines are cut first to what the screen can
// hold, because the width and height are worked out from them.
void MessageBox::Layout() {
  lines_ = BoxLines(text_.text);
  if (lines_.size() > static_cast<std::size_t>(kScreenRows - kRowsBesideText))
    lines_.resize(static_cast<std::size_t>(kScreenRows - kRowsBesideText));
  const std::size_t shown = std::min<std::size_t>(text_.buttons.size(), kMaxButtons);
  int buttons_width = 0;
  for (std::size_t i = 0; i < shown; ++i) {
    buttons_.push_back({text_.buttons[i], 0, LabelWidth(text_.buttons[i])});
    buttons_width += buttons_.back().width + (i > 0 ? kButtonGap : 0);
  }
  int inner = std::max(kMinInnerWidth, static_cast<int>(text_.title.size()) + 2);
  for (const std::string& line : lines_) inner = std::max(inner, LabelWidth(line) + 2 * kMargin);
  // Buttons 6 and 10 cells wide need 6 + 2 + 10 = 18, and 22 with the margins. If nothing else is
  // wider, the box is 24 wide with its frame, and the buttons start 3 and 11 cells right of its
  // left edge.
  inner = std::max(inner, buttons_width + 2 * kMargin);
  inner = std::min(inner, kScreenColumns - 2);
  bounds_ = CentredRect(inner + 2, static_cast<int>(lines_.size()) + kRowsBesideText);
  buttons_row_ = bounds_.bottom - 1;
  int column = bounds_.left + 1 + std::max(0, (inner - buttons_width) / 2);
  for (Button& button : buttons_) {
    button.column = column;
    column += button.width + kButtonGap;
  }
  // A starting focus out of range goes to the nearest button, so focused_ is a valid index
  // whenever there are buttons.
  focused_ = buttons_.empty() ? 0 : std::clamp(text_.focused, 0, static_cast<int>(buttons_.size()) - 1);
}

void MessageBox::Draw() const {
  TextScreen& screen = loop_.Screen();
  const std::uint8_t text = palette_[Role::BoxText];
  screen.Fill(bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, ' ', text);
  screen.Frame(bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, palette_[Role::BoxFrame], true,
               text_.title);
  const int room = bounds_.Width() - 2 - 2 * kMargin;
  int row = bounds_.top + 2;
  for (const std::string& line : lines_)
    screen.WriteLabel(bounds_.left + 1 + kMargin, row++, FitLabel(line, room), text, palette_[Role::BoxHighlight]);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const bool focus = static_cast<int>(i) == focused_;
    const Button& b = buttons_[i];
    // The inner width is capped at the screen, so wide buttons may not all fit; labels are cut to
    // the room left before the frame.
    screen.WriteLabel(b.column, buttons_row_, FitLabel(b.label, bounds_.right - b.column),
                      palette_[focus ? Role::ButtonFocused : Role::Button],
                      palette_[focus ? Role::ButtonFocusedLetter : Role::ButtonLetter]);
  }
}

std::optional<int> MessageBox::HandleKey(const KeyEvent& key) {
  // Extra keys come first, so they win over button letters, Enter and Esc. The answer is the key's
  // own index, whether or not a button with that index is shown.
  for (std::size_t i = 0; i < text_.extra_keys.size(); ++i)
    if (MatchesExtra(key, text_.extra_keys[i])) return static_cast<int>(i);
  const char letter = PlainLetter(key) != 0 ? PlainLetter(key) : AltLetter(key);
  if (letter != 0)
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      if (LabelLetter(buttons_[i].label) == letter) return static_cast<int>(i);
  const int count = static_cast<int>(buttons_.size());
  if (key.key == keys::kEsc) {
    // A box without buttons could not be left otherwise.
    if (text_.escape_allowed || count == 0) return kEscaped;
    return std::nullopt;
  }
  if (key.key == keys::kEnter) return count == 0 ? kEscaped : focused_;
  if (count == 0) return std::nullopt;
  // Back tab is tested before Tab, so it cannot be taken for one. The focus wraps: with 3 buttons,
  // going back from 0 gives (0 + 2) % 3 = 2.
  if (IsBackTab(key) || key.key == keys::kLeft || key.key == keys::kUp) {
    focused_ = (focused_ + count - 1) % count;
    Draw();
  } else if (key.key == keys::kTab || key.key == keys::kRight || key.key == keys::kDown) {
    focused_ = (focused_ + 1) % count;
    Draw();
  }
  return std::nullopt;
}

std::optional<int> MessageBox::HandleMouse(const MouseEvent& mouse) const {
  // Only the press counts, so the release that follows a click does not give a second answer.
  if (!mouse.pressed || mouse.button != MouseButton::Left || mouse.row != buttons_row_) return std::nullopt;
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (mouse.column >= buttons_[i].column && mouse.column < buttons_[i].column + buttons_[i].width)
      return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> MessageBox::Handle(const Event& event) {
  // A closing event ends the box even where Esc is not allowed; otherwise Run would go on waiting.
  if (event.closing) return kEscaped;
  return event.kind == Event::Kind::Key ? HandleKey(event.key) : HandleMouse(event.mouse);
}

int MessageBox::Run() {
  TextScreen& screen = loop_.Screen();
  // Saved before Draw covers these cells, and put back once there is an answer.
  const SavedArea under(screen, bounds_);
  screen.HideCursor();
  Draw();
  std::optional<int> answer;
  while (!answer) answer = Handle(loop_.Next());
  under.Restore(screen);
  return *answer;
}

}  // namespace moltrane
