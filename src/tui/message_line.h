#pragma once
// The message line, row 24 of the desktop: cleared to 80 blanks, light grey on blue; a message
// is written from column 2, yellow on red.
#include <cstdint>
#include <string_view>

#include "tui/palette.h"
#include "tui/text_screen.h"

namespace moltrane {

constexpr int kMessageLineRow = 24;

void ClearMessageLine(TextScreen& screen, const Palette& palette);
// Clears the line first, then writes the message from column 2 in `attribute` (the core names
// the colour of its messages), cut at the end of the row.
void ShowMessageLine(TextScreen& screen, const Palette& palette, std::string_view text, std::uint8_t attribute);

}  // namespace moltrane
