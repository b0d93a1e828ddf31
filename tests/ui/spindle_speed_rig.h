#pragma once
// The spindle speed dialogs over the simulated inch mill, with a simulated speed controller on
// the register writes, so a test sees where the device's setting went and whether it runs. The
// mill leaves port 2's pins 2 to 9 free: the controller goes on 2, 3 and 4 there.
#include <string>
#include <vector>

#include "../tui/widget_rig.h"
#include "mill_rig.h"
#include "sim/sim_speed_controller.h"
#include "ui/spindle_speed_dialogs.h"

namespace moltrane::testing {

struct SpindleSpeedRig : MillRig {
  WidgetRig ui;
  SimSpeedController device{sim};
  SpindleSpeedDialogs dialogs{{machine, ui.loop, ui.palette}};

  SpindleSpeedRig() { registers.SetWatcher(&device); }

  RotavelController& Controller() { return machine.spindle_speed.controller; }
  SpeedMap& Map() { return machine.spindle_speed.map; }

  // The controller configured on port 2, pins 2, 3 and 4, and reset there.
  void ConfigureController() {
    Controller().settings = RotavelSettings{2, 2, 3, 4, true};
    device.Wire(2, 2, 3, 4, 700);
    Controller().ResetRotavel(false);
  }
  // The gear 1 map of the examples: positions 100 and 300 give 500 and 1500 rpm.
  void TwoPointMap() {
    Map().AddPoint(100, 500);
    Map().AddPoint(300, 1500);
  }
  // The focused edit field's text replaced by `text`.
  void Replace(const std::string& text) {
    for (int i = 0; i < 12; ++i) ui.terminal.PushKey(keys::kBackspace);
    ui.Type(text);
  }
  void Tab(int times = 1) {
    for (int i = 0; i < times; ++i) ui.terminal.PushKey(keys::kTab);
  }
  void Esc() { ui.terminal.PushKey(keys::kEsc); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& record : Questions()) texts.push_back(record.title + "/" + record.text);
    return texts;
  }
  static bool Shows(const TextScreen& shown, const std::string& text) {
    for (int row = 1; row <= kScreenRows; ++row)
      if (shown.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace moltrane::testing
