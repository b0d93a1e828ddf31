#pragma once
// The PC's character set (code page 437) on a terminal: every code as its Unicode glyph, and
// the stand-ins for a terminal whose locale is not UTF-8: the terminal's line-drawing set for
// box lines, shades, arrows and a few symbols, plain ASCII for the rest.
#include <cstdint>
#include <optional>

namespace moltrane {

// The glyph of a code. Every code has its own printable code point, so the mapping can be
// read back; code 0 (blank on the PC) is a figure space rather than a second plain space.
char32_t Cp437ToUnicode(std::uint8_t code);
// The code whose glyph `glyph` is; plain ASCII for 0x20..0x7E. None when no code shows it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t glyph);

// A stand-in when the terminal cannot show Unicode.
struct Cp437StandIn {
  // The letter of the terminal's line-drawing set ("acsc" letters of the VT100 alternate
  // character set: 'q' horizontal line, 'x' vertical line, 'l' upper left corner, 'a' shade,
  // 'f' degree, ...), or 0 when the code has none.
  char line_drawing = 0;
  // Printable ASCII (0x20..0x7E), used when there is no line-drawing letter or the terminal
  // lacks it.
  char ascii = ' ';
};
Cp437StandIn Cp437StandInFor(std::uint8_t code);

// The glyph as UTF-8 bytes (one to four), written to `out`; returns how many.
int EncodeUtf8(char32_t glyph, char out[4]);

}  // namespace moltrane
