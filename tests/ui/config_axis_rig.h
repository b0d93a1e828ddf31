#pragma once
// The inch mill with the axis and units commands over the memory screen: keys scripted into the
// memory terminal, boxes answered and recorded by the scripted operator, the menu hooks counted.
#include <string>
#include <vector>

#include "../tui/widget_rig.h"
#include "config_dialog_rig.h"
#include "mill_rig.h"
#include "ui/axis_setup_commands.h"

namespace moltrane::testing {

struct ConfigAxisRig : MillRig {
  WidgetRig ui;
  RecordingEffects effects;
  AxisSetupCommands commands{machine, ui.loop, ui.palette, status};

  // Every row of a look, one line each, to search for a text anywhere on the screen.
  static std::string Shown(const TextScreen& screen) {
    std::string text;
    for (int row = 1; row <= kScreenRows; ++row) text += screen.RowText(row) + "\n";
    return text;
  }
  bool LastLookShows(const std::string& text) const { return Shown(ui.LastLook()).find(text) != std::string::npos; }
};

// The keys that replace the text of the field that has the focus.
inline std::vector<KeyCode> Retype(const char* text) { return Script(Repeat(keys::kBackspace, 16), text); }

}  // namespace moltrane::testing
