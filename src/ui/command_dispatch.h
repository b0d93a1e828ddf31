#pragma once
// One dispatcher from command identifier to action. The program commands (Close, Print and the
// Run entries) act on the source that is open: the file run from disk when there is one, the
// edit window otherwise. The identifiers whose actions belong to modules of their own go to the
// command hook, as does every identifier the dispatcher does not know.
#include <cstdint>

#include "run/machine.h"
#include "tui/event_loop.h"
#include "ui/command_actions.h"
#include "ui/configuration_effects.h"
#include "ui/main_menus.h"
#include "ui/desktop.h"
#include "ui/extension_points.h"

namespace moltrane {

// The program commands: the File menu's New, Open in Editor, Save, Save As, Close, Print and Run
// From File, and every Run menu entry.
bool IsProgramCommand(int id);

// Where an identifier goes.
enum class Route : std::uint8_t {
  Hook,             // CommandHook
  Exit,
  HomeAxes,
  HelpMenu,         // F1: Alt+H into the keyboard queue
  HelpFile,
  Shell,
  Program,          // the program commands, to the source that is open
  Module,           // a command with a module of its own (IsModuleCommand)
  PortMonitor,      // F2
  PortMonitorMode,  // Alt+F2
};

Route RouteOf(int id);
// The source the program commands act on.
ProgramVariant OpenVariant(const ProgramSources& sources);

// What the main loop does after a command.
enum class LoopStep : std::uint8_t { Continue, End };

struct DispatchParts {
  Machine& machine;
  EventLoop& loop;
  DesktopPainter& painter;
  MainMenus& menus;
  DesktopStatus& status;
  DesktopActions& actions;
  ProgramSources& sources;
  DesktopHooks& hooks;
};

// The dispatcher brings the desktop up to date after a configuration command, with its painter.
class CommandDispatcher final : public ConfigurationEffects {
 public:
  explicit CommandDispatcher(const DispatchParts& parts) : p_(parts) {}

  LoopStep Dispatch(int id);

  void Repaint() override;
  void ConfigurationReplaced() override { p_.painter.RebuildAxisEntries(); }
  void AxesChanged() override { p_.painter.RebuildAxisEntries(); }
  void NativeUnitsChanged() override { p_.menus.UpdateNativeUnitsEntry(); }

 private:
  LoopStep Exit();
  void HomeAxes();

  DispatchParts p_;
};

}  // namespace moltrane
