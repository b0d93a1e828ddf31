#include "tui/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace moltrane {

namespace {

// Codes 0x00..0x1F and 0x7F..0xFF; 0x20..0x7E are ASCII.
constexpr std::array<char32_t, 32> kLow{{
    0x2007, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
}};

// Index 0 is code 0x7F, so 0x80 sits at index 1 and 0xFF at index 128. A glyph must stand only
// once in kLow and kHigh together: the reverse lookup takes the first match, and a repeat would
// hide the later code.
constexpr std::array<char32_t, 129> kHigh{{
    0x2302,                                                          // 7F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
}};

// The ASCII stand-in of every code, 16 a line; 0x20..0x7E stand for themselves.
constexpr char kAscii[] =
    " @@****o#o#mf***"  // 00
    "><|!PS_|^v><L-^v"  // 10
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"  // 30
    "@ABCDEFGHIJKLMNO"  // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"  // 60
    "pqrstuvwxyz{|}~^"  // 70
    "CueaaaaceeeiiiAA"  // 80
    "EaAooouuyOUcLYPf"  // 90
    "aiounNao?--%%!<>"  // A0
    ":%#|++++++|+++++"  // B0
    "++++-++++++++=++"  // C0
    "+++++++++++#####"  // D0
    "aBGpSsutFOOd8fen"  // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(sizeof kAscii == 257);

// Codes with a letter of the terminal's line-drawing set.
constexpr std::pair<std::uint8_t, char> kLineDrawing[] = {
    // Single and double lines alike: the set has single lines only.
    {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'},
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'},
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'},
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBE, 'j'}, {0xBD, 'j'},
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'},
    // Shades, the full block and symbols the set has.
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'},
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},
    {0x07, '~'}, {0xF9, '~'}, {0x04, '`'},
    {0x18, '-'}, {0x1E, '-'}, {0x19, '.'}, {0x1F, '.'},
    {0x1A, '+'}, {0x10, '+'}, {0x1B, ','}, {0x11, ','},
};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  if (code < 0x20) return kLow[code];
  if (code < 0x7F) return code;
  return kHigh[code - 0x7F];
}

// ASCII answers for itself without a search. 0x7F is outside that range because the code 0x7F
// shows U+2302, so U+007F itself, like the control characters below 0x20, gives nothing.
std::optional<std::uint8_t> UnicodeToCp437(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<std::uint8_t>(glyph);
  if (const auto* it = std::find(kLow.begin(), kLow.end(), glyph); it != kLow.end())
    return static_cast<std::uint8_t>(it - kLow.begin());
  // The position counts from 0x7F: U+2592 stands at index 50, and 0x7F + 50 gives 0xB1.
  if (const auto* it = std::find(kHigh.begin(), kHigh.end(), glyph); it != kHigh.end())
    return static_cast<std::uint8_t>(0x7F + (it - kHigh.begin()));
  return std::nullopt;
}

Cp437StandIn Cp437StandInFor(std::uint8_t code) {
  Cp437StandIn stand_in;
  stand_in.ascii = kAscii[code];
  for (const auto& [c, letter] : kLineDrawing)
    if (c == code) stand_in.line_drawing = letter;
  return stand_in;
}

// No closing zero is written, so the caller must go by the returned count. The glyphs of the
// tables above all lie below 0x10000 and take three bytes at most.
int EncodeUtf8(char32_t glyph, char out[4]) {
  if (glyph < 0x80) {
    out[0] = static_cast<char>(glyph);
    return 1;
  }
  if (glyph < 0x800) {
    out[0] = static_cast<char>(0xC0 | (glyph >> 6));
    out[1] = static_cast<char>(0x80 | (glyph & 0x3F));
    return 2;
  }
  // The top four bits go into the lead byte and two groups of six follow: 0x2592 becomes E2 96 92.
  if (glyph < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (glyph >> 12));
    out[1] = static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (glyph & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (glyph >> 18));
  out[1] = static_cast<char>(0x80 | ((glyph >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (glyph & 0x3F));
  return 4;
}

}  // namespace moltrane
