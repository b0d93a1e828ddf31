#pragma once
// A read-only browse window: a framed window showing the lines of a text. Up and Down scroll by
// a line, PgUp and PgDn by a page, Home and End go to the first line and the last page, Left and
// Right scroll sideways over long lines; Esc closes. The top line and the number of lines stand
// in the bottom border.
#include <cstdint>
#include <string>
#include <vector>

#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

class BrowseWindow {
 public:
  enum class Reply : std::uint8_t { Ignored, Handled, Close };

  // Between the menu bar and the key line, the whole width of the screen.
  BrowseWindow(std::string title, std::vector<std::string> lines);
  void Place(int left, int top, int right, int bottom);

  // Runs its own wait until Esc; the screen behind is restored.
  void Run(EventLoop& loop, const Palette& palette);
  // For a window that stays open among others: one event, and the drawing.
  Reply Handle(const Event& event);
  void Draw(TextScreen& screen, const Palette& palette) const;
  // What Draw puts inside the frame and in its bottom border, for an owner that draws the frame.
  void DrawPage(TextScreen& screen, const Palette& palette) const;

  const std::string& Title() const { return title_; }
  int TopLine() const { return top_line_; }          // index of the first line shown
  int FirstColumn() const { return first_column_; }  // index of the first character shown
  int PageHeight() const { return bottom_ - top_ - 1; }
  int PageWidth() const { return right_ - left_ - 1; }

 private:
  void ScrollTo(int line, int column);

  std::string title_;
  std::vector<std::string> lines_;
  int longest_ = 0;
  int left_ = 1, top_ = 2, right_ = kScreenColumns, bottom_ = kScreenRows - 1;
  int top_line_ = 0;
  int first_column_ = 0;
};

}  // namespace moltrane
