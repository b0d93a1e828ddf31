/*
 * Shows a page of text lines in a frame and scrolls it by keys. Handle turns a key into a wished
 * position, ScrollTo limits that to the text, and Draw paints from the position kept. Run repeats
 * drawing and handling until Handle answers Close, while an owner with its own event loop can call
 * the two itself.
 */
#include "tui/browse_window.h"

#include <algorithm>

#include "tui/saved_cells.h"

namespace moltrane {

BrowseWindow::BrowseWindow(std::string title, std::vector<std::string> lines)
    : title_(std::move(title)), lines_(std::move(lines)) {
  for (const std::string& line : lines_) longest_ = std::max(longest_, static_cast<int>(line.size()));
}

// The left and top edges are limited first, leaving two cells beyond them, so the lower limits for
// right and bottom never exceed the screen and at least one cell stays inside the frame. The
// closing ScrollTo fits the old position to the new page size.
void BrowseWindow::Place(int left, int top, int right, int bottom) {
  left_ = std::clamp(left, 1, kScreenColumns - 2);
  top_ = std::clamp(top, 1, kScreenRows - 2);
  right_ = std::clamp(right, left_ + 2, kScreenColumns);
  bottom_ = std::clamp(bottom, top_ + 2, kScreenRows);
  ScrollTo(top_line_, first_column_);
}

void BrowseWindow::ScrollTo(int line, int column) {
  // The last page stays full: 30 lines on a page of 10 give a last top line of 20. A text shorter
  // than the page gives 0.
  const int last_top = std::max(0, static_cast<int>(lines_.size()) - PageHeight());
  const int last_column = std::max(0, longest_ - PageWidth());
  top_line_ = std::clamp(line, 0, last_top);
  first_column_ = std::clamp(column, 0, last_column);
}

BrowseWindow::Reply BrowseWindow::Handle(const Event& event) {
  if (event.kind != Event::Kind::Key) return Reply::Ignored;
  const int page = PageHeight();
  switch (event.key.key) {
    case keys::kEsc:
      return Reply::Close;
    case keys::kUp:
      ScrollTo(top_line_ - 1, first_column_);
      break;
    case keys::kDown:
      ScrollTo(top_line_ + 1, first_column_);
      break;
    case keys::kPgUp:
      ScrollTo(top_line_ - page, first_column_);
      break;
    case keys::kPgDn:
      ScrollTo(top_line_ + page, first_column_);
      break;
    case keys::kHome:
      ScrollTo(0, 0);
      break;
    case keys::kEnd:
      // One past the last line is asked for on purpose; ScrollTo brings it back to the last full
      // page.
      ScrollTo(static_cast<int>(lines_.size()), 0);
      break;
    case keys::kLeft:
      ScrollTo(top_line_, first_column_ - 1);
      break;
    case keys::kRight:
      ScrollTo(top_line_, first_column_ + 1);
      break;
    default:
      return Reply::Ignored;
  }
  return Reply::Handled;
}

void BrowseWindow::Draw(TextScreen& screen, const Palette& palette) const {
  screen.Frame(left_, top_, right_, bottom_, palette[Role::WindowFrame], true, title_);
  DrawPage(screen, palette);
}

void BrowseWindow::DrawPage(TextScreen& screen, const Palette& palette) const {
  const std::uint8_t text = palette[Role::WindowText];
  for (int row = 0; row < PageHeight(); ++row) {
    const int index = top_line_ + row;
    std::string shown;
    if (index < static_cast<int>(lines_.size())) {
      const std::string& line = lines_[static_cast<std::size_t>(index)];
      if (first_column_ < static_cast<int>(line.size())) shown = line.substr(static_cast<std::size_t>(first_column_));
    }
    // Cuts long lines and fills short or missing ones with blanks, so that nothing of the previous
    // page remains.
    shown.resize(static_cast<std::size_t>(PageWidth()), ' ');
    screen.Write(left_ + 1, top_ + 1 + row, shown, text);
  }
  const std::string where = " " + std::to_string(lines_.empty() ? 0 : top_line_ + 1) + "/" +
                            std::to_string(lines_.size()) + " ";
  // With right_ at 80 and a text of 6 characters it starts at column 72. In a narrow window it
  // starts just after the left corner and is cut before the right one.
  const int column = std::max(left_ + 1, right_ - 2 - static_cast<int>(where.size()));
  screen.Write(column, bottom_, where.substr(0, static_cast<std::size_t>(std::max(0, right_ - column))),
               palette[Role::WindowStatus]);
}

void BrowseWindow::Run(EventLoop& loop, const Palette& palette) {
  TextScreen& screen = loop.Screen();
  // Must be taken before the first Draw, while the cells still show what lies behind.
  const SavedCells behind(screen, left_, top_, right_, bottom_);
  screen.HideCursor();
  for (;;) {
    Draw(screen, palette);
    if (Handle(loop.Next()) == Reply::Close) return;
  }
}

}  // namespace moltrane
