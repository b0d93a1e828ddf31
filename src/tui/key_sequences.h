#pragma once
// What the terminals send for each key, and the PC key word of a key with modifiers. The table
// holds every escape sequence in its plain form; a modifier parameter (xterm's "1;5" in
// ESC [ 1 ; 5 A, or ESC [ 15 ; 2 ~) is taken off before the look-up and added by rule.
#include <cstdint>
#include <span>
#include <string_view>

#include "tui/events.h"

namespace moltrane {

struct KeySequence {
  std::string_view bytes;
  KeyCode key;                // the plain key word
  std::uint8_t modifiers;     // held by the sequence itself (Shift+Tab, Shift+F1 on the console)
  std::uint8_t families;      // TerminalFamily bits of the terminals that send it
};

std::span<const KeySequence> KeySequences();

// The key word of `plain` (an F key, a cursor key, Tab) with the modifiers held: F keys and the
// cursor keys have words of their own with Ctrl or Alt (Alt first, as the BIOS chose), F keys
// and Tab also with Shift; for the rest Shift shows only in the modifiers.
KeyEvent WithModifiers(KeyCode plain, std::uint8_t modifiers);

// The key of one byte below 0x80: control characters as Ctrl+letter (with Enter, Tab, Esc and
// both Backspace codes their own keys), printable characters with their scan code and Shift
// when typed with it.
KeyEvent ByteKey(unsigned char byte);

// The key typed with Alt held (the terminal sent Esc before it).
KeyEvent AltKey(KeyEvent key);

}  // namespace moltrane
