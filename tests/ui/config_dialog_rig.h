#pragma once
// The configuration dialogs on the example inch mill: its forms on the memory terminal, the
// boxes they show through the scripted operator, the desktop's effects and the port
// initialisations counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tui/widget_rig.h"
#include "mill_rig.h"
#include "ui/config_dialog_parts.h"
#include "ui/configuration_effects.h"

namespace moltrane::testing {

struct RecordingEffects final : ConfigurationEffects {
  void Repaint() override { ++repaints; }
  void ConfigurationReplaced() override { ++replaced; }
  void AxesChanged() override { ++axes_changed; }
  void NativeUnitsChanged() override { ++units_changed; }
  int repaints = 0;
  int replaced = 0;
  int axes_changed = 0;
  int units_changed = 0;
};

struct DialogRig : MillRig {
  DialogRig() {
    machine.ports.HookAfterPortInit.push_back([this](PortBank&) { ++port_inits; });
    machine.config.ProgramDirectory = dir.Path().string();
  }
  // The boxes shown, as "title / text".
  std::vector<std::string> Boxes() const {
    std::vector<std::string> shown;
    for (const ScriptedOperator::Record& r : Questions()) shown.push_back(r.title + " / " + r.text);
    return shown;
  }
  // Runs the dialog over the keys scripted; every key must have been taken.
  template <class Dialog>
  void Run(Dialog&& dialog) {
    if constexpr (requires { dialog.Run(effects); }) dialog.Run(effects);
    else dialog.Run();
    EXPECT_TRUE(ui.terminal.ScriptDone());
  }

  WidgetRig ui;
  ConfigDialogParts parts{machine, ui.loop, ui.palette};
  RecordingEffects effects;
  int port_inits = 0;
};

}  // namespace moltrane::testing
