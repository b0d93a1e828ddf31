#pragma once
// The " Set Tooling Offsets " and " Set Fixture Offsets " dialogs: the entry number, its
// description, one offset per axis and the units, the three help lines and the buttons Clr Offs,
// Set/Clr Gage (Mstr), Set Tool (Fixt), Update, Prev, Next and Done. The buttons act through
// OffsetCommands while the dialog stays open; Done or Esc closes it, with the save question
// when an entry was stored.
#include "config/machine_config.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/offset_commands.h"
#include "ui/offset_dialog_texts.h"

namespace moltrane {

class OffsetWindow {
 public:
  OffsetWindow(EventLoop& loop, const Palette& palette, const MachineConfig& config, OffsetCommands& commands)
      : loop_(loop), palette_(palette), config_(config), commands_(commands) {}

  // Shows the dialog on entry 1 until the operator closes it.
  void Run(OffsetKind kind);

 private:
  EventLoop& loop_;
  const Palette& palette_;
  const MachineConfig& config_;
  OffsetCommands& commands_;
};

}  // namespace moltrane
