#pragma once
// The physical key behind a key word of the terminal: the PC's key words give some keys other
// scan codes when Shift, Ctrl or Alt is held (Alt+1 is 78h, Ctrl+Left 73h, Alt+Right 9Dh), and
// a held-key source needs the code of the key itself.
#include <cstdint>

#include "platform/keys.h"

namespace moltrane {

// The set-1 scan code of the key that sent `key`; 0 when there is none.
std::uint8_t PhysicalScanCode(KeyCode key);

}  // namespace moltrane
