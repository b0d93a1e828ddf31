#pragma once
// Turns the text screen into the bytes a terminal shows it with: only the damaged cells, each
// code page 437 code (or braille pattern) as its Unicode glyph (or, outside a UTF-8 locale, the line-drawing or
// ASCII stand-in), each attribute in the colours the terminal has. The painter keeps what the
// terminal will show once every byte it produced has arrived (cursor, attributes, character
// set), so it sends no change twice; it writes nothing itself.
#include <array>
#include <cstdint>
#include <string>

#include "tui/terminal_capabilities.h"
#include "tui/text_screen.h"

namespace moltrane {

// How the sixteen colours are shown.
enum class ColourDepth : std::uint8_t {
  Sixteen,  // as they are
  Eight,    // bright foregrounds as bold, backgrounds without their bright bit
  None,     // reverse video for light backgrounds, bold for bright text
};

class ScreenPainter {
 public:
  ScreenPainter(const TerminalCapabilities& caps, bool utf8);

  ColourDepth Depth() const { return depth_; }
  bool Utf8() const { return utf8_; }

  // Taking the terminal over: the alternate screen, no line wrap, the cursor hidden, mouse
  // reports on, a cleared screen.
  std::string Begin();
  // Giving it back as it was; safe to send at any moment, even in the middle of a sequence.
  std::string End() const;
  // Attributes off and the terminal cleared: every cell must be painted again.
  void Clear(std::string& out);
  // The damaged cells and the cursor.
  void Paint(const TextScreen& screen, std::string& out);
  // A terminal too small for the screen: only the two lines that say so, centred.
  void TooSmallMessage(int columns, int rows, std::string& out);

 private:
  struct Glyph {
    char bytes[4];
    std::uint8_t length;
    bool line_drawing;
  };
  Glyph BrailleGlyph(std::uint8_t dots) const;
  void MoveTo(int column, int row, std::string& out);
  void SetAttribute(std::uint8_t attribute, std::string& out);
  void SetLineDrawing(bool on, std::string& out);
  void ShowCursor(bool shown, std::string& out);
  void Forget();

  const TerminalCapabilities caps_;
  const bool utf8_;
  ColourDepth depth_;
  std::array<Glyph, 256> glyphs_{};
  // What the terminal shows at the end of the bytes produced so far; -1 (or unknown) after
  // anything that leaves it open.
  int column_ = -1, row_ = -1;  // from 0
  int attribute_ = -1;
  int line_drawing_ = -1;
  int cursor_shown_ = -1;
};

// The two lines of a terminal too small for the screen.
std::string TooSmallLine1();
std::string TooSmallLine2(int columns, int rows);

}  // namespace moltrane
