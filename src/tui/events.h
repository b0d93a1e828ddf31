#pragma once
// What the operator does at the terminal: a key, as the PC's key word (scan code in the high
// byte, character in the low byte, see platform/keys.h) with the modifiers held, or a mouse
// button pressed or released over a cell.
#include <cstdint>

#include "platform/keys.h"

namespace moltrane {

namespace modifier {
constexpr std::uint8_t kShift = 1, kCtrl = 2, kAlt = 4;
}  // namespace modifier

struct KeyEvent {
  KeyCode key = 0;
  std::uint8_t modifiers = 0;
  bool operator==(const KeyEvent&) const = default;
};

enum class MouseButton : std::uint8_t { Left, Right };

struct MouseEvent {
  MouseButton button = MouseButton::Left;
  bool pressed = true;  // false: released
  int column = 1, row = 1;
  bool operator==(const MouseEvent&) const = default;
};

struct Event {
  enum class Kind : std::uint8_t { Key, Mouse };
  Kind kind = Kind::Key;
  KeyEvent key;
  MouseEvent mouse;
  // The program is shutting down: an Esc that every dialog takes as its way out, also where the
  // operator may not leave with Esc, so no dialog keeps the shut-down waiting.
  bool closing = false;

  static Event Of(KeyEvent k) { return Event{Kind::Key, k, {}}; }
  static Event Of(MouseEvent m) { return Event{Kind::Mouse, {}, m}; }
  static Event Closing() { return Event{Kind::Key, KeyEvent{keys::kEsc, 0}, {}, true}; }
  bool IsKey(KeyCode code) const { return kind == Kind::Key && key.key == code; }
  // A left click (the press) at any cell.
  bool IsClick() const { return kind == Kind::Mouse && mouse.pressed && mouse.button == MouseButton::Left; }
};

}  // namespace moltrane
