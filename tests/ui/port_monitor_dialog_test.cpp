// The port monitor's settings window over the status display of the example mill: the two port
// modes editable only in the active mode and reset when it is switched off, the ports
// re-initialised only when a port mode changed, and the other settings handed to the monitor.
#include "ui/port_monitor_dialog.h"

#include <gtest/gtest.h>

#include "../tui/widget_rig.h"
#include "ui/status_rig.h"

namespace moltrane {
namespace {

using testing::Repeat;
using testing::Script;
using testing::StatusRig;

struct DialogStatusRig : StatusRig {
  DialogStatusRig() {
    status.Draw();
    machine.ports.HookAfterPortInit.push_back([this](PortBank&) { ++port_inits; });
  }
  void Run() {
    PortMonitorDialog(ConfigDialogParts{machine, loop, palette}, monitor).Run();
    EXPECT_TRUE(terminal.ScriptDone());
  }
  void Keys(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) terminal.PushKey(key);
  }
  PortMonitor& monitor = status.Monitor();
  int port_inits = 0;
};

// From "Monitor Lockout:": the display is the second field, the active mode the sixth, then
// "Force full I/O:" and "Control Register Mode:".
TEST(PortMonitorDialog, PortModesOnlyInTheActiveMode) {
  struct Case {
    const char* name;
    bool start_active;  // shown, active, with full I/O forced
    std::vector<KeyCode> keys;
    bool active, force;
    ControlRegisterMode mode;
    int port_inits;
  };
  const Case cases[] = {
      {"passive: Tab passes over both to OK", false, Script(Repeat(keys::kTab, 6), keys::kSpace), false, false,
       ControlRegisterMode::AsConfigured, 0},
      {"active: both set", false,
       Script(keys::kTab, keys::kSpace, Repeat(keys::kTab, 4), keys::kSpace, keys::kTab, keys::kSpace, keys::kTab,
              keys::kRight, keys::kEnter),
       true, true, ControlRegisterMode::Input, 1},
      {"active switched off: both put back", true, Script(Repeat(keys::kTab, 5), keys::kSpace, keys::kEnter), false,
       false, ControlRegisterMode::AsConfigured, 1},
      {"active switched off and on again: still put back", true,
       Script(Repeat(keys::kTab, 5), keys::kSpace, keys::kSpace, keys::kEnter), true, false,
       ControlRegisterMode::AsConfigured, 1},
      {"Esc keeps them", true, Script(Repeat(keys::kTab, 5), keys::kSpace, keys::kEsc), true, true,
       ControlRegisterMode::AsConfigured, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogStatusRig rig;
    if (c.start_active) {
      rig.monitor.ToggleDisplay();
      rig.monitor.ToggleMode();
      rig.machine.ports.ForceFullIo = true;
    }
    rig.port_inits = 0;
    rig.Keys(c.keys);
    rig.Run();
    EXPECT_EQ(rig.monitor.Active(), c.active);
    EXPECT_EQ(rig.machine.ports.ForceFullIo, c.force);
    EXPECT_EQ(rig.machine.ports.ControlMode, c.mode);
    EXPECT_EQ(rig.port_inits, c.port_inits);
  }
}

TEST(PortMonitorDialog, OkHandsTheSettingsToTheMonitor) {
  DialogStatusRig rig;
  rig.Keys(Script(keys::kSpace, keys::kTab, keys::kSpace, keys::kTab, keys::kRight, keys::kTab, keys::kRight,
                  keys::kTab, keys::kSpace, keys::kEnter));
  rig.Run();
  const PortMonitorSettings& settings = rig.monitor.Settings();
  EXPECT_TRUE(rig.machine.ports.PortMonitorLockout);
  EXPECT_TRUE(settings.display);
  EXPECT_EQ(settings.port, 2);
  EXPECT_EQ(settings.scheme, PinColourScheme::PinUsage);
  EXPECT_TRUE(settings.ignore_contention);
  EXPECT_EQ(rig.screen.TextAt(1, 21, 20), "  Port: LPT2 (0278h)");
  EXPECT_EQ(rig.port_inits, 0);
}

}  // namespace
}  // namespace moltrane
