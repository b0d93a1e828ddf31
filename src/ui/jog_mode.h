#pragma once
// Jog mode: the machine moved by hand from held keys (continuous, through JogStep) or one
// increment per key press (discrete, through MoveTo), with the hand wheel in discrete mode. In
// keyboard jog it also switches spindle and coolants, steps the tool and fixture in use, records
// points, sets and goes to positions and homes single axes; in positioning it ends with S (set)
// or C / Esc (cancel) for the offset dialogs.
#include <cstdint>

#include "motion/jog_step.h"
#include "platform/held_keys.h"
#include "report/operator_switch.h"
#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "tui/window_stack.h"
#include "ui/hand_wheel.h"
#include "ui/jog_dialogs.h"
#include "ui/jog_key_pairs.h"
#include "ui/jog_panel.h"
#include "ui/status_text.h"

namespace moltrane {

class JogMode {
 public:
  // Below this a hand-wheel step moves (inches; 6.3754 mm on a metric machine).
  static constexpr double kHandWheelLimit_in = 0.251;
  // How long the loop sleeps at most while no key is held and nothing moves.
  static constexpr int kIdleWait_ms = 100;
  static constexpr int kHandWheelWait_ms = 5;  // the wheel's inputs are read between these
  static constexpr int kHeldWait_ms = 10;

  // While jog mode is open the machine's operator (`operators`) goes through the jog dialogs, so
  // the core's own boxes (a motion pause, a limit) take the held keys out of the way too.
  JogMode(Machine& machine, OperatorSwitch& operators, EventLoop& loop, WindowStack& stack, const Palette& palette,
          HeldKeys& keys, StatusText& status);

  // Keyboard jog, or positioning with `result` set to 'S' or 'C'.
  ResultCode Jog(bool positioning, char* result = nullptr);
  // The position-update flag: off, jog moves leave MachinePosition alone (the abort dialog).
  bool update_position = true;

 private:
  enum class Speed : std::uint8_t { Rapid, Normal, Probing };
  struct Session;

  // One pass of the loop; true when a key acted or something moved.
  bool Pass(Session& s);
  bool PositioningKeys(Session& s);
  bool KeyboardKeys(Session& s);
  bool CommonKeys(Session& s);
  bool ContinuousJog(Session& s);
  bool DiscreteJog(Session& s);
  bool HandWheelStep(Session& s);
  void WrapAngularAxes();
  void HomeAxis(Session& s);
  void ToggleOutput(int line, bool& state);
  void ToggleLimit(Session& s);
  void ToggleProbe(Session& s);
  void WritePoint(Session& s);
  void EnterPosition(Session& s, bool go_to);
  void RunBlock(const std::string& line);
  void Report(ResultCode code);
  void Warn(const std::string& text);
  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags);
  std::uint16_t DiscreteFlags(const Session& s) const;
  void Draw(Session& s);

  bool Down(int code) const { return keys_.Down(code); }
  bool Alt() const { return keys_.Down(scan::kAlt); }
  bool AnyKeyDown() const;
  // A key that triggered an action is waited for until released.
  void WaitRelease(int code);
  void WaitReleaseBoth(int first, int second);
  bool Stopping() const { return machine_.shutdown.Requested(); }

  Machine& machine_;
  OperatorSwitch& operators_;
  EventLoop& loop_;
  WindowStack& stack_;
  const Palette& palette_;
  HeldKeys& keys_;
  StatusText& status_;
  ScanCodeMap map_{};
  Session* session_ = nullptr;
};

}  // namespace moltrane
