/*
 * Lays out and answers the message panel in the lower part of the run window. Show wraps the text,
 * records the buttons and puts the focus on the first; Wait then feeds events to Handle until one
 * yields an answer. Handle finds buttons by the same column arithmetic DrawButtons uses, so clicks
 * match what is drawn. The panel writes straight to the loop's screen and does not save what was
 * beneath it, so restoring the window is the caller's task.
 */
#include "ui/run_window_panel.h"

#include <algorithm>

#include "run/run_window_control.h"
#include "tui/hot_keys.h"

namespace moltrane {

namespace {

constexpr int kClearColumn = 2;
constexpr int kClearWidth = 51;
constexpr int kLastButtonColumn = 54;
// Serves both as the distance between buttons and as the text width each button takes away, so the
// two stay in step.
constexpr int kButtonStep = 12;
constexpr std::uint8_t kGround = Attribute(colour::kBlack, colour::kLightGrey);

}  // namespace

PanelColours CommandPanelColours() {
  return {Attribute(colour::kBrown, colour::kLightGrey), Attribute(colour::kBlue, colour::kLightGrey)};
}

PanelColours ProblemPanelColours(ResultCode kind) {
  std::uint8_t label = colour::kBlue;
  switch (kind) {
    case ResultCode::Problem:
    case ResultCode::Critical: label = colour::kRed; break;
    case ResultCode::Warning: label = colour::kCyan; break;
    default:
      // Relies on the numeric order of the result codes: a code placed between Stopped and M30End
      // gets the black label too.
      if (ToInt(kind) >= ToInt(ResultCode::Stopped) && ToInt(kind) <= ToInt(ResultCode::M30End))
        label = colour::kBlack;
      break;
  }
  return {Attribute(label, colour::kLightGrey), Attribute(colour::kBlue, colour::kLightGrey)};
}

// One button leaves 37 columns, two leave 25 and three leave 13.
int PanelTextWidth(int buttons) { return MessagePanel::kWidth - kButtonStep * buttons; }

// Button 0 is the rightmost. At width 8 it covers columns 47 to 54 and button 1 covers 35 to 42; a
// label wider than 12 would run into its neighbour.
int PanelButtonColumn(int index, int width) { return kLastButtonColumn - kButtonStep * index - width + 1; }

std::vector<std::string> WrapPanelText(const std::string& text, int width) {
  std::vector<std::string> lines;
  // A negative width would become a huge size once converted below.
  if (width < 1) return lines;
  const std::string words = PanelText(text);
  std::size_t at = 0;
  // Text beyond the third line is dropped.
  while (at < words.size() && static_cast<int>(lines.size()) < MessagePanel::kTextRows) {
    const std::size_t room = static_cast<std::size_t>(width);
    if (words.size() - at <= room) {
      lines.push_back(words.substr(at));
      break;
    }
    // The last blank that leaves the line within the width; none: the word is cut.
    std::size_t cut = words.rfind(' ', at + room);
    // The search starts one past the line, so a blank right after a full line counts: "one two
    // six" at width 7 gives "one two", then "six". A blank at or before the start is no use, as
    // the line would be empty.
    if (cut == std::string::npos || cut <= at) {
      lines.push_back(words.substr(at, room));
      at += room;
      if (at < words.size() && words[at] == ' ') ++at;
      continue;
    }
    lines.push_back(words.substr(at, cut - at));
    // Steps over the blank so the next line does not begin with it.
    at = cut + 1;
  }
  return lines;
}

void MessagePanel::Clear() {
  TextScreen& screen = loop_.Screen();
  for (int row = kTitleRow; row < kTitleRow + 5; ++row)
    screen.Write(kClearColumn, row, std::string(kClearWidth, ' '), kGround);
}

void MessagePanel::Show(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons, PanelColours colours) {
  Clear();
  TextScreen& screen = loop_.Screen();
  const std::string head = PanelText(title).substr(0, kWidth);
  const std::size_t colon = head.find(':');
  // The label includes the colon; a title without one is all label.
  const std::size_t label_length = colon == std::string::npos ? head.size() : colon + 1;
  screen.Write(kTextColumn, kTitleRow, head.substr(0, label_length), colours.label);
  screen.Write(kTextColumn + static_cast<int>(label_length), kTitleRow, head.substr(label_length), colours.text);
  // Buttons past the third are ignored, and answers refer only to those kept.
  buttons_.assign(buttons.begin(), buttons.begin() + std::min<std::size_t>(buttons.size(), kMaxButtons));
  focused_ = 0;
  // The narrower width applies to all three text rows, although the buttons stand on only one.
  const int width = buttons_.empty() ? kWidth : PanelTextWidth(static_cast<int>(buttons_.size()));
  int row = kFirstTextRow;
  for (const std::string& line : WrapPanelText(message, width)) screen.Write(kTextColumn, row++, line, colours.text);
  DrawButtons();
}

// Draws the whole row again, so the button that lost the focus also gets its plain colours back.
void MessagePanel::DrawButtons() {
  TextScreen& screen = loop_.Screen();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const bool focus = static_cast<int>(i) == focused_;
    screen.WriteLabel(PanelButtonColumn(static_cast<int>(i), LabelWidth(buttons_[i])), kButtonRow, buttons_[i],
                      palette_[focus ? Role::ButtonFocused : Role::Button],
                      palette_[focus ? Role::ButtonFocusedLetter : Role::ButtonLetter]);
  }
}

std::optional<int> MessagePanel::Handle(const Event& event, bool escape_allowed) {
  // A closing event answers 0 even where Esc is not allowed; otherwise Wait could go on waiting.
  if (event.closing) return 0;
  const int count = static_cast<int>(buttons_.size());
  if (event.kind == Event::Kind::Mouse) {
    if (!event.IsClick() || event.mouse.row != kButtonRow) return std::nullopt;
    for (int i = 0; i < count; ++i) {
      const int width = LabelWidth(buttons_[static_cast<std::size_t>(i)]);
      const int left = PanelButtonColumn(i, width);
      // The left edge is inclusive and the right exclusive; answers count from 1 because 0 means
      // Esc.
      if (event.mouse.column >= left && event.mouse.column < left + width) return i + 1;
    }
    return std::nullopt;
  }
  const KeyEvent& key = event.key;
  if (const char letter = AltLetter(key); letter != 0) {
    for (int i = 0; i < count; ++i)
      if (LabelLetter(buttons_[static_cast<std::size_t>(i)]) == letter) return i + 1;
    return std::nullopt;
  }
  // A panel without buttons can be left by Esc whatever the caller allowed, since it has no other
  // choice to offer.
  if (key.key == keys::kEsc) return escape_allowed || count == 0 ? std::optional<int>(0) : std::nullopt;
  if (key.key == keys::kEnter) return count == 0 ? 0 : focused_ + 1;
  // Keeps the remainders below from dividing by zero.
  if (count == 0) return std::nullopt;
  if (IsBackTab(key) || key.key == keys::kLeft || key.key == keys::kUp) {
    // Adding count first avoids a negative remainder: from button 0 of 3 the focus goes to 2.
    focused_ = (focused_ + count - 1) % count;
    DrawButtons();
  } else if (key.key == keys::kTab || key.key == keys::kRight || key.key == keys::kDown) {
    focused_ = (focused_ + 1) % count;
    DrawButtons();
  }
  return std::nullopt;
}

int MessagePanel::Wait(bool escape_allowed) {
  std::optional<int> answer;
  while (!answer) answer = Handle(loop_.Next(), escape_allowed);
  return *answer;
}

}  // namespace moltrane
