/*
 * Pairs the wrapped key source with a catch-all handler on the event loop. A non-zero handler_
 * records that the handler is registered, so a repeated Install adds no second one.
 */
#include "tui/terminal_guarded_keys.h"

namespace moltrane {

TerminalGuardedKeys::~TerminalGuardedKeys() {
  if (handler_ != 0) loop_.Remove(handler_);
}

bool TerminalGuardedKeys::Install(const ScanCodeMap& map) {
  if (!keys_->Install(map)) return false;
  if (handler_ == 0) {
    loop_.DropWaitingInput();
    handler_ = loop_.AddKeyHandler([](const Event&) { return HandlerResult::Handled; });
  }
  return true;
}

void TerminalGuardedKeys::Remove() {
  keys_->Remove();
  if (handler_ != 0) loop_.Remove(handler_);
  handler_ = 0;
  loop_.DropWaitingInput();
}

}  // namespace moltrane
