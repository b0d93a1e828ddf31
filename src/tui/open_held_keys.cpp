/*
 * Tries the input devices first and wraps them in TerminalGuardedKeys once they are usable and
 * open. If either check fails, the result is KeyRepeatKeys, built from the loop, the clock and the
 * two repeat times.
 */
#include "tui/open_held_keys.h"

#include "platform/input_device_keys.h"
#include "platform/linux_input_devices.h"
#include "tui/key_repeat_keys.h"
#include "tui/terminal_guarded_keys.h"

namespace moltrane {

std::unique_ptr<HeldKeys> OpenHeldKeys(EventLoop& loop, TickSource& clock, const PlatformSettings& settings) {
  auto system = std::make_unique<LinuxInputDevices>(settings.held_keys_device, settings.held_keys_any_terminal);
  if (system->Usable()) {
    auto devices = std::make_unique<InputDeviceKeys>(std::move(system));
    if (devices->Open()) return std::make_unique<TerminalGuardedKeys>(std::move(devices), loop);
  }
  return std::make_unique<KeyRepeatKeys>(loop, clock, settings.key_repeat_first_ms, settings.key_repeat_next_ms);
}

}  // namespace moltrane
