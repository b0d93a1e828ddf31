#pragma once
// A scrolling list of lines with one selected: the part that list windows, the file picker and
// list fields of forms share. Up and Down move by a line, PgUp and PgDn by a page, Home and End
// to the ends; a typed letter or digit jumps to the next line that starts with it (blanks in
// front and case do not count), wrapping round; Enter or a double click chooses.
#include <cstdint>
#include <string>
#include <vector>

#include "tui/events.h"
#include "tui/text_screen.h"

namespace moltrane {

class ListView {
 public:
  enum class Reply : std::uint8_t {
    Ignored,  // not a list key
    Handled,  // taken, the selection stayed
    Moved,    // the selection moved
    Chosen,   // Enter or a double click on the selected line
  };

  ListView(int width, int height) : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {}

  void SetItems(std::vector<std::string> items, int selected = 0);
  const std::vector<std::string>& Items() const { return items_; }
  // The selected line, -1 while the list is empty.
  int Selected() const { return items_.empty() ? -1 : selected_; }
  void Select(int index);
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Resize(int width, int height);

  // Draws the lines from (column, row), each with a blank in front, cut or padded to the width.
  void Draw(TextScreen& screen, int column, int row, std::uint8_t text, std::uint8_t selected) const;
  Reply Key(const KeyEvent& key);
  // A press on line `line` of the view (0 is the top one).
  Reply Click(int line, bool double_click);

 private:
  int LastTop() const;
  void KeepInView();
  Reply MoveTo(int index);

  std::vector<std::string> items_;
  int width_;
  int height_;
  int selected_ = 0;
  int top_ = 0;
};

}  // namespace moltrane
