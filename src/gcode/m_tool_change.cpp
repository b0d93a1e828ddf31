// M06, the tool change: selects the T word's tool offset, then indexes the turret or asks the
// operator to change the tool by hand.
#include <string>

#include "gcode/block_words.h"
#include "gcode/m_handlers.h"

namespace moltrane {

namespace {

constexpr const char* kErrorPrefix = "Error: ";

ResultCode SelectToolWord(ExecutorParts& parts) {
  parts.problem.Clear();
  if (!HasWord(parts.block, 'T')) {
    parts.problem.Set("Error: A T word is required for M06.");
    return ResultCode::Problem;
  }
  OffsetParts offsets = parts.Offsets();
  const ResultCode result = SelectTool(WordInt(parts.block, 'T'), offsets, parts.problem);
  DeleteWord(parts.block, 'T');
  return result;
}

ResultCode PulseTurret(ExecutorParts& parts) {
  parts.motion.SetLine(io::kTurretIndex, true);
  parts.motion.DelayMs(parts.config.General.TurretIndexTime_ms, parts.shutdown);
  parts.motion.SetLine(io::kTurretIndex, false);
  return ResultCode::Ok;
}

}  // namespace

ResultCode ToolChange(ExecutorParts& parts) {
  const ResultCode selected = SelectToolWord(parts);
  if (parts.DryVerify() && selected == ResultCode::Ok && parts.LineEnabled(io::kTurretIndex))
    parts.EstimatedWaitMs(parts.config.General.TurretIndexTime_ms);
  const std::string comment = CommentText(parts.block);
  const bool run_window = parts.control.RunWindow();
  if (selected != ResultCode::Ok) {
    // A run from disk stops on a refused selection, and a verification fails where the run
    // would stop; the plain box goes on with the offset in use.
    if (run_window) {
      if (parts.problem.Text().rfind(kErrorPrefix, 0) != 0) parts.problem.Set(kErrorPrefix + parts.problem.Text());
      parts.problem.Append(comment);
      return ResultCode::Problem;
    }
    if (parts.DryVerify()) return selected;
  }
  if (parts.DryVerify()) return ResultCode::Ok;
  if (parts.LineEnabled(io::kTurretIndex)) return PulseTurret(parts);
  const ToolChangeQuestion question{comment, parts.modal.tool_in_use, parts.config.General.M6JogUpdateDistances};
  if (parts.control.ToolChange(question) == ToolChangeChoice::Continue && !parts.shutdown.Requested()) {
    return ResultCode::Ok;
  }
  if (run_window) {
    parts.problem.Set(comment);
    return ResultCode::M06Abort;
  }
  return ResultCode::Aborted;
}

}  // namespace moltrane
