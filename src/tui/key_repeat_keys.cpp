#include "tui/key_repeat_keys.h"

#include <algorithm>

#include "tui/key_scan_code.h"

namespace moltrane {

namespace {
std::uint64_t Ticks(int ms) { return static_cast<std::uint64_t>(std::max(ms, 0) * kTicksPerSecond / 1000.0 + 0.5); }
}  // namespace

KeyRepeatKeys::KeyRepeatKeys(EventLoop& loop, TickSource& clock, int first_wait_ms, int next_wait_ms)
    : loop_(loop), clock_(clock), first_wait_ticks_(Ticks(first_wait_ms)), next_wait_ticks_(Ticks(next_wait_ms)) {}

KeyRepeatKeys::~KeyRepeatKeys() {
  if (installed_) loop_.Remove(handler_);
}

bool KeyRepeatKeys::Install(const ScanCodeMap& map) {
  map_ = map;
  until_.fill(0);
  held_.fill(false);
  if (!installed_) {
    // Keys typed before are no presses seen here: the window they were typed for has them.
    loop_.DropWaitingInput();
    handler_ = loop_.AddKeyHandler([this](const Event& event) {
      if (event.kind == Event::Kind::Key) Record(event.key);
      return HandlerResult::Handled;  // mouse events included: nothing else acts meanwhile
    });
    installed_ = true;
  }
  return true;
}

void KeyRepeatKeys::Remove() {
  if (!installed_) return;
  loop_.Remove(handler_);
  installed_ = false;
  until_.fill(0);
  held_.fill(false);
  loop_.DropWaitingInput();
}

void KeyRepeatKeys::Record(const KeyEvent& key) {
  const std::uint8_t code = PhysicalScanCode(key.key);
  if (code == 0 || code >= scan::kCount) return;
  const std::uint64_t now = clock_.Peek();
  std::uint64_t& until = until_[code];
  // A key already held repeats; any other event is its press.
  until = now + (until != 0 && now < until ? next_wait_ticks_ : first_wait_ticks_);
  constexpr struct {
    std::uint8_t bit;
    int code;
  } kModifiers[] = {{modifier::kAlt, scan::kAlt}, {modifier::kCtrl, scan::kCtrl}, {modifier::kShift, scan::kLeftShift}};
  for (const auto& m : kModifiers) {
    // The modifier is held for as long as the key it came with last.
    if ((key.modifiers & m.bit) != 0 && m.code != code) until_[static_cast<std::size_t>(m.code)] = until;
  }
  Update();
}

void KeyRepeatKeys::Update() {
  const std::uint64_t now = clock_.Peek();
  held_.fill(false);
  for (std::size_t code = 1; code < until_.size(); ++code) {
    if (until_[code] == 0) continue;
    if (now >= until_[code]) {
      until_[code] = 0;
      continue;
    }
    const std::uint8_t acts_as = map_[code];
    if (acts_as > 0 && acts_as < scan::kCount) held_[acts_as] = true;
  }
}

void KeyRepeatKeys::Poll() {
  if (!installed_) return;
  loop_.Poll();  // every event goes to the handler above
  Update();
}

void KeyRepeatKeys::Wait(int max_ms) {
  if (!installed_) {
    clock_.Sleep(Ticks(max_ms));
    return;
  }
  // A held key is released when its wait ends: the sleep ends no later.
  const std::uint64_t now = clock_.Peek();
  int wait_ms = std::max(max_ms, 0);
  for (const std::uint64_t until : until_) {
    if (until == 0 || until <= now) continue;
    const double ms = static_cast<double>(until - now) * 1000.0 / kTicksPerSecond;
    wait_ms = std::min(wait_ms, static_cast<int>(ms) + 1);
  }
  loop_.Poll(wait_ms);
  Update();
}

}  // namespace moltrane
