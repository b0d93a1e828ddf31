#pragma once
// The main loop: every operator action between start-up and shut-down. An event of the menu
// bar (F10, Alt with a title's letter, a click on the top row) runs the pull-down menus; a key
// of the key line or one of its hidden hot keys gives its command (a click on a label comes
// back as its key); anything else goes to the desktop's windows. A chosen command is
// dispatched, unless the enabling rules say it cannot apply, which only beeps. The rules are
// applied again after every event. Exit ends the loop once every window agreed to close; a
// shutdown request (SIGTERM, SIGHUP) ends it at once.
#include "platform/shutdown_request.h"
#include "tui/event_loop.h"
#include "ui/command_dispatch.h"
#include "ui/desktop.h"
#include "ui/main_menus.h"

namespace moltrane {

struct MainLoopParts {
  EventLoop& loop;
  MainMenus& menus;
  DesktopPainter& painter;
  CommandDispatcher& dispatcher;
  const MachineConfig& config;
  ProgramSources& sources;
  DesktopWindows& windows;
  const ShutdownRequest& shutdown;
};

class MainLoop {
 public:
  explicit MainLoop(const MainLoopParts& parts);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  void Run();

  // The enabling rules, now.
  void ApplyRules();

 private:
  LoopStep Handle(const Event& event);
  LoopStep KeyLineCommand(int id);

  MainLoopParts p_;
  EventLoop::HandlerId wake_handler_ = 0;
  bool waiting_ = false;  // in the loop's own wait, not in a dialog's
  bool woken_ = false;
};

}  // namespace moltrane
