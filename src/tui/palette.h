#pragma once
// The colours of the toolkit by role, in one table with a colour and a monochrome palette. A
// window asks for its role's attribute; which palette is in force is one setting.
#include <cstdint>

#include "tui/text_screen.h"

namespace moltrane {

enum class Role : std::uint8_t {
  Desktop,              // the background between the menu bar and the key line
  MenuBar,              // the bar and the titles in it
  MenuBarLetter,        // a title's selection letter
  MenuSelected,         // the highlighted title or entry
  MenuSelectedLetter,
  MenuEntry,            // an entry of an open menu
  MenuEntryLetter,
  MenuGreyed,           // an entry that cannot be chosen now
  MenuFrame,
  KeyLine,              // the key line's labels
  KeyLineKey,           // the key names in it
  KeyLineHelp,          // a help line shown on it
  BoxFrame,             // message and entry boxes
  BoxText,
  BoxHighlight,         // text between "~" marks in a box
  Button,
  ButtonLetter,
  ButtonFocused,
  ButtonFocusedLetter,
  ButtonDisabled,
  FieldLabel,           // a form's or entry box's labels
  Field,                // a field's value
  FieldFocused,
  FieldDisabled,
  ListText,             // list windows, the file picker
  ListSelected,
  WindowFrame,          // framed windows (editor, browse)
  WindowText,
  WindowSelected,       // marked text in the editor
  WindowStatus,         // a window's status line (line and column)
  Notice,               // the notice window: white on blue
  MessageLine,          // row 24 cleared: light grey on blue
  MessageText,          // a message on it: yellow on red
  kCount
};

enum class PaletteKind : std::uint8_t { Colour, Monochrome };

class Palette {
 public:
  explicit Palette(PaletteKind kind = PaletteKind::Colour) : kind_(kind) {}
  void Use(PaletteKind kind) { kind_ = kind; }
  PaletteKind Kind() const { return kind_; }
  std::uint8_t operator[](Role role) const;

 private:
  PaletteKind kind_;
};

}  // namespace moltrane
