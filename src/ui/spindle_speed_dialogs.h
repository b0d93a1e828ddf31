#pragma once
// The operator's side of the spindle speed controller and the speed map: the controller's
// configuration dialog, its reset, the spindle speed entry and the speed mapper dialog (with
// the map editor behind its Edit button). Boxes go through the machine's operator; the dialogs
// are forms on the event loop.
#include <string>
#include <vector>

#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

inline constexpr double kMaxSetSpindleSpeed = 250000;

// The pin is free for the controller on `port`: no configured axis drives it and no enabled
// I/O line uses it (a reset sends 1024 pulses on the controller's pins).
bool PinFreeForRotavel(const MachineConfig& config, int port, int pin);

class SpindleSpeedDialogs {
 public:
  struct Parts {
    Machine& machine;
    EventLoop& loop;
    const Palette& palette;
  };

  explicit SpindleSpeedDialogs(const Parts& parts) : p_(parts) {}

  // "Rotavel Control Configuration": the port and the step, direction and enable pins. OK with
  // usable pins resets the controller on the old pins, takes the new ones, marks it configured
  // and resets it again; other pins are refused and the dialog stays. (Command 9001.)
  void ConfigureController();
  // The controller to its lower end, spindle speed 0. (Command 9002.)
  void ResetController();
  // Asks the speed (0 to 250000 rpm) and moves the controller there through the current map.
  // (Command 9003.)
  void SetSpindleSpeed();
  // " Configure Speed Mapper ": gear selection, the spindle switch, trying and adding points,
  // editing and clearing the current map. (Command 2010.)
  void ConfigureSpeedMapper();

 private:
  int Ask(const char* title, const char* text, std::vector<std::string> buttons, bool escape_allowed = true);
  void ShowOk(const char* title, const std::string& text);
  // The spindle switched through its M code, problems reported.
  void RunSpindleCode(const char* line);

  Parts p_;
};

}  // namespace moltrane
