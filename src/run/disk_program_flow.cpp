/*
 * Routes the jump, call and return M codes of a disk program to the functions that carry them out.
 * Attach puts a handler in front of the unknown-M-code hook, and Handle gathers the machine's
 * parts and the return stack for each code. Codes it does not claim go to the earlier hook. The
 * handler keeps a pointer to this object, which must outlive it.
 */
#include "run/disk_program_flow.h"

#include <utility>

namespace moltrane {

namespace {
bool IsFlowCode(std::int32_t code) {
  return code == 97 || code == 98 || code == 99 || code == 60 || code == 62;
}
}  // namespace

void DiskProgramFlow::Attach() {
  stack.Clear();
  run_->clear_return_stack = [this] { stack.Clear(); };
  Machine& m = core_->machine;
  // Moved out first, because the assignment below replaces the hook.
  UnknownCodeHook previous = std::move(m.code_hooks.UnknownMCodeHook);
  m.code_hooks.UnknownMCodeHook = [this, previous = std::move(previous)](std::int32_t code) {
    Machine& m = core_->machine;
    const bool ours = IsFlowCode(code) && (m.run.mode == RunMode::Mdi || run_->source.open);
    if (!ours) return previous ? previous(code) : DefaultUnknownCode(m.config);
    return Handle(code);
  };
}

ResultCode DiskProgramFlow::Handle(std::int32_t code) {
  Machine& m = core_->machine;
  m.problem.Set(std::to_string(code));
  ParserParts parser = core_->Parser();
  FlowParts parts{m.config, m.run, m.block, parser, m.problem, stack, flow_};
  switch (code) {
    case 97: return DiskJump(parts);
    case 98: return DiskCall(parts, false);
    case 60: return DiskCall(parts, true);
    case 99: return DiskReturn(parts, false);
    // Only 62 arrives here, since IsFlowCode lets just the five codes through.
    default: return DiskReturn(parts, true);
  }
}

}  // namespace moltrane
