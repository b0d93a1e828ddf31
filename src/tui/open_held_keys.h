#pragma once
// The held-key source of the desktop: the keyboards among the Linux input devices when they
// can be read here (see platform/linux_input_devices.h), otherwise the terminal's key repeat.
#include <memory>

#include "platform/held_keys.h"
#include "platform/platform_settings.h"
#include "platform/tick_source.h"
#include "tui/event_loop.h"

namespace moltrane {

std::unique_ptr<HeldKeys> OpenHeldKeys(EventLoop& loop, TickSource& clock, const PlatformSettings& settings);

}  // namespace moltrane
