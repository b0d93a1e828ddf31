// M06, the tool change: selects the T word's tool offset, then indexes the turret or asks the
// operator to change the tool by hand. From disk the run window's tool-change panel decides.
#include <cstdio>
#include <string>

#include "gcode/machine_m_codes.h"

namespace moltrane {

namespace {

ResultCode SelectToolWord(MCodeParts& parts) {
  parts.problem.Clear();
  if (!HasWord(parts.block, 'T')) {
    parts.problem.Set("Error: A T word is required for M06.");
    return ResultCode::Problem;
  }
  const ResultCode result = SelectTool(WordInt(parts.block, 'T'), parts.offsets, parts.problem);
  DeleteWord(parts.block, 'T');
  return result;
}

ResultCode PulseTurret(MCodeParts& parts) {
  parts.ports.SetLine(io::kTurretIndex, true);
  parts.time.DelayMs(parts.config.General.TurretIndexTime_ms);
  parts.ports.SetLine(io::kTurretIndex, false);
  return ResultCode::Ok;
}

}  // namespace

ResultCode ToolChange(MCodeParts& parts) {
  const ResultCode selected = SelectToolWord(parts);
  if (parts.DryVerify() && selected == ResultCode::Ok && parts.LineEnabled(io::kTurretIndex))
    parts.EstimatedWaitMs(parts.config.General.TurretIndexTime_ms);
  const std::string comment = CommentText(parts.block);
  if (parts.disk != nullptr) {
    // The panel refuses a failed selection ("Error: "), pulses the turret or asks.
    if (selected != ResultCode::Ok) parts.problem.Set("Error: " + parts.problem.Text());
    parts.problem.Append(comment);
    return parts.disk->M06ToolChange();
  }
  if (parts.DryVerify()) return selected;
  // A refused tool number does not stop the change: it goes on with the offset in use.
  if (parts.LineEnabled(io::kTurretIndex)) return PulseTurret(parts);
  char tool[8];
  std::snprintf(tool, sizeof tool, "%02d", static_cast<int>(parts.modal.tool_in_use));
  QuestionBox box;
  box.title = " M06 - Tool Change ";
  box.text = comment + "||Change to TOOL #" + tool + ", then select ~OK~";
  box.buttons = {"  ~O~K   ", "  ~J~og  ", " Abort "};
  box.go_on_button = 0;
  switch (parts.op.Ask(box)) {
    case 0:
      return ResultCode::Ok;
    case 1:
      parts.op.Jog();
      return ResultCode::Ok;
    default:
      return ResultCode::Aborted;
  }
}

}  // namespace moltrane
