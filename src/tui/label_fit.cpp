/*
 * Copies a label one byte to a cell until the cells are used up, keeping its marks in pairs.
 */
#include "tui/label_fit.h"

namespace moltrane {

std::string FitLabel(std::string_view label, int cells) {
  std::string out;
  int shown = 0;
  bool marked = false;
  for (char c : label) {
    if (c == '~') {
      marked = !marked;
      out.push_back(c);
      continue;
    }
    // Marks are handled before this test and cost no cell: "~F1~ Help" in 2 cells gives "~F1~".
    if (shown >= cells) break;
    out.push_back(c);
    ++shown;
  }
  if (marked) out.push_back('~');
  return out;
}

}  // namespace moltrane
