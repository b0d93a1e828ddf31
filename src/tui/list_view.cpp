/*
 * Keeps a list of lines with one selected and a window of height_ lines scrolling over them.
 * Changes of the items, the size or the selection end in KeepInView, which puts the selection in
 * range and the window around it. Keys and clicks that select a line go through MoveTo, which
 * tells a real move from none, and Draw uses top_ and selected_ as they stand.
 */
#include "tui/list_view.h"

#include <algorithm>

#include "tui/hot_keys.h"

namespace moltrane {

namespace {

// Leading spaces are skipped; a blank item gives 0, which no typed letter matches.
char FirstLetter(const std::string& item) {
  for (char c : item)
    if (c != ' ') return UpperLetter(c);
  return 0;
}

}  // namespace

void ListView::SetItems(std::vector<std::string> items, int selected) {
  items_ = std::move(items);
  top_ = 0;
  selected_ = 0;
  Select(selected);
}

void ListView::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  KeepInView();
}

int ListView::LastTop() const { return std::max(0, static_cast<int>(items_.size()) - height_); }

void ListView::KeepInView() {
  const int count = static_cast<int>(items_.size());
  selected_ = count == 0 ? 0 : std::clamp(selected_, 0, count - 1);
  top_ = std::clamp(top_, 0, LastTop());
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + height_) top_ = selected_ - height_ + 1;
}

void ListView::Select(int index) {
  selected_ = index;
  KeepInView();
}

// The index may lie outside the list: Up on the first line asks for -1, ends at 0 again and
// reports Handled.
ListView::Reply ListView::MoveTo(int index) {
  const int before = selected_;
  Select(index);
  return selected_ == before ? Reply::Handled : Reply::Moved;
}

ListView::Reply ListView::Key(const KeyEvent& key) {
  if (key.modifiers & (modifier::kAlt | modifier::kCtrl)) return Reply::Ignored;
  const int count = static_cast<int>(items_.size());
  switch (key.key) {
    case keys::kUp:
      return MoveTo(selected_ - 1);
    case keys::kDown:
      return MoveTo(selected_ + 1);
    case keys::kPgUp:
      // The page scrolls with the selection, so the line keeps its place in the window.
      top_ = std::max(0, top_ - height_);
      return MoveTo(selected_ - height_);
    case keys::kPgDn:
      top_ = std::min(LastTop(), top_ + height_);
      return MoveTo(selected_ + height_);
    case keys::kHome:
      return MoveTo(0);
    case keys::kEnd:
      return MoveTo(count - 1);
    case keys::kEnter:
      return count == 0 ? Reply::Handled : Reply::Chosen;
    default:
      break;
  }
  const char c = UpperLetter(TypedChar(key));
  if (c == 0 || c == ' ') return Reply::Ignored;
  // Starts after the selection and wraps round to it last, so repeating a letter steps through its
  // items. An empty list skips the loop and with it the division by zero.
  for (int n = 1; n <= count; ++n) {
    const int index = (selected_ + n) % count;
    if (FirstLetter(items_[static_cast<std::size_t>(index)]) == c) return MoveTo(index);
  }
  return Reply::Handled;
}

ListView::Reply ListView::Click(int line, bool double_click) {
  const int index = top_ + line;
  if (line < 0 || line >= height_ || index >= static_cast<int>(items_.size())) return Reply::Handled;
  const Reply moved = MoveTo(index);
  // A double click selects its line first, then reports Chosen even when the selection moved.
  return double_click ? Reply::Chosen : moved;
}

void ListView::Draw(TextScreen& screen, int column, int row, std::uint8_t text, std::uint8_t selected) const {
  for (int line = 0; line < height_; ++line) {
    const int index = top_ + line;
    std::string shown = " ";
    if (index < static_cast<int>(items_.size())) shown += items_[static_cast<std::size_t>(index)];
    // Cuts or pads to the full width, which includes the leading space and clears what an earlier,
    // longer line left behind.
    shown.resize(static_cast<std::size_t>(width_), ' ');
    // An empty list has selected_ at 0, so without the size test its first blank line would be
    // drawn as selected.
    const bool is_selected = index == selected_ && index < static_cast<int>(items_.size());
    screen.Write(column, row + line, shown, is_selected ? selected : text);
  }
}

}  // namespace moltrane
