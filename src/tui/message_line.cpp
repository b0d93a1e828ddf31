/*
 * Blanks the whole message row and writes messages over it, in an attribute the caller passes
 * rather than one from the palette.
 */
#include "tui/message_line.h"

namespace moltrane {

void ClearMessageLine(TextScreen& screen, const Palette& palette) {
  screen.Fill(1, kMessageLineRow, kScreenColumns, kMessageLineRow, ' ', palette[Role::MessageLine]);
}

void ShowMessageLine(TextScreen& screen, const Palette& palette, std::string_view text, std::uint8_t attribute) {
  ClearMessageLine(screen, palette);
  screen.Write(2, kMessageLineRow, text, attribute);
}

}  // namespace moltrane
