#pragma once
// A screen, the memory terminal and the event loop for the widget tests, with a patterned
// background so that a box which does not put back what was under it shows at once.
#include <gtest/gtest.h>

#include <string>

#include "tui/event_loop.h"
#include "tui/memory_terminal.h"
#include "tui/palette.h"
#include "tui/text_screen.h"

namespace moltrane {

struct WidgetRig {
  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop{screen, terminal};
  Palette palette;

  WidgetRig() {
    terminal.on_unanswered = [] { ADD_FAILURE() << "the widget waited for input the script did not give"; };
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column)
        screen.Put(column, row, static_cast<std::uint8_t>('a' + (column + row) % 26),
                   static_cast<std::uint8_t>((column * 7 + row) & 0x7F));
  }
  std::uint8_t Attr(Role role) const { return palette[role]; }
  // The column where `text` first appears on the row; 0 when it does not.
  int ColumnOf(int row, const std::string& text) const {
    const std::size_t at = screen.RowText(row).find(text);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  }
};

// The first cell where two screens differ, as text; empty when they are the same.
inline std::string FirstDifference(const TextScreen& a, const TextScreen& b) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      if (!(a.At(column, row) == b.At(column, row)))
        return "column " + std::to_string(column) + ", row " + std::to_string(row);
  return "";
}

}  // namespace moltrane
