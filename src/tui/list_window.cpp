/*
 * Shows a framed list and waits for a choice. The constructor measures the title and the lines to
 * find a centred frame, and Place fits a frame to the screen and gives the view the cells inside
 * it. Run repeats a round of drawing, waiting and passing the event to the view, which keeps the
 * selection, until a line is chosen or Esc is pressed.
 */
#include "tui/list_window.h"

#include <algorithm>

#include "tui/saved_cells.h"

namespace moltrane {

namespace {
constexpr int kMostLinesShown = 20;
}  // namespace

ListWindow::ListWindow(std::string title, std::vector<std::string> items, int selected)
    : title_(std::move(title)), view_(1, 1) {
  int longest = static_cast<int>(title_.size());
  for (const std::string& item : items) longest = std::max(longest, static_cast<int>(item.size()));
  // A blank each side of the longest line, and the frame.
  const int width = std::min(longest + 4, kScreenColumns);
  // An empty list still gets one row: 0 lines give a height of 3, and 50 lines give 22.
  const int height = std::clamp(static_cast<int>(items.size()), 1, kMostLinesShown) + 2;
  const int left = (kScreenColumns - width) / 2 + 1, top = (kScreenRows - height) / 2 + 1;
  // The lines are moved away here, so both sizes must be worked out before this call.
  view_.SetItems(std::move(items), selected);
  Place(left, top, left + width - 1, top + height - 1);
}

void ListWindow::Place(int left, int top, int right, int bottom) {
  // Two cells are kept free after the left and top edges, so the view is at least 1 by 1: Place(5,
  // 5, 5, 5) ends at 7, 7.
  left_ = std::clamp(left, 1, kScreenColumns - 2);
  top_ = std::clamp(top, 1, kScreenRows - 2);
  right_ = std::clamp(right, left_ + 2, kScreenColumns);
  bottom_ = std::clamp(bottom, top_ + 2, kScreenRows);
  view_.Resize(right_ - left_ - 1, bottom_ - top_ - 1);
}

void ListWindow::Draw(TextScreen& screen, const Palette& palette) const {
  screen.Frame(left_, top_, right_, bottom_, palette[Role::ListText], false, title_);
  view_.Draw(screen, left_ + 1, top_ + 1, palette[Role::ListText], palette[Role::ListSelected]);
}

std::optional<int> ListWindow::Run(EventLoop& loop, const Palette& palette) {
  TextScreen& screen = loop.Screen();
  // Taken before the first Draw, while the cells still show what is behind the frame.
  const SavedCells behind(screen, left_, top_, right_, bottom_);
  screen.HideCursor();
  for (;;) {
    Draw(screen, palette);
    const Event event = loop.Next();
    ListView::Reply reply = ListView::Reply::Ignored;
    if (event.kind == Event::Kind::Key) {
      if (event.key.key == keys::kEsc) return std::nullopt;
      reply = view_.Key(event.key);
    } else if (event.IsClick()) {
      // Clicks on the frame or outside it are passed to the double-click check too, though the
      // view does not get them.
      const bool twice = double_click_.Press(event.mouse, loop.Term().NowMs());
      const int column = event.mouse.column, row = event.mouse.row;
      if (column > left_ && column < right_ && row > top_ && row < bottom_) reply = view_.Click(row - top_ - 1, twice);
    }
    if (reply == ListView::Reply::Chosen) return view_.Selected();
  }
}

}  // namespace moltrane
