/*
 * Feeds a byte stream through a small state machine and keeps the result as a grid of cells. Run
 * sorts the bytes one at a time: finished characters go to Print, finished control sequences to
 * Control. Control moves the cursor, changes the pen or sets a mode flag, and Print stamps the pen
 * with a glyph at the cursor. The parser state lives in the object, so a sequence or a UTF-8
 * character may be split between two calls of Run.
 */
#include "tui/vt_screen.h"

#include <algorithm>
#include <cstdlib>

#include "tui/cp437.h"

namespace moltrane::testing {

namespace {

// The VT100 line-drawing set.
char32_t LineDrawing(char32_t c) {
  // The two strings are paired by index and must keep the same length: 'q' at 0 becomes the
  // horizontal line at 0. A character that is not in the first string is returned as it came.
  const std::u32string_view from = U"qxlkmjtuvwna0fgyz{}~`-.+,";
  const std::u32string_view to = U"─│┌┐└┘├┤┴┬┼▒█°±≤≥π£·◆↑↓→←";
  const std::size_t i = from.find(c);
  return i == std::u32string_view::npos ? c : to[i];
}

// Splits parameters at the semicolons, an empty one counting as 0: "1;31" gives {1, 31} and ";5"
// gives {0, 5}.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers(1, 0);
  bool any = false;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
      any = true;
    }
  }
  // Text with neither digit nor semicolon gives an empty list, so Control can tell "no parameters"
  // from an explicit 0.
  if (!any && numbers.size() == 1) numbers.clear();
  return numbers;
}

}  // namespace

TerminalCapabilities XtermLike(int colours, bool line_drawing) {
  TerminalCapabilities caps;
  caps.name = "xterm-test";
  caps.enter_screen = "\x1b[?1049h";
  caps.exit_screen = "\x1b[?1049l";
  caps.clear = "\x1b[H\x1b[2J";
  // %i makes both parameters count from 1, and the row comes first: row 4, column 9 is sent as
  // 5;10.
  caps.cursor_address = "\x1b[%i%p1%d;%p2%dH";
  caps.cursor_invisible = "\x1b[?25l";
  caps.cursor_normal = "\x1b[?12l\x1b[?25h";
  caps.attributes_off = "\x1b(B\x1b[m";
  caps.bold = "\x1b[1m";
  caps.reverse = "\x1b[7m";
  if (colours >= 16) {
    // Three ranges, chosen by the colour number: 1 gives 31, 9 gives 91 and 20 gives 38;5;20.
    caps.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    caps.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  } else if (colours >= 8) {
    caps.foreground = "\x1b[3%p1%dm";
    caps.background = "\x1b[4%p1%dm";
  }
  if (line_drawing) {
    caps.enter_line_drawing = "\x1b(0";
    caps.exit_line_drawing = "\x1b(B";
    // Pairs of a standard line-drawing name and the character to send for it, here the same one
    // both times.
    caps.line_drawing_chars = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~++,,--..00";
  }
  caps.wrap_off = "\x1b[?7l";
  caps.wrap_on = "\x1b[?7h";
  caps.bell = "\a";
  caps.colours = colours;
  caps.mouse = true;
  return caps;
}

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

std::string VtScreen::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    char bytes[4];
    text.append(bytes, static_cast<std::size_t>(EncodeUtf8(At(column, row).glyph, bytes)));
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void VtScreen::Print(char32_t glyph) {
  if (cursor_row >= rows_ || cursor_column >= columns_) return;
  VtCell& cell = cells_[static_cast<std::size_t>(cursor_row * columns_ + cursor_column)];
  // The pen brings colours, bold and reverse; its own glyph is replaced on the next line.
  cell = pen_;
  cell.glyph = line_drawing ? LineDrawing(glyph) : glyph;
  ++printed_;
  // In the last column the cursor stays, so a further glyph overwrites that cell.
  if (cursor_column < columns_ - 1) ++cursor_column;
}

void VtScreen::Control(char final, const std::string& parameters) {
  const bool is_private = !parameters.empty() && parameters[0] == '?';
  const std::vector<int> n = Numbers(is_private ? parameters.substr(1) : parameters);
  switch (final) {
    case 'H':
      // Row first, counted from 1, with a missing or zero value read as 1: "5;10" sets row 4 and
      // column 9.
      cursor_row = std::clamp((n.size() > 0 && n[0] > 0 ? n[0] : 1) - 1, 0, rows_ - 1);
      cursor_column = std::clamp((n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1, 0, columns_ - 1);
      break;
    case 'J':
      if (!n.empty() && n[0] == 2) {
        VtCell blank;
        // Cleared cells take the pen's background but not its other attributes. The cursor does
        // not move.
        blank.background = pen_.background;
        std::fill(cells_.begin(), cells_.end(), blank);
      }
      break;
    case 'm': {
      // A bare "m" means reset. Otherwise the numbers apply from left to right, so "0;1;31"
      // resets, then sets bold, then foreground 1.
      if (n.empty()) pen_ = VtCell{};
      for (std::size_t i = 0; i < n.size(); ++i) {
        const int p = n[i];
        if (p == 0) pen_ = VtCell{};
        else if (p == 1) pen_.bold = true;
        else if (p == 7) pen_.reverse = true;
        else if (p >= 30 && p <= 37) pen_.foreground = p - 30;
        else if (p >= 40 && p <= 47) pen_.background = p - 40;
        else if (p >= 90 && p <= 97) pen_.foreground = p - 90 + 8;
        else if (p >= 100 && p <= 107) pen_.background = p - 100 + 8;
        else if ((p == 38 || p == 48) && i + 2 < n.size()) {
          (p == 38 ? pen_.foreground : pen_.background) = n[i + 2];
          // Skips the two numbers just used; otherwise the last 1 of "38;5;1" would also switch
          // bold on.
          i += 2;
        }
      }
      break;
    }
    case 'h':
    case 'l':
      if (!is_private) break;
      for (int mode : n) {
        const bool on = final == 'h';
        if (mode == 25) cursor_shown = on;
        else if (mode == 1049) alternate = on;
        else if (mode == 7) wrap = on;
        else if (mode == 1000) mouse = on;
      }
      break;
    default: break;
  }
}

void VtScreen::Run(std::string_view bytes) {
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0x18) {  // cancels whatever sequence was in progress
      state_ = State::Ground;
      continue;
    }
    if (b == 0x1B) {  // starts a new sequence from any state
      state_ = State::Escape;
      // Drops a half-read character, so that later continuation bytes are not added to it.
      utf8_left_ = 0;
      continue;
    }
    switch (state_) {
      case State::Ground:
        if (b == 0x07) {
          ++bells;
        } else if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
          // Each continuation byte adds six bits: E2 94 80 goes from 2 to 0x94 to 0x2500, and is
          // printed when none are left.
          utf8_ = (utf8_ << 6) | (b & 0x3F);
          if (--utf8_left_ == 0) Print(utf8_);
        } else if (b >= 0xC0) {
          utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
          utf8_ = b & (0x3F >> utf8_left_);
        } else if (b >= 0x20 && b < 0x7F) {
          Print(b);
        }
        break;
      case State::Escape:
        if (b == '[') {
          state_ = State::Csi;
          parameters_.clear();
        } else if (b == '(') {
          state_ = State::Charset;
        } else {
          state_ = State::Ground;
        }
        break;
      case State::Charset:
        line_drawing = b == '0';
        state_ = State::Ground;
        break;
      case State::Csi:
        // A byte from 0x40 to 0x7E ends the sequence and names the command; those before it are
        // collected as parameters.
        if (b >= 0x40 && b <= 0x7E) {
          Control(static_cast<char>(b), parameters_);
          state_ = State::Ground;
        } else {
          parameters_.push_back(static_cast<char>(b));
        }
        break;
    }
  }
}

}  // namespace moltrane::testing
