/*
 * Keeps the screen's cells in memory together with a damage flag for each, a count of the flags
 * set and a version number. Every drawing method ends in PutCell, which alone decides whether a
 * position is inside and whether anything changed. A reader looks at the damaged cells and then
 * calls ClearDamage; the version keeps counting through that. A new screen starts fully damaged,
 * so the first pass covers it all.
 */
#include "tui/text_screen.h"

#include <algorithm>
#include <cctype>

namespace moltrane {

TextScreen::TextScreen() { DamageAll(); }

void TextScreen::Put(int column, int row, std::uint8_t code, std::uint8_t attribute) {
  PutCell(column, row, Cell{code, attribute, false});
}

void TextScreen::PutBraille(int column, int row, std::uint8_t dots, std::uint8_t attribute) {
  PutCell(column, row, Cell{dots, attribute, true});
}

void TextScreen::PutCell(int column, int row, const Cell& cell) {
  if (!Inside(column, row)) return;
  const std::size_t i = Index(column, row);
  // Drawing the same content again costs no output and leaves the version alone.
  if (cells_[i] == cell) return;
  cells_[i] = cell;
  // The count goes up once per cell however often it changes, so it must stay equal to the number
  // of flags set for AnyDamage to hold.
  if (!damaged_[i]) {
    damaged_[i] = true;
    ++damaged_count_;
  }
  ++version_;
}

void TextScreen::Write(int column, int row, std::string_view text, std::uint8_t attribute) {
  // A start left of the screen loses only what lies outside: "abcd" from column -1 shows "cd" in
  // columns 1 and 2.
  for (char c : text) Put(column++, row, static_cast<std::uint8_t>(c), attribute);
}

int TextScreen::WriteLabel(int column, int row, std::string_view label, std::uint8_t attribute,
                           std::uint8_t highlight) {
  int written = 0;
  bool marked = false;
  for (char c : label) {
    // Each mark switches the highlight, so one without a partner highlights the rest of the label.
    if (c == '~') {
      marked = !marked;
      continue;
    }
    Put(column + written, row, static_cast<std::uint8_t>(c), marked ? highlight : attribute);
    ++written;
  }
  // Cells cut off at the screen's edge are counted too, so the result equals LabelWidth.
  return written;
}

void TextScreen::Fill(int left, int top, int right, int bottom, std::uint8_t code, std::uint8_t attribute) {
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) Put(column, row, code, attribute);
}

void TextScreen::Frame(int left, int top, int right, int bottom, std::uint8_t attribute, bool double_lines,
                       std::string_view title) {
  // Code page 437 box lines: corners, horizontal and vertical.
  const std::uint8_t tl = double_lines ? 201 : 218, tr = double_lines ? 187 : 191;
  const std::uint8_t bl = double_lines ? 200 : 192, br = double_lines ? 188 : 217;
  const std::uint8_t h = double_lines ? 205 : 196, v = double_lines ? 186 : 179;
  // The sides stop short of the corners, so redrawing an unchanged frame does not damage them.
  for (int column = left + 1; column < right; ++column) {
    Put(column, top, h, attribute);
    Put(column, bottom, h, attribute);
  }
  for (int row = top + 1; row < bottom; ++row) {
    Put(left, row, v, attribute);
    Put(right, row, v, attribute);
  }
  Put(left, top, tl, attribute);
  Put(right, top, tr, attribute);
  Put(left, bottom, bl, attribute);
  Put(right, bottom, br, attribute);
  if (title.empty()) return;
  // For a frame from column 1 to 10 the width is 8; a title of 3 characters starts at column 4,
  // with the odd spare cell on its right.
  const int width = right - left - 1;
  const int shown = std::min(static_cast<int>(title.size()), width);
  Write(left + 1 + (width - shown) / 2, top, title.substr(0, static_cast<std::size_t>(shown)), attribute);
}

const Cell& TextScreen::At(int column, int row) const {
  // Static, so that the reference returned for a position outside stays valid; it reads as a blank
  // cell.
  static const Cell kOutside{};
  return Inside(column, row) ? cells_[Index(column, row)] : kOutside;
}

std::string TextScreen::RowText(int row) const { return TextAt(1, row, kScreenColumns); }

std::string TextScreen::TextAt(int column, int row, int length) const {
  std::string text;
  // A braille cell yields its dot pattern as the byte, and positions outside the screen yield
  // spaces.
  for (int n = 0; n < length; ++n) text.push_back(static_cast<char>(At(column + n, row).code));
  return text;
}

void TextScreen::ShowCursor(int column, int row) {
  if (cursor_shown_ && cursor_column_ == column && cursor_row_ == row) return;
  cursor_shown_ = true;
  cursor_column_ = column;
  cursor_row_ = row;
  ++version_;
}

void TextScreen::HideCursor() {
  if (!cursor_shown_) return;
  cursor_shown_ = false;
  ++version_;
}

bool TextScreen::Damaged(int column, int row) const { return Inside(column, row) && damaged_[Index(column, row)]; }

void TextScreen::ClearDamage() {
  damaged_.fill(false);
  damaged_count_ = 0;
}

void TextScreen::DamageAll() {
  damaged_.fill(true);
  // Set to the full cell count to match the flags.
  damaged_count_ = kScreenColumns * kScreenRows;
  ++version_;
}

std::vector<std::string> BoxLines(std::string_view text) {
  // Starting with one line makes an empty text one empty line; "a||b" gives three, the middle one
  // empty.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '|') lines.emplace_back();
    else lines.back().push_back(c);
  }
  return lines;
}

int LabelWidth(std::string_view label) {
  int width = 0;
  for (char c : label)
    if (c != '~') ++width;
  return width;
}

char LabelLetter(std::string_view label) {
  const std::size_t open = label.find('~');
  // Exactly one character must stand between the marks: "~F~ile" gives F, while "~Esc~" gives 0.
  // The length test comes first so that the second mark can be read.
  if (open == std::string_view::npos || open + 2 >= label.size() || label[open + 2] != '~') return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(label[open + 1])));
}

}  // namespace moltrane
