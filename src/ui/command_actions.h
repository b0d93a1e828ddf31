#pragma once
// What the dispatcher and the main loop ask of the parts of the desktop that live elsewhere:
// which program is open and its commands, the windows that stay open between events, and the
// actions of the help files, the shell and the port monitor.
#include <cstdint>
#include <string_view>

#include "tui/event_loop.h"
#include "ui/configuration_effects.h"

namespace moltrane {

// The two places a program can be open in; the program commands act on the one that is.
enum class ProgramVariant : std::uint8_t { EditWindow, DiskFile };

// The program source as the enabling rules and the dispatcher see it. At most one of the two is
// open: a file run from disk or the edit window.
class ProgramSources {
 public:
  virtual ~ProgramSources() = default;
  virtual bool EditWindowOpen() const = 0;
  virtual bool DiskFileOpen() const = 0;
  // Closes the file run from disk (at Exit).
  virtual void CloseDiskFile() = 0;
  // A program command (New, Open in Editor, Save, Save As, Close, Print, Run From File and the
  // Run menu's entries) on the source that is open.
  virtual void Command(int id, ProgramVariant open) = 0;
};

// The windows that stay open on the desktop among the main loop's events (the edit window, a
// help browse window).
class DesktopWindows {
 public:
  virtual ~DesktopWindows() = default;
  // An event that neither the menu bar nor the key line took: to the window it is for (a click
  // brings the window under it to the front). Ignored when no window is open.
  virtual HandlerResult Handle(const Event& event) = 0;
  // Closes every window before the loop ends, each asked in turn (the edit window asks whether
  // to save a modified text); false when one refused, which keeps the loop going.
  virtual bool CloseAll() = 0;
};

// The actions the dispatcher hands to the desktop's other parts.
class DesktopActions {
 public:
  virtual ~DesktopActions() = default;
  // Browses the help file (its fixed upper-case name, such as "GREF.QHF"), or brings the help
  // window to the front when one is open.
  virtual void ShowHelp(std::string_view file_name) = 0;
  // The command interpreter, with the full screen left while it runs and repainted after.
  virtual void Shell() = 0;
  // A command that has a module of its own (IsModuleCommand): jog, MDI, the settings, the
  // offsets, the configuration dialogs, the calculator. `effects` brings the desktop up to date
  // after a configuration command.
  virtual void Module(int id, ConfigurationEffects& effects) = 0;
  // F2: shows or hides the port monitor.
  virtual void TogglePortMonitor() = 0;
  // Alt+F2: switches the port monitor between its passive and active mode.
  virtual void TogglePortMonitorMode() = 0;
};

}  // namespace moltrane
