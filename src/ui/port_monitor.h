#pragma once
// The port monitor: a strip over rows 21 to 24 that shows every pin of one parallel port, live.
// In its active mode its own key and idle handlers stand in front of the toolkit's: digit keys
// and clicks toggle output pins on the port at once, a right click makes a pin blink, and the
// pins are redrawn every half second. A block that starts executing puts it back to passive, so
// no key typed during a run reaches a pin; a SAY message closes it, since it shares the rows.
#include <cstdint>
#include <optional>
#include <string>

#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/port_monitor_pins.h"

namespace moltrane {

class StatusRefresh;

// The monitor's settings, none of them kept in the configuration file. The lockout and the two
// port-mode settings ("Force full I/O:", "Control Register Mode:") live on the port bank, whose
// InitPorts applies them: PortBank::PortMonitorLockout, ForceFullIo and ControlMode.
struct PortMonitorSettings {
  bool display = false;            // "Display Monitor:"
  bool active = false;             // "Active Mode:"
  int port = 1;                    // "Port to Monitor:" 1..3
  PinColourScheme scheme = PinColourScheme::LogicLevels;  // "Color Scheme:"
  bool ignore_contention = false;  // "Ignore Contention:"
};

class PortMonitor {
 public:
  static constexpr int kTop = 21, kBottom = 24, kLeft = 1, kRight = 53;
  static constexpr std::uint64_t kErrorShownMs = 10'000;
  static constexpr std::uint64_t kTickMs = 500;  // blink half-period and refresh period

  PortMonitor(Machine& machine, EventLoop& loop, const Palette& palette, StatusRefresh& status);
  ~PortMonitor();
  PortMonitor(const PortMonitor&) = delete;
  PortMonitor& operator=(const PortMonitor&) = delete;

  bool Shown() const { return settings_.display; }
  bool Active() const { return settings_.active; }
  const PortMonitorSettings& Settings() const { return settings_; }
  // The settings dialog's result: port, scheme and contention taken, then the monitor shown or
  // hidden and made active or passive as asked (active only while shown), and redrawn.
  void ApplySettings(const PortMonitorSettings& settings);

  // F2 (1801): nothing while locked out; otherwise passive first, then shown or hidden.
  void ToggleDisplay();
  // Alt+F2 (1803): active or passive, while the monitor is shown and not locked out.
  void ToggleMode();
  // Core notifications (through the operator).
  void BlockStarting();
  void SayStarting();

  // The strip with its legends and pins (the desktop painter's full drawing).
  void Draw();
  // The pins alone, the inputs read first (each refresh of the status window).
  void DrawPins();

  // The pin blinking now, if any.
  std::optional<int> BlinkingPin() const;

 private:
  bool UiActive() const { return machine_.reporter.ui_active; }
  PortState& Port() { return machine_.ports.Port(settings_.port); }
  void Show();
  void Hide();
  void SetActive();
  void SetPassive();
  void DrawModeLine();
  void DrawModeLegend();
  HandlerResult OnEvent(const Event& event);
  void OnIdle();
  // A key or left click chose the pin: toggled when it is an output, refused otherwise.
  void Select(int pin);
  void StartBlinking(int pin);
  void InvertPin(int pin);
  void ShowInputError(int pin);
  void DrawInputError();
  void ClearInputError();

  Machine& machine_;
  EventLoop& loop_;
  TextScreen& screen_;
  const Palette& palette_;
  StatusRefresh& status_;
  PortMonitorSettings settings_;
  EventLoop::HandlerId key_handler_ = 0;
  EventLoop::HandlerId idle_handler_ = 0;
  std::uint64_t next_tick_ms_ = 0;
  std::optional<std::uint64_t> error_since_ms_;  // while error_text_ stands on row 22
  std::string error_text_;
  int blink_pin_ = 0;  // the last pin made to blink (Ctrl+P starts it again)
  bool blinking_ = false;
};

}  // namespace moltrane
