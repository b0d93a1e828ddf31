#pragma once
// The " Manage Variables " window: the Variable field (1 to 9999) and, after " = ", the value
// field (20 characters), with the buttons Get, Set, Show, Clear all and Done. The buttons act
// through VariableCommands while the window stays open; Done or Esc closes it.
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/variable_commands.h"

namespace moltrane {

class VariablesWindow {
 public:
  virtual ~VariablesWindow() = default;
  // Shows the window until the operator closes it.
  virtual void Run(VariableCommands& commands) = 0;
};

// The window as a form of the toolkit, with Show's list in a list window " Variables ".
class ScreenVariablesWindow final : public VariablesWindow {
 public:
  ScreenVariablesWindow(EventLoop& loop, const Palette& palette) : loop_(loop), palette_(palette) {}
  void Run(VariableCommands& commands) override;

 private:
  EventLoop& loop_;
  const Palette& palette_;
};

}  // namespace moltrane
