/*
 * Draws the port strip and, in active mode, lets keys and clicks change output pins. Active mode
 * is tied to two handlers on the event loop: OnEvent turns input into a pin to toggle or blink,
 * and OnIdle times the blinking, the refresh and the end of an error message. Pin changes go
 * through InvertPin to the port bank. The drawing methods do nothing useful without a shown strip
 * and an active UI, so the state may change while nothing can be drawn.
 */
#include "ui/port_monitor.h"

#include <algorithm>
#include <cstdio>

#include "ui/desktop_fill.h"
#include "ui/screen_operator.h"

namespace moltrane {

namespace {

using namespace colour;

constexpr std::uint8_t kStripColour = Attribute(kBlack, kLightGrey);
constexpr std::uint8_t kLegendKeyColour = Attribute(kRed, kLightGrey);
constexpr std::uint8_t kErrorColour = Attribute(kBlue, kLightGrey);
constexpr int kLegendKeyColumn = 28;
constexpr int kLegendTextColumn = 36;
constexpr int kPortRow = 21;
constexpr int kModeRow = 22;

std::string PortLine(int port) {
  char text[32];
  std::snprintf(text, sizeof text, "  Port: LPT%d (%04Xh)", port, static_cast<unsigned>(PortBaseAddress(port)));
  return text;
}

std::string PinText(int pin) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d ", pin);
  return text;
}

// Ctrl+P may arrive as the control character 10h or as the letter with the Ctrl modifier; both
// count.
bool IsCtrlP(const KeyEvent& key) {
  const char c = KeyChar(key.key);
  return c == 0x10 || ((key.modifiers & modifier::kCtrl) != 0 && (c == 'p' || c == 'P'));
}

}  // namespace

PortMonitor::PortMonitor(Machine& machine, EventLoop& loop, const Palette& palette, StatusRefresh& status)
    : machine_(machine), loop_(loop), screen_(loop.Screen()), palette_(palette), status_(status) {}

PortMonitor::~PortMonitor() {
  // The handlers hold `this`, so they must leave the loop before the object goes. An id of 0 means
  // none is registered.
  if (key_handler_ != 0) loop_.Remove(key_handler_);
  if (idle_handler_ != 0) loop_.Remove(idle_handler_);
}

std::optional<int> PortMonitor::BlinkingPin() const {
  if (!blinking_) return std::nullopt;
  return blink_pin_;
}

void PortMonitor::ApplySettings(const PortMonitorSettings& settings) {
  // Only these three settings are copied. `display` and `active` are changed by the methods below,
  // because the drawing and the handlers have to change with them.
  settings_.port = std::clamp(settings.port, 1, kPortCount);
  settings_.scheme = settings.scheme;
  settings_.ignore_contention = settings.ignore_contention;
  if (!settings.display) {
    // Passive comes first, so that no handler is left to act on a hidden strip.
    if (Active()) SetPassive();
    if (Shown()) Hide();
    return;
  }
  if (Shown() && UiActive()) {
    Draw();  // another port or scheme
  } else if (!Shown()) {
    Show();
  }
  if (settings.active && !Active()) SetActive();
  if (!settings.active && Active()) SetPassive();
}

void PortMonitor::ToggleDisplay() {
  if (machine_.ports.PortMonitorLockout) return;
  if (Active()) SetPassive();
  if (Shown()) Hide();
  else Show();
}

void PortMonitor::ToggleMode() {
  // Pins toggled from an unseen strip would be toggled blind: the mode needs the strip shown.
  if (machine_.ports.PortMonitorLockout || !Shown()) return;
  if (Active()) SetPassive();
  else SetActive();
}

void PortMonitor::BlockStarting() {
  if (Active()) SetPassive();
}

void PortMonitor::SayStarting() {
  if (!Shown()) return;
  if (Active()) SetPassive();
  Hide();
  // Set only when a shown strip had to give way. While it stands, ToggleDisplay and ToggleMode
  // return at once.
  machine_.ports.PortMonitorLockout = true;
}

void PortMonitor::Show() {
  // The setting is taken even when the UI is not active; a later Draw then shows the strip.
  settings_.display = true;
  if (!UiActive()) return;
  Draw();
  status_.Refresh();
}

void PortMonitor::Hide() {
  // Must come before `display` is cleared: ClearInputError draws only while the strip is shown,
  // and it alone repaints the cell to the right of kRight that a long message covers.
  ClearInputError();
  settings_.display = false;
  if (UiActive()) FillDesktop(screen_, palette_, kLeft, kTop, kRight, kBottom);
}

void PortMonitor::Draw() {
  if (!Shown() || !UiActive()) return;
  screen_.Fill(kLeft, kTop, kRight, kBottom, ' ', kStripColour);
  screen_.Write(kLeft, kPortRow, PortLine(settings_.port), kStripColour);
  screen_.Write(kLegendKeyColumn, kPortRow, "Ctrl+F2", kLegendKeyColour);
  screen_.Write(kLegendTextColumn, kPortRow, "Configure display", kStripColour);
  DrawModeLine();
  // A full redraw may fall within the life of an error message, which then keeps its place instead
  // of the legend.
  if (error_since_ms_) DrawInputError();
  else DrawModeLegend();
  DrawPins();
}

void PortMonitor::DrawPins() {
  if (!Shown() || !UiActive()) return;
  // The inputs are read on each drawing, so the colours show present levels and not those of the
  // last refresh.
  machine_.ports.ReadInputs();
  const PortState& port = Port();
  for (int pin = 1; pin <= kPinCount; ++pin) {
    screen_.Write(PinColumn(pin), PinRow(pin), PinText(pin),
                  PinAttribute(port, pin, settings_.scheme, settings_.ignore_contention));
  }
}

void PortMonitor::DrawModeLine() {
  if (!Shown() || !UiActive()) return;
  // "Active " is padded to the seven characters of "Passive", so either word fully covers the
  // other.
  screen_.Write(kLeft, kModeRow, std::string("  Mode: ") + (Active() ? "Active " : "Passive"), kStripColour);
}

void PortMonitor::DrawModeLegend() {
  screen_.Fill(kLegendKeyColumn, kModeRow, kRight, kModeRow, ' ', kStripColour);
  screen_.Write(kLegendKeyColumn, kModeRow, "Alt+F2", kLegendKeyColour);
  screen_.Write(kLegendTextColumn, kModeRow, "Toggle Mode", kStripColour);
}

// Callers check that the monitor is not active yet; a second call would overwrite the handler ids,
// and the first pair could no longer be removed.
void PortMonitor::SetActive() {
  key_handler_ = loop_.AddKeyHandler([this](const Event& event) { return OnEvent(event); });
  idle_handler_ = loop_.AddIdleHandler([this] { OnIdle(); });
  settings_.active = true;
  next_tick_ms_ = loop_.Term().NowMs() + kTickMs;
  DrawModeLine();
}

// Called only while active, when both ids are valid. Setting them to 0 afterwards keeps the
// destructor from removing them again.
void PortMonitor::SetPassive() {
  loop_.Remove(key_handler_);
  loop_.Remove(idle_handler_);
  key_handler_ = idle_handler_ = 0;
  settings_.active = false;
  blinking_ = false;
  // Without the idle handler nothing would take the error away.
  ClearInputError();
  PortBank& ports = machine_.ports;
  // The two port modes last no longer than active mode. InitPorts applies them, so it runs only if
  // one of them differed from its plain value.
  if (ports.ForceFullIo || ports.ControlMode != ControlRegisterMode::AsConfigured) {
    ports.ForceFullIo = false;
    ports.ControlMode = ControlRegisterMode::AsConfigured;
    ports.InitPorts();
  }
  DrawModeLine();
  status_.Refresh();
}

HandlerResult PortMonitor::OnEvent(const Event& event) {
  if (event.kind == Event::Kind::Key) {
    // Stops or restarts the last pin made to blink. Before there is one, the key falls through and
    // is ignored here.
    if (IsCtrlP(event.key) && blink_pin_ != 0) {
      blinking_ = !blinking_;
      return HandlerResult::Handled;
    }
    const int pin = PinOfKey(event.key);
    if (pin == 0) return HandlerResult::Ignored;
    Select(pin);
    return HandlerResult::Handled;
  }
  // Ignored leaves the event to the other handlers, so keys and clicks that hit no pin still work
  // elsewhere.
  if (!event.mouse.pressed) return HandlerResult::Ignored;
  const int pin = PinAtCell(event.mouse.column, event.mouse.row);
  if (pin == 0) return HandlerResult::Ignored;
  if (event.mouse.button == MouseButton::Left) Select(pin);
  else StartBlinking(pin);
  return HandlerResult::Handled;
}

void PortMonitor::OnIdle() {
  const std::uint64_t now = loop_.Term().NowMs();
  // Checked before the tick test, which returns early on passes between ticks.
  if (error_since_ms_ && now - *error_since_ms_ >= kErrorShownMs) ClearInputError();
  if (now < next_tick_ms_) return;
  // Advancing from the planned time keeps the rhythm even: a tick due at 1000 and handled at 1010
  // is followed by one at 1500. Handled at 1700, the next would already be past, so it is set to
  // 2200.
  next_tick_ms_ += kTickMs;
  if (next_tick_ms_ <= now) next_tick_ms_ = now + kTickMs;  // after a long wait: no burst
  // Inverted before the refresh, so that the display shows the new level.
  if (blinking_) InvertPin(blink_pin_);
  status_.Refresh();
}

void PortMonitor::Select(int pin) {
  if (!PinIsOutput(Port(), pin)) {
    ShowInputError(pin);
    return;
  }
  InvertPin(pin);
  // Choosing an output pin ends blinking, whichever pin was blinking; `blink_pin_` is kept for
  // Ctrl+P.
  blinking_ = false;
  status_.Refresh();
}

void PortMonitor::StartBlinking(int pin) {
  if (!PinIsOutput(Port(), pin)) {
    ShowInputError(pin);
    return;
  }
  // The first change comes with the next tick. There is one blinking pin at a time, so a new one
  // takes the place of the old.
  blink_pin_ = pin;
  blinking_ = true;
}

void PortMonitor::InvertPin(int pin) {
  PortState& port = Port();
  // XOR flips this pin's bit and leaves the other outputs in the image alone. The port is marked
  // dirty before the bank is asked to write.
  port.OutputImage ^= OutputPinMask(pin);
  port.PortDirty = true;
  machine_.ports.WriteOutputs();
}

void PortMonitor::ShowInputError(int pin) {
  error_text_ = "Error: Pin " + std::to_string(pin) + " is an input. ";
  error_since_ms_ = loop_.Term().NowMs();
  DrawInputError();
}

void PortMonitor::DrawInputError() {
  if (!Shown() || !UiActive()) return;
  screen_.Fill(kLegendKeyColumn, kModeRow, kRight, kModeRow, ' ', kStripColour);
  screen_.Write(kLegendKeyColumn, kModeRow, error_text_, kErrorColour);
}

void PortMonitor::ClearInputError() {
  // Returning here when no message stands avoids needless drawing, since both SetPassive and Hide
  // call this.
  if (!error_since_ms_) return;
  error_since_ms_.reset();
  if (!Shown() || !UiActive()) return;
  DrawModeLegend();
  // "Error: Pin 10 is an input. " and the others of two digits end one column past the strip.
  FillDesktop(screen_, palette_, kRight + 1, kModeRow, kRight + 1, kModeRow);
}

}  // namespace moltrane
