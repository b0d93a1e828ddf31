#pragma once
// The text screen the program draws on: 80 columns by 25 rows of cells, each a code page 437
// character code and a colour attribute (foreground in the low four bits, background in the
// high four), as the PC's text mode held them. Positions are columns 1 to 80 and rows 1 to 25.
// Every write marks the cells it changes, so a backend sends only what changed.
//
// A cell may instead hold a braille pattern (the toolpath preview's dots, 2 x 4 to a cell): its
// code is then the pattern, bit k for dot k + 1, which a Unicode terminal shows as U+2800 plus
// the pattern. Code page 437 has no such characters, so a terminal without Unicode never gets
// them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace moltrane {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// Foreground and background of the sixteen-colour palette.
constexpr std::uint8_t Attribute(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>((background << 4) | (foreground & 0x0F));
}

namespace colour {
constexpr std::uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
                       kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
                       kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
}  // namespace colour

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = Attribute(colour::kLightGrey, colour::kBlack);
  bool braille = false;  // `code` is a braille pattern, not a code page 437 character
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  TextScreen();

  // One cell; positions outside the screen are ignored.
  void Put(int column, int row, std::uint8_t code, std::uint8_t attribute);
  // One cell of braille dots: bit k of `dots` is dot k + 1.
  void PutBraille(int column, int row, std::uint8_t dots, std::uint8_t attribute);
  // One cell as it was read (a saved area put back).
  void PutCell(int column, int row, const Cell& cell);
  // The text's bytes as character codes from (column, row) on, cut at the end of the row.
  void Write(int column, int row, std::string_view text, std::uint8_t attribute);
  // A label: a letter between two "~" is drawn in `highlight`, the marks themselves not at all.
  // Returns the number of cells written.
  int WriteLabel(int column, int row, std::string_view label, std::uint8_t attribute, std::uint8_t highlight);
  // Every cell of the rectangle from (left, top) to (right, bottom), inclusive.
  void Fill(int left, int top, int right, int bottom, std::uint8_t code, std::uint8_t attribute);
  // A frame of single or double box lines around the rectangle, with an optional title centred
  // in its top border.
  void Frame(int left, int top, int right, int bottom, std::uint8_t attribute, bool double_lines,
             std::string_view title = {});

  const Cell& At(int column, int row) const;
  // Row 1..25 as its character codes, one byte each.
  std::string RowText(int row) const;
  // The text of `length` cells from (column, row), one byte each.
  std::string TextAt(int column, int row, int length) const;

  // The text cursor: shown at a cell, or hidden.
  void ShowCursor(int column, int row);
  void HideCursor();
  bool CursorShown() const { return cursor_shown_; }
  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }

  // Damage: the cells changed since the last ClearDamage.
  bool Damaged(int column, int row) const;
  bool AnyDamage() const { return damaged_count_ > 0; }
  void ClearDamage();
  // Every cell counts as changed (after the terminal lost what it showed).
  void DamageAll();
  // Bumped by every change of a cell or the cursor.
  std::uint64_t Version() const { return version_; }

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }
  static bool Inside(int column, int row) {
    return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
  }

  std::array<Cell, kScreenColumns * kScreenRows> cells_{};
  std::array<bool, kScreenColumns * kScreenRows> damaged_{};
  int damaged_count_ = 0;
  bool cursor_shown_ = false;
  int cursor_column_ = 1, cursor_row_ = 1;
  std::uint64_t version_ = 0;
};

// "|" in a box text starts a new line: the text's lines, in order.
std::vector<std::string> BoxLines(std::string_view text);
// A label's length on screen: without its "~" marks.
int LabelWidth(std::string_view label);
// The letter between the "~" marks, upper case; 0 when there is none.
char LabelLetter(std::string_view label);

}  // namespace moltrane
