/*
 * Turns key events into editor commands or typed characters. Both questions first bring the event
 * to one canonical form; commands are then looked up in a constant table by key and exact
 * modifiers, with a second try for marking movements. Nothing is remembered between keys.
 */
#include "tui/editor_keys.h"

#include <array>
#include <cctype>

namespace moltrane {

namespace {

using modifier::kAlt;
using modifier::kCtrl;
using modifier::kShift;

// Takes a capital letter: 'X' gives 0x18.
constexpr KeyCode Ctrl(char letter) { return static_cast<KeyCode>(letter - 'A' + 1); }

// Modifiers must match exactly, so Shift with a movement needs no entry here: EditorCommandFor
// derives it from the plain one. Control letters carry kCtrl because CanonicalKey adds it.
constexpr std::array kBindings{
    EditorBinding{keys::kLeft, 0, EditorAction::CharLeft},
    EditorBinding{keys::kRight, 0, EditorAction::CharRight},
    EditorBinding{keys::kUp, 0, EditorAction::LineUp},
    EditorBinding{keys::kDown, 0, EditorAction::LineDown},
    EditorBinding{keys::kHome, 0, EditorAction::LineStart},
    EditorBinding{keys::kEnd, 0, EditorAction::LineEnd},
    EditorBinding{keys::kPgUp, 0, EditorAction::PageUp},
    EditorBinding{keys::kPgDn, 0, EditorAction::PageDown},
    EditorBinding{keys::kLeft, kCtrl, EditorAction::WordLeft},
    EditorBinding{keys::kRight, kCtrl, EditorAction::WordRight},
    EditorBinding{keys::kHome, kCtrl, EditorAction::TextStart},
    EditorBinding{keys::kEnd, kCtrl, EditorAction::TextEnd},
    EditorBinding{keys::kEnter, 0, EditorAction::NewLine},
    EditorBinding{keys::kBackspace, 0, EditorAction::DeleteLeft},
    EditorBinding{keys::kDel, 0, EditorAction::DeleteRight},
    EditorBinding{keys::kIns, 0, EditorAction::ToggleOverwrite},
    EditorBinding{keys::kDel, kShift, EditorAction::Cut},
    EditorBinding{Ctrl('X'), kCtrl, EditorAction::Cut},
    EditorBinding{keys::kIns, kCtrl, EditorAction::Copy},
    EditorBinding{Ctrl('C'), kCtrl, EditorAction::Copy},
    EditorBinding{keys::kIns, kShift, EditorAction::Paste},
    EditorBinding{Ctrl('V'), kCtrl, EditorAction::Paste},
    EditorBinding{keys::kF3, kAlt, EditorAction::Close},
};

// The PC's words for Ctrl with a cursor key, and the key they stand for.
struct CtrlWord {
  KeyCode word;
  KeyCode key;
};
// The words have a zero low byte, so a grey key's E0h must be cleared before they are compared.
constexpr std::array kCtrlWords{
    CtrlWord{0x7300, keys::kLeft}, CtrlWord{0x7400, keys::kRight}, CtrlWord{0x7500, keys::kEnd},
    CtrlWord{0x7600, keys::kPgDn}, CtrlWord{0x7700, keys::kHome}, CtrlWord{0x8400, keys::kPgUp},
    CtrlWord{0x8D00, keys::kUp},   CtrlWord{0x9100, keys::kDown}, CtrlWord{0x9200, keys::kIns},
    CtrlWord{0x9300, keys::kDel},
};

// The PC's word for Alt with F3 (Alt+F1 is 6800h).
constexpr KeyCode kAltF3Word = 0x6A00;

// Control characters that are keys of their own whatever their scan code says.
bool IsOwnKey(std::uint8_t c) { return c == 0x08 || c == 0x09 || c == 0x0D; }

std::optional<EditorAction> Lookup(KeyCode key, std::uint8_t modifiers) {
  for (const EditorBinding& binding : kBindings)
    if (binding.key == key && binding.modifiers == modifiers) return binding.action;
  return std::nullopt;
}

}  // namespace

std::span<const EditorBinding> EditorBindings() { return kBindings; }

KeyEvent CanonicalKey(const KeyEvent& key) {
  KeyEvent canonical = key;
  KeyCode& code = canonical.key;
  const std::uint8_t scan = KeyScan(code);
  const auto c = static_cast<std::uint8_t>(KeyChar(code));
  // A scan code marks E0h as a key prefix: 47E0h becomes 4700h. Without one, E0h is a typed
  // character and stays.
  if (scan != 0 && c == 0xE0) code = static_cast<KeyCode>(code & 0xFF00);  // a grey cursor key
  for (const CtrlWord& word : kCtrlWords) {
    if (code == word.word) {
      code = word.key;
      canonical.modifiers |= kCtrl;
    }
  }
  if (code == kAltF3Word) {
    code = keys::kF3;
    canonical.modifiers |= kAlt;
  }
  // Must come before the control letters: 0Dh is also 13, and Enter would otherwise turn into
  // Ctrl+M.
  if (IsOwnKey(c)) {
    // Enter, Tab and Backspace, also when they came as bare characters.
    if (c == 0x0D) code = keys::kEnter;
    if (c == 0x09) code = keys::kTab;
    if (c == 0x08) code = keys::kBackspace;
  } else if (c >= 1 && c <= 26) {
    // Dropping the scan code makes 2D18h and 18h the same key.
    code = c;
    canonical.modifiers |= kCtrl;
  } else if ((canonical.modifiers & kCtrl) && std::isalpha(c)) {
    // Ctrl held with the letter itself: 'c' becomes 3, the same as Ctrl('C').
    code = static_cast<KeyCode>(std::toupper(c) - 'A' + 1);
  }
  return canonical;
}

// The exact lookup goes first, so Shift+Del finds its own entry, Cut. Only then is Shift taken
// off, and only movements count: Ctrl+Shift+Left marks a word, while Shift+Enter gives nothing.
std::optional<EditorCommand> EditorCommandFor(const KeyEvent& key) {
  const KeyEvent canonical = CanonicalKey(key);
  if (const auto action = Lookup(canonical.key, canonical.modifiers)) return EditorCommand{*action, false};
  if (canonical.modifiers & kShift) {
    const auto action = Lookup(canonical.key, static_cast<std::uint8_t>(canonical.modifiers & ~kShift));
    if (action && IsMovement(*action)) return EditorCommand{*action, true};
  }
  return std::nullopt;
}

// Shift is allowed, as it belongs to typing. Asking the canonical key keeps a grey cursor key's
// E0h from being typed as a character, while codes from 80h up are accepted.
char TypedCharacter(const KeyEvent& key) {
  const KeyEvent canonical = CanonicalKey(key);
  if (canonical.modifiers & (kCtrl | kAlt)) return 0;
  const auto c = static_cast<std::uint8_t>(KeyChar(canonical.key));
  if (c < 0x20 || c == 0x7F) return 0;
  return static_cast<char>(c);
}

}  // namespace moltrane
