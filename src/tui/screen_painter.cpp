/*
 * Translates screen cells into terminal bytes and appends them to the caller's string. The
 * constructor prepares a glyph for each of the 256 codes, so Paint mostly looks them up. MoveTo,
 * SetAttribute, SetLineDrawing and ShowCursor each compare the wanted state with the remembered
 * one and emit bytes only on a difference; -1 matches no real state and so forces output. This
 * holds only if all produced bytes reach the terminal in order.
 */
#include "tui/screen_painter.h"

#include <algorithm>
#include <map>

#include "tui/cp437.h"

namespace moltrane {

namespace {

// The PC's colour order (blue is 1, red 4) against the ANSI one (red is 1, blue 4).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Cancels any control sequence a terminal is in the middle of.
constexpr char kCancel[] = "\x18";
// Mode 1000 reports button presses and releases, and 1006 selects the SGR form of the reports;
// kMouseOff ends them in reverse order.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

// The low three bits are remapped and the bright bit is kept: PC red 4 becomes 1, and bright red
// 12 becomes 9.
int AnsiColour(int pc) { return kAnsi[pc & 7] + (pc & 8); }

}  // namespace

std::string TooSmallLine1() { return "Moltrane needs a terminal of at least 80 x 25."; }

std::string TooSmallLine2(int columns, int rows) {
  return "This one is " + std::to_string(columns) + " x " + std::to_string(rows) + ". Enlarge it to go on.";
}

ScreenPainter::ScreenPainter(const TerminalCapabilities& caps, bool utf8) : caps_(caps), utf8_(utf8) {
  depth_ = caps.colours >= 16 ? ColourDepth::Sixteen : caps.colours >= 8 ? ColourDepth::Eight : ColourDepth::None;
  // The terminal's characters for the VT100 line-drawing letters it has.
  std::map<char, char> line_drawing;
  if (!caps.enter_line_drawing.empty())
    for (std::size_t i = 0; i + 1 < caps.line_drawing_chars.size(); i += 2)
      line_drawing[caps.line_drawing_chars[i]] = caps.line_drawing_chars[i + 1];
  for (int code = 0; code < 256; ++code) {
    Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
    if (utf8) {
      glyph.length = static_cast<std::uint8_t>(EncodeUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(code)), glyph.bytes));
      continue;
    }
    const Cp437StandIn stand_in = Cp437StandInFor(static_cast<std::uint8_t>(code));
    const auto it = line_drawing.find(stand_in.line_drawing);
    glyph.line_drawing = stand_in.line_drawing != 0 && it != line_drawing.end();
    glyph.bytes[0] = glyph.line_drawing ? it->second : stand_in.ascii;
    glyph.length = 1;
  }
}

std::string ScreenPainter::Begin() {
  std::string out = caps_.enter_screen + caps_.wrap_off;
  if (caps_.mouse) out += kMouseOn;
  // Forgetting first makes ShowCursor send the hide sequence whatever was remembered.
  Forget();
  ShowCursor(false, out);
  Clear(out);
  return out;
}

// Ignores the remembered state and switches everything off, since the terminal may not have
// received all that was produced.
std::string ScreenPainter::End() const {
  std::string out = kCancel + caps_.attributes_off;
  if (!utf8_) out += caps_.exit_line_drawing;
  if (caps_.mouse) out += kMouseOff;
  // Without an alternate screen the program's own screen is cleared, so what follows stands alone.
  if (caps_.exit_screen.empty()) out += caps_.clear;
  out += caps_.wrap_on + caps_.cursor_normal + caps_.exit_screen;
  return out;
}

void ScreenPainter::Forget() {
  column_ = row_ = -1;
  attribute_ = line_drawing_ = cursor_shown_ = -1;
}

void ScreenPainter::Clear(std::string& out) {
  // Attributes go off first because some terminals erase with the current background colour.
  out += caps_.attributes_off;
  attribute_ = -1;
  line_drawing_ = -1;
  out += caps_.clear;
  // Clearing also moves the cursor to the top left, position 0, 0.
  column_ = row_ = 0;
}

void ScreenPainter::MoveTo(int column, int row, std::string& out) {
  if (column == column_ && row == row_) return;
  out += Expand(caps_.cursor_address, row, column);
  column_ = column;
  row_ = row;
}

void ScreenPainter::SetAttribute(std::uint8_t attribute, std::string& out) {
  if (attribute == attribute_) return;
  const int foreground = attribute & 0x0F, background = (attribute >> 4) & 0x0F;
  // Starting from no attributes removes a bold or reverse left by the previous cell.
  out += caps_.attributes_off;
  line_drawing_ = -1;  // attributes off may leave the line-drawing set too
  switch (depth_) {
    case ColourDepth::Sixteen:
      out += Expand(caps_.foreground, AnsiColour(foreground));
      out += Expand(caps_.background, AnsiColour(background));
      break;
    case ColourDepth::Eight:
      // Yellow on blue, 0x1E, becomes bold, ANSI foreground 3 and ANSI background 4.
      if (foreground & 8) out += caps_.bold;
      out += Expand(caps_.foreground, AnsiColour(foreground & 7));
      out += Expand(caps_.background, AnsiColour(background & 7));
      break;
    case ColourDepth::None: {
      const bool light_background = (background & 7) == 7;
      if (light_background) out += caps_.reverse;
      // Starts at 9 so that dark grey, 8, is not shown as bright text.
      if (foreground >= 9) out += caps_.bold;
      break;
    }
  }
  attribute_ = attribute;
}

void ScreenPainter::SetLineDrawing(bool on, std::string& out) {
  if (utf8_ || line_drawing_ == static_cast<int>(on)) return;
  out += on ? caps_.enter_line_drawing : caps_.exit_line_drawing;
  line_drawing_ = on;
}

ScreenPainter::Glyph ScreenPainter::BrailleGlyph(std::uint8_t dots) const {
  Glyph glyph{};
  if (utf8_) {
    glyph.length = static_cast<std::uint8_t>(EncodeUtf8(static_cast<char32_t>(0x2800u + dots), glyph.bytes));
  } else {  // only a Unicode terminal is given dots; any other shows where they are
    glyph.bytes[0] = dots != 0 ? '*' : ' ';
    glyph.length = 1;
  }
  return glyph;
}

void ScreenPainter::ShowCursor(bool shown, std::string& out) {
  if (cursor_shown_ == static_cast<int>(shown)) return;
  out += shown ? caps_.cursor_normal : caps_.cursor_invisible;
  cursor_shown_ = shown;
}

// Reads the damage but does not clear it; that is left to the caller.
void ScreenPainter::Paint(const TextScreen& screen, std::string& out) {
  if (screen.AnyDamage()) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (!screen.Damaged(column, row)) continue;
        const Cell& cell = screen.At(column, row);
        // The choice yields a copy, which the reference keeps alive for this pass of the loop.
        const Glyph& glyph = cell.braille ? BrailleGlyph(cell.code) : glyphs_[cell.code];
        // Columns count from 1 on the screen and from 0 here, so after column 5 is painted column_
        // is 5, which is where column 6 goes, and a run of damaged cells needs one move.
        MoveTo(column - 1, row - 1, out);
        SetAttribute(cell.attribute, out);
        // Must follow SetAttribute, which may switch line drawing off.
        SetLineDrawing(glyph.line_drawing, out);
        out.append(glyph.bytes, glyph.length);
        // The last column leaves the cursor where terminals differ: place it again.
        column_ = column < kScreenColumns ? column : -1;
      }
    }
  }
  // The cursor comes last, since painting cells moves it.
  if (screen.CursorShown()) {
    MoveTo(screen.CursorColumn() - 1, screen.CursorRow() - 1, out);
    ShowCursor(true, out);
  } else {
    ShowCursor(false, out);
  }
}

void ScreenPainter::TooSmallMessage(int columns, int rows, std::string& out) {
  Clear(out);
  ShowCursor(false, out);
  const std::string lines[2] = {TooSmallLine1(), TooSmallLine2(columns, rows)};
  const int top = std::max(0, (rows - 2) / 2);
  for (int i = 0; i < 2 && top + i < rows; ++i) {
    // A line is cut to the terminal's width. At 60 x 20 the first line, 46 characters long, starts
    // at column 7 of row 9, both from 0; with a single row only the first line appears.
    const int width = std::min<int>(static_cast<int>(lines[i].size()), columns);
    if (width <= 0) continue;
    MoveTo(std::max(0, (columns - width) / 2), top + i, out);
    out.append(lines[i], 0, static_cast<std::size_t>(width));
    column_ = -1;
  }
}

}  // namespace moltrane
