#pragma once
// A small terminal for tests: it runs the bytes the terminal backend sends (the xterm-style
// control sequences of the capabilities below) and keeps the picture a real terminal would
// show, so a test can compare it with the text screen cell by cell.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/terminal_capabilities.h"

namespace moltrane::testing {

// xterm's control strings, with `colours` 16 (bright colours as 90..97), 8 or 0 (none).
TerminalCapabilities XtermLike(int colours, bool line_drawing = true);

struct VtCell {
  char32_t glyph = U' ';
  int foreground = -1, background = -1;  // ANSI numbers, -1 the default
  bool bold = false, reverse = false;
};

class VtScreen {
 public:
  VtScreen(int columns, int rows);
  void Run(std::string_view bytes);

  const VtCell& At(int column, int row) const { return cells_[static_cast<std::size_t>(row * columns_ + column)]; }
  std::string RowText(int row) const;  // as UTF-8, trailing blanks removed
  int Printed() const { return printed_; }

  bool alternate = false, wrap = true, cursor_shown = true, mouse = false, line_drawing = false;
  int cursor_column = 0, cursor_row = 0;
  int bells = 0;

 private:
  void Control(char final, const std::string& parameters);
  void Print(char32_t glyph);

  int columns_, rows_;
  std::vector<VtCell> cells_;
  VtCell pen_;
  int printed_ = 0;
  // Parser state between calls.
  enum class State : std::uint8_t { Ground, Escape, Csi, Charset } state_ = State::Ground;
  std::string parameters_;
  char32_t utf8_ = 0;
  int utf8_left_ = 0;
};

}  // namespace moltrane::testing
