#pragma once
// The start-inhibit and block-hold inputs, checked when a run starts and before every block.
#include "gcode/machine_motion.h"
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
  MachineMotion& motion;
  Operator& op;
  ProblemText& problem;
  const ShutdownRequest& shutdown;
};

PromptOutcome CheckHeldInput(HeldInput which, PromptParts& parts);

}  // namespace moltrane
