#pragma once
// The desktop from the end of the start-up report to the start of shut-down: opened once the
// report is written (the palette, the menus, the extension points, the main loop's handlers, the
// first drawing, from which report lines reach only the trace), the forced monochrome palette
// after the preload, the main loop, and closed again before shut-down writes its console lines.
// The program calls the exit hook itself, as the very last step before it ends.
#include <memory>

#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/command_actions.h"
#include "ui/command_dispatch.h"
#include "ui/desktop.h"
#include "ui/extension_points.h"
#include "ui/main_loop.h"
#include "ui/main_menus.h"

namespace moltrane {

// What the desktop asks of the terminal it is shown on.
class DesktopTerminal {
 public:
  virtual ~DesktopTerminal() = default;
  // False on a terminal without colours, which gets the monochrome palette.
  virtual bool HasColours() const = 0;
  virtual void SetMouseReporting(bool on) = 0;
  // Ends the full screen: the terminal's own screen and cursor back, white on black, cleared.
  virtual void LeaveFullScreen() = 0;
};

struct DesktopParts {
  Machine& machine;
  EventLoop& loop;
  Palette& palette;
  DesktopTerminal& terminal;
  DesktopStatus& status;
  DesktopActions& actions;
  ProgramSources& sources;
  DesktopWindows& windows;
  DesktopHooks& hooks;
};

class DesktopSession {
 public:
  explicit DesktopSession(const DesktopParts& parts) : p_(parts) {}
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Start-up, after the report. `configuration_loaded`: the configuration's Monochrome setting
  // chooses the palette; without a configuration the terminal's colours do.
  void Open(bool configuration_loaded);
  // After the preload: -M switches to the monochrome palette and paints the desktop again.
  void ApplyForcedMonochrome(bool forced_monochrome);
  // The main loop, until Exit or a shutdown request.
  void Run();
  // The first step of shut-down: the menus released, report lines to the console again, the
  // full screen left.
  void Close();

  bool IsOpen() const { return menus_ != nullptr; }
  // While open.
  MainMenus& Menus() { return *menus_; }
  DesktopPainter& Painter() { return *painter_; }
  CommandDispatcher& Dispatcher() { return *dispatcher_; }
  MainLoop& Loop() { return *main_loop_; }

 private:
  DesktopParts p_;
  std::unique_ptr<MainMenus> menus_;
  std::unique_ptr<DesktopPainter> painter_;
  std::unique_ptr<CommandDispatcher> dispatcher_;
  std::unique_ptr<MainLoop> main_loop_;
};

}  // namespace moltrane
