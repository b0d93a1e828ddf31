#pragma once
// The keys that choose a labelled thing (a button, a menu, an entry): its "~" letter typed alone
// or with Alt. The PC gave Alt+letter and Alt+digit their own key words (the letter key's scan
// code, no character); a terminal may instead report the character with the Alt modifier. Both
// read the same here.
#include "tui/events.h"

namespace moltrane {

// The PC's key word of Alt with a letter (either case) or digit; 0 for any other character.
KeyCode AltKey(char letter);
// The letter (upper case) or digit of an Alt+letter or Alt+digit key; 0 for any other key.
char AltLetter(const KeyEvent& key);
// The letter (upper case) or digit typed without Alt or Ctrl; 0 for any other key.
char PlainLetter(const KeyEvent& key);
// Shift+Tab, as its own key word or as Tab with Shift held.
bool IsBackTab(const KeyEvent& key);
// The event is the key `code`: the same key word, or the same Alt key however it was reported.
bool IsKey(const KeyEvent& key, KeyCode code);
// The printable character the key types (code page 437, blank included), or 0.
char TypedChar(const KeyEvent& key);
// Upper case of a code page 437 letter (only the ASCII letters change).
char UpperLetter(char c);

}  // namespace moltrane
