/*
 * Opens a terminal of its own, runs the key check on it and closes it again before returning.
 */
#include "app/key_check_main.h"

#include <memory>
#include <string>

#include "tui/event_loop.h"
#include "tui/ncurses_terminal.h"
#include "tui/text_screen.h"
#include "ui/key_check_screen.h"

namespace moltrane {

void RunKeyCheckSwitch(Machine& machine) {
  std::string problem;
  std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::Open(problem);
  if (!terminal) {
    machine.reporter.ReportLine("ERROR! " + problem);
    return;
  }
  TextScreen screen;
  EventLoop loop(screen, *terminal);
  // Set only once the terminal is open, and cleared after it has gone, so the flag covers the
  // whole time the screen is up.
  machine.reporter.ui_active = true;
  RunKeyCheck(loop, machine.shutdown, terminal->Description());
  terminal.reset();  // the terminal as it was, before the shut-down writes to it
  machine.reporter.ui_active = false;
}

}  // namespace moltrane
