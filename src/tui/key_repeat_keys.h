#pragma once
// Held keys from the terminal's own key repeat, for when no input device can be read: a
// terminal tells presses only, so a key counts as held from its press until its repeats stop,
// that is until no repeat has come for a wait (the first one long enough for the terminal's
// repeat delay, the next ones for its repeat interval). Alt, Ctrl and Shift come with the key
// they were held with and last as long as it does.
//
// While installed it takes every event of the event loop before any other handler, so the
// terminal's keys reach only it (the moves' own keyboard polling included); on Remove the
// waiting input is dropped, so no jog key leaks into the next dialog.
#include <array>
#include <cstdint>
#include <string>

#include "platform/held_keys.h"
#include "platform/tick_source.h"
#include "tui/event_loop.h"

namespace moltrane {

class KeyRepeatKeys final : public HeldKeys {
 public:
  KeyRepeatKeys(EventLoop& loop, TickSource& clock, int first_wait_ms, int next_wait_ms);
  ~KeyRepeatKeys() override;
  KeyRepeatKeys(const KeyRepeatKeys&) = delete;
  KeyRepeatKeys& operator=(const KeyRepeatKeys&) = delete;

  bool Install(const ScanCodeMap& map) override;
  void Remove() override;
  bool IsInstalled() const override { return installed_; }
  void Poll() override;
  bool Down(int code) const override { return code >= 1 && code < scan::kCount && held_[static_cast<std::size_t>(code)]; }
  void Wait(int max_ms) override;
  std::string Method() const override { return "Held keys: terminal key repeat"; }

 private:
  void Record(const KeyEvent& key);
  // Releases the keys whose wait has passed and works out the codes they act as.
  void Update();

  EventLoop& loop_;
  TickSource& clock_;
  std::uint64_t first_wait_ticks_, next_wait_ticks_;
  ScanCodeMap map_ = IdentityScanCodeMap();
  // Per physical key: the tick it counts as released at; 0 while up.
  std::array<std::uint64_t, scan::kCount> until_{};
  std::array<bool, scan::kCount> held_{};
  bool installed_ = false;
  EventLoop::HandlerId handler_ = 0;
};

}  // namespace moltrane
