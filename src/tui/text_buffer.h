#pragma once
// The lines of a text in an editor. Each line keeps the end it was read with (none, LF or CR LF),
// so a text that was not edited is written back byte for byte, mixed ends and a last line
// without its end included; lines the operator adds end the way most lines of the file do.
// Positions count from 0; a column may stand at the end of its line.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace moltrane {

class TextBuffer {
 public:
  enum class LineEnding : std::uint8_t { None, Lf, CrLf };

  struct Position {
    int line = 0;
    int column = 0;
    auto operator<=>(const Position&) const = default;
  };

  TextBuffer() { Assign({}); }

  // Replaces the text with the lines of a file's content.
  void Assign(std::string_view content);
  // The text as a file holds it.
  std::string Content() const;

  int LineCount() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int index) const { return lines_[static_cast<std::size_t>(index)].text; }
  int Length(int index) const { return static_cast<int>(Line(index).size()); }
  LineEnding EndOf(int index) const { return lines_[static_cast<std::size_t>(index)].end; }
  // How new lines end: the end most lines of the loaded text had, LF when none had one.
  LineEnding Style() const { return style_; }
  void SetStyle(LineEnding style) { style_ = style == LineEnding::None ? LineEnding::Lf : style; }

  // The nearest position inside the text.
  Position Clamp(Position at) const;
  Position End() const { return {LineCount() - 1, Length(LineCount() - 1)}; }

  // Inserts text in which "\n" starts a new line; returns the position just after it.
  Position Insert(Position at, std::string_view text);
  // Removes the text from `from` up to `to` (in either order).
  void Erase(Position from, Position to);
  // The text between two positions, lines joined by "\n".
  std::string Text(Position from, Position to) const;
  // Replaces one character (the column must lie inside the line).
  void Replace(Position at, char c) { lines_[static_cast<std::size_t>(at.line)].text[static_cast<std::size_t>(at.column)] = c; }

  // A whole line before line `index`; `index` equal to the line count adds a last line, which
  // takes over the old last line's end (so a file without a last line end stays without one).
  void InsertLine(int index, std::string text);

 private:
  struct Entry {
    std::string text;
    LineEnding end = LineEnding::None;
  };
  std::vector<Entry> lines_;
  LineEnding style_ = LineEnding::Lf;
};

}  // namespace moltrane
