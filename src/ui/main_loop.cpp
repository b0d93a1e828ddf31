#include "ui/main_loop.h"

#include "ui/enabling_rules.h"

namespace moltrane {

namespace {
// Pushed by the idle handler to end the loop's wait on a shutdown request; no key has it.
constexpr KeyCode kWakeKey = 0xFFFE;
}  // namespace

MainLoop::MainLoop(const MainLoopParts& parts) : p_(parts) {
  // The loop's wait sleeps in the toolkit until an event comes; a signal only raises a flag,
  // so the idle rounds look at it and wake the wait.
  wake_handler_ = p_.loop.AddIdleHandler([this] {
    if (!p_.shutdown.Requested()) return;
    // Every dialog open inside the loop closes, so the shut-down is never kept waiting.
    p_.loop.BeginClosing();
    if (!waiting_ || woken_) return;
    woken_ = true;
    p_.loop.PushKey(kWakeKey);
  });
}

MainLoop::~MainLoop() { p_.loop.Remove(wake_handler_); }

void MainLoop::ApplyRules() { ApplyEnablingRules(p_.menus.Bar(), CurrentFacts(p_.config, p_.sources)); }

void MainLoop::Run() {
  p_.dispatcher.Dispatch(0);
  p_.painter.Paint();
  ApplyRules();
  while (!p_.shutdown.Requested()) {
    waiting_ = true;
    const Event event = p_.loop.Next();
    waiting_ = false;
    if (p_.shutdown.Requested()) break;
    const LoopStep step = Handle(event);
    ApplyRules();
    if (step == LoopStep::End && p_.windows.CloseAll()) break;
  }
}

LoopStep MainLoop::Handle(const Event& event) {
  MenuBar& bar = p_.menus.Bar();
  if (bar.Opens(event)) {
    if (const std::optional<int> id = bar.Run(event)) return p_.dispatcher.Dispatch(*id);
    return LoopStep::Continue;
  }
  const KeyLineHit hit = p_.menus.Keys().Handle(event);
  if (hit.result == HandlerResult::Handled) {
    if (hit.command) return KeyLineCommand(*hit.command);
    return LoopStep::Continue;
  }
  if (!event.IsKey(kWakeKey)) p_.windows.Handle(event);
  return LoopStep::Continue;
}

LoopStep MainLoop::KeyLineCommand(int id) {
  if (!CommandEnabled(id, CurrentFacts(p_.config, p_.sources))) {
    p_.loop.Term().Bell();
    return LoopStep::Continue;
  }
  return p_.dispatcher.Dispatch(id);
}

}  // namespace moltrane
