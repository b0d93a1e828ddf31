#pragma once
// What a key means to a widget that edits text or answers hot keys: the character it types, the
// letter it names when Alt is held, and the backward Tab. The PC's key words carry Alt+letter as
// a scan code alone, while a terminal may deliver the letter with the Alt modifier: both read
// the same here.
#include <cstdint>

#include "tui/events.h"

namespace moltrane {

// The printable character the key types (code page 437, blank included), or 0.
char TypedChar(const KeyEvent& key);
// The upper-case letter or digit of Alt+letter or Alt+digit, or 0.
char AltLetter(const KeyEvent& key);
// Shift+Tab.
bool IsBackTab(const KeyEvent& key);
// Upper case of a code page 437 letter (only the ASCII letters change).
char UpperLetter(char c);

}  // namespace moltrane
