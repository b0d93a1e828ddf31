#pragma once
// The desktop's own background, code 176 in the desktop colour, for the parts of the screen a
// strip or a column gives back when it shrinks or closes.
#include <cstdint>

#include "tui/palette.h"
#include "tui/text_screen.h"

namespace moltrane {

constexpr std::uint8_t kDesktopCharacter = 176;

inline void FillDesktop(TextScreen& screen, const Palette& palette, int left, int top, int right, int bottom) {
  screen.Fill(left, top, right, bottom, kDesktopCharacter, palette[Role::Desktop]);
}

}  // namespace moltrane
