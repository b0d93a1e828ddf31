#pragma once
// The names of keys as the program writes them in its tables and on screen: "F2", "Shift+F2",
// "Ctrl+F2", "Alt+F2", "Ctrl+N", "Alt+X", "Alt+1", "Esc", "Enter", "PgUp", ... One table, used
// wherever a key is named.
#include <string>

#include "tui/events.h"

namespace moltrane {

// The name of a key word; a printable character is named by itself (its code page 437 code);
// an empty text for a word no key gives.
std::string KeyName(KeyCode key);

// The name with Shift added where the key word does not show it (Shift+Up, Shift+Del).
std::string KeyName(const KeyEvent& key);

}  // namespace moltrane
