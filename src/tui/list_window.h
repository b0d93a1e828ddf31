#pragma once
// A list window: a framed scrolling list of lines with a selected line. It runs its own wait
// until a line is chosen (Enter or a double click) or Esc cancels; the screen behind is restored.
#include <optional>
#include <string>
#include <vector>

#include "tui/double_click.h"
#include "tui/event_loop.h"
#include "tui/list_view.h"
#include "tui/palette.h"

namespace moltrane {

class ListWindow {
 public:
  // Sized to its lines (at most 20 shown, at most the screen's width) and centred.
  ListWindow(std::string title, std::vector<std::string> items, int selected = 0);
  // Places the frame on these screen cells instead.
  void Place(int left, int top, int right, int bottom);

  // The index of the chosen line, or nothing after Esc.
  std::optional<int> Run(EventLoop& loop, const Palette& palette);

  void Draw(TextScreen& screen, const Palette& palette) const;
  const ListView& View() const { return view_; }
  int Left() const { return left_; }
  int Top() const { return top_; }

 private:
  std::string title_;
  ListView view_;
  int left_ = 1, top_ = 1, right_ = 1, bottom_ = 1;
  DoubleClick double_click_;
};

}  // namespace moltrane
