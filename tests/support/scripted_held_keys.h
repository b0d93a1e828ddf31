#pragma once
// Held keys of a test: presses and releases scripted at ticks of a clock (the simulated
// machine's virtual one), so a test says "Right down at 0, up at 0.5 s". Events that fall while
// the keys are not installed are lost, as keys typed then went to the dialog of the moment.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/held_keys.h"
#include "platform/tick_source.h"

namespace moltrane {

class ScriptedHeldKeys final : public HeldKeys {
 public:
  explicit ScriptedHeldKeys(TickSource& clock) : clock_(clock) {}

  static std::uint64_t TicksAt(double seconds) { return static_cast<std::uint64_t>(seconds * kTicksPerSecond + 0.5); }

  void PressAt(std::uint64_t tick, int code) { Add(tick, code, true); }
  void ReleaseAt(std::uint64_t tick, int code) { Add(tick, code, false); }
  // `code` down from `from_s` until `to_s` seconds of the clock.
  void Hold(int code, double from_s, double to_s) {
    PressAt(TicksAt(from_s), code);
    ReleaseAt(TicksAt(to_s), code);
  }

  bool Install(const ScanCodeMap& map) override {
    map_ = map;
    physical_.fill(false);
    Apply(false);  // what came before was not recorded
    installed_ = true;
    ++installs;
    return true;
  }
  void Remove() override {
    installed_ = false;
    physical_.fill(false);
    ++removals;
  }
  bool IsInstalled() const override { return installed_; }
  void Poll() override {
    ++polls;
    Apply(installed_);
  }
  bool Down(int code) const override {
    if (!installed_ || code < 1 || code >= scan::kCount) return false;
    for (std::size_t c = 1; c < physical_.size(); ++c)
      if (physical_[c] && map_[c] == code) return true;
    return false;
  }
  // Sleeps on the clock up to the next scripted event.
  void Wait(int max_ms) override {
    ++waits;
    const std::uint64_t now = clock_.Peek();
    std::uint64_t ticks = TicksAt(max_ms / 1000.0);
    if (next_ < events_.size()) ticks = std::min(ticks, events_[next_].tick > now ? events_[next_].tick - now : 0);
    if (ticks > 0) clock_.Sleep(ticks);
  }
  std::string Method() const override { return "Held keys: scripted"; }

  int installs = 0, removals = 0, polls = 0, waits = 0;

 private:
  struct KeyEvent {
    std::uint64_t tick;
    int code;
    bool down;
  };
  void Add(std::uint64_t tick, int code, bool down) {
    events_.push_back({tick, code, down});
    // Stable: events at one tick keep the order they were scripted in.
    std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
  }
  void Apply(bool record) {
    const std::uint64_t now = clock_.Peek();
    for (; next_ < events_.size() && events_[next_].tick <= now; ++next_) {
      const KeyEvent& e = events_[next_];
      if (record && e.code >= 1 && e.code < scan::kCount) physical_[static_cast<std::size_t>(e.code)] = e.down;
    }
  }

  TickSource& clock_;
  ScanCodeMap map_ = IdentityScanCodeMap();
  std::vector<KeyEvent> events_;
  std::size_t next_ = 0;
  std::array<bool, scan::kCount> physical_{};
  bool installed_ = false;
};

}  // namespace moltrane
