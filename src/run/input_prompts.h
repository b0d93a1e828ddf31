#pragma once
// The start-inhibit and block-hold inputs, checked when a run starts and before every block.
#include "config/machine_config.h"
#include "gcode/handler_motion.h"
#include "platform/shutdown_request.h"
#include "report/operator.h"
#include "report/problem_text.h"

namespace moltrane {

enum class HeldInput : std::uint8_t { StartInhibit, BlockHold };
enum class PromptOutcome : std::uint8_t {
  Go,       // the line is not enabled or not active, or it went inactive, or Space was pressed
  Refused,  // active, and its setting asks for no prompt
  Aborted,  // Esc at the prompt (or a shut-down): ProblemText says which line
};

struct PromptParts {
  const MachineConfig& config;
  HandlerMotion& motion;
  Operator& op;
  ProblemText& problem;
  const ShutdownRequest& shutdown;
};

// The prompt of a line that is enabled.
PromptOutcome CheckEnabledHeldInput(HeldInput which, PromptParts& parts);

// Inline: asked before every block, where the line is nearly never enabled.
inline PromptOutcome CheckHeldInput(HeldInput which, PromptParts& parts) {
  const int line = which == HeldInput::StartInhibit ? io::kStartInhibit : io::kBlockHold;
  if (!parts.config.Line(line).Enabled) return PromptOutcome::Go;
  return CheckEnabledHeldInput(which, parts);
}

}  // namespace moltrane
