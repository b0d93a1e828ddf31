#pragma once
// A held-key source that does not read the terminal (the input devices), made safe at the
// terminal: while it is installed every event of the event loop is taken and forgotten, so the
// keys, which the terminal receives as well, reach nothing else (the moves' keyboard polling
// included), and the terminal's waiting input is dropped on Install and on Remove, so no jog
// key leaks into the next dialog.
#include <memory>
#include <string>

#include "platform/held_keys.h"
#include "tui/event_loop.h"

namespace moltrane {

class TerminalGuardedKeys final : public HeldKeys {
 public:
  TerminalGuardedKeys(std::unique_ptr<HeldKeys> keys, EventLoop& loop) : keys_(std::move(keys)), loop_(loop) {}
  ~TerminalGuardedKeys() override;
  TerminalGuardedKeys(const TerminalGuardedKeys&) = delete;
  TerminalGuardedKeys& operator=(const TerminalGuardedKeys&) = delete;

  bool Install(const ScanCodeMap& map) override;
  void Remove() override;
  bool IsInstalled() const override { return keys_->IsInstalled(); }
  void Poll() override { keys_->Poll(); }
  bool Down(int code) const override { return keys_->Down(code); }
  void Wait(int max_ms) override { keys_->Wait(max_ms); }
  std::string Method() const override { return keys_->Method(); }

 private:
  std::unique_ptr<HeldKeys> keys_;
  EventLoop& loop_;
  EventLoop::HandlerId handler_ = 0;  // 0: none
};

}  // namespace moltrane
