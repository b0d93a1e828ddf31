/*
 * Runs questions and entries inside a scope object whose destructor installs the key source again,
 * also when the box throws.
 */
#include "ui/jog_dialogs.h"

namespace moltrane {

HeldKeysSuspended::HeldKeysSuspended(HeldKeys& keys, EventLoop& loop, const ScanCodeMap& map)
    : keys_(keys), map_(map), was_installed_(keys.IsInstalled()) {
  if (!was_installed_) return;
  keys_.Remove();
  loop.DropWaitingInput();
}

HeldKeysSuspended::~HeldKeysSuspended() {
  // A source that was not installed beforehand stays out.
  if (was_installed_) keys_.Install(map_);
}

int JogDialogs::Ask(const QuestionBox& box) {
  HeldKeysSuspended suspended(keys_, loop_, map_);
  return inner_.Ask(box);
}

bool JogDialogs::Enter(const EntryBox& box, std::string& value) {
  HeldKeysSuspended suspended(keys_, loop_, map_);
  return inner_.Enter(box, value);
}

}  // namespace moltrane
