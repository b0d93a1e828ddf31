#pragma once
// The editor window's key bindings, one table of key, modifiers and action. A movement with
// Shift held marks text from where the cursor was. Keys arrive in more than one form (the PC's
// own Ctrl+Home word 7700h, or Home with Ctrl held; Ctrl+X as 2D18h or as 18h); they are
// brought to one form before the table is read.
#include <cstdint>
#include <optional>
#include <span>

#include "tui/events.h"

namespace moltrane {

enum class EditorAction : std::uint8_t {
  // Movements: with Shift they mark.
  CharLeft,
  CharRight,
  LineUp,
  LineDown,
  LineStart,
  LineEnd,
  PageUp,
  PageDown,
  WordLeft,
  WordRight,
  TextStart,
  TextEnd,
  // Edits and the window.
  NewLine,
  DeleteLeft,
  DeleteRight,
  ToggleOverwrite,
  Cut,
  Copy,
  Paste,
  Close,
};

constexpr bool IsMovement(EditorAction action) { return action <= EditorAction::TextEnd; }

struct EditorBinding {
  KeyCode key;
  std::uint8_t modifiers;
  EditorAction action;
};

struct EditorCommand {
  EditorAction action;
  bool marking = false;
  bool operator==(const EditorCommand&) const = default;
};

std::span<const EditorBinding> EditorBindings();

// The key in the form the table is written in: a Ctrl letter as its control character (01h to
// 1Ah) with Ctrl held, the PC's Ctrl words of the cursor keys as the plain key with Ctrl held,
// the grey cursor keys like the keypad's.
KeyEvent CanonicalKey(const KeyEvent& key);

// What the key does in the editor; nothing for keys the table does not hold (typed characters
// among them).
std::optional<EditorCommand> EditorCommandFor(const KeyEvent& key);

// The character a key types into the text, 0 when it types none.
char TypedCharacter(const KeyEvent& key);

}  // namespace moltrane
