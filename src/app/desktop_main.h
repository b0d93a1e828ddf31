#pragma once
// The full-screen desktop of an interactive run, from the end of the start-up report to the
// start of shut-down: the terminal, the screen, the operator on it, the status display, the
// menus and the main loop until Exit or a shutdown request.
#include "platform/platform_settings.h"
#include "platform/speaker_console.h"
#include "platform/system_facts.h"
#include "platform/tick_source.h"
#include "report/operator_switch.h"
#include "run/machine.h"
#include "ui/command_line.h"

namespace moltrane {

struct DesktopDevices {
  ConsoleSpeaker& speaker;
  SystemFacts& facts;
  TickSource& ticks;  // the held keys' key-repeat waits
  const PlatformSettings& settings;  // the printer channel's and the held keys'
};

// `oper` answers on the screen while the desktop is up, and on the console again afterwards.
void RunDesktop(Machine& machine, OperatorSwitch& oper, const DesktopDevices& devices, const StartupSwitches& switches,
                bool configuration_loaded);

}  // namespace moltrane
