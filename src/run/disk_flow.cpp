#include "run/disk_flow.h"

#include <cctype>
#include <string>

#include "gcode/block_parser.h"

namespace moltrane {

namespace {

char TargetLetter(const MachineConfig& config) {
  const std::string& letter = config.Dialect.Jump_Target;
  return letter.empty() ? 'O' : static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
}

ResultCode Fail(FlowParts& parts, const std::string& text) {
  parts.problem.Set(text);
  return ResultCode::Problem;
}

// Whether jumps can work at all here; sets the failure otherwise.
bool CanMove(FlowParts& parts, const std::string& mdi_text, ResultCode& failure) {
  if (parts.run.mode == RunMode::Mdi) {
    failure = Fail(parts, mdi_text);
    return false;
  }
  // Standard input cannot be reset, and every jump, call and return resets the file.
  if (!parts.source.Rereadable()) {
    failure = Fail(parts, kNeedsProgramFile);
    return false;
  }
  return true;
}

// From the program start, the first line whose N word is `target`; the source is left on it.
bool FindFromStart(FlowParts& parts, std::int32_t target) {
  FlowSource& source = parts.source;
  source.Reset();
  Block line;
  ProblemText ignored;
  ParserParts quiet{line,        parts.parser.variables, parts.parser.op, parts.parser.reporter,
                    ignored,     parts.parser.execute_slash};
  while (!source.AtEnd()) {
    ParseBlockQuiet(source.CurrentText(), quiet);
    if (HasWord(line, 'N') && WordInt(line, 'N') == target) return true;
    source.Advance();
  }
  return false;
}

// Takes the target word and searches; on failure goes back to the calling line.
ResultCode JumpToTarget(FlowParts& parts, char letter, const std::string& not_found) {
  FlowSource& source = parts.source;
  const std::int32_t calling_line = source.CurrentLine();
  const std::int32_t target = WordInt(parts.block, letter);
  DeleteWord(parts.block, letter);
  if (FindFromStart(parts, target)) {
    // The target line runs next; nothing more of the jump's line does.
    ClearBlock(parts.block);
    source.SetJumped();
    return ResultCode::Ok;
  }
  source.GoToLine(calling_line);
  return Fail(parts, not_found);
}

}  // namespace

ResultCode DiskJump(FlowParts& parts) {
  ResultCode failure = ResultCode::Ok;
  if (!CanMove(parts, "M97 (Jump) is not available in MDI.", failure)) return failure;
  const char letter = TargetLetter(parts.config);
  if (!HasWord(parts.block, letter)) {
    return Fail(parts, std::string("A target line (") + letter + " word) is required.");
  }
  return JumpToTarget(parts, letter, "Jump target not found.");
}

ResultCode DiskCall(FlowParts& parts, bool called_as_m60) {
  const std::string name = called_as_m60 ? "M60" : "M98";
  ResultCode failure = ResultCode::Ok;
  if (!CanMove(parts, name + " (call sub) is not available in MDI.", failure)) return failure;
  if (parts.stack.Full()) return Fail(parts, name + ": Return stack overflow (Too many subroutines).");
  const char letter = TargetLetter(parts.config);
  if (!HasWord(parts.block, letter)) {
    return Fail(parts, name + ": '" + letter + "' Word required as jump target.");
  }
  parts.stack.Push(parts.source.CurrentLine());
  const ResultCode result = JumpToTarget(parts, letter, name + ": Error Jump target not found.");
  // A call that went nowhere leaves the stack as it was.
  if (result != ResultCode::Ok) parts.stack.Pop();
  return result;
}

ResultCode DiskReturn(FlowParts& parts, bool called_as_m62) {
  const std::string name = called_as_m62 ? "M62" : "M99";
  ResultCode failure = ResultCode::Ok;
  if (!CanMove(parts, name + " (sub return) is not available in MDI.", failure)) return failure;
  if (parts.stack.Empty()) {
    return Fail(parts, name + ": Subroutine return without matching call (M98).");
  }
  const std::int32_t return_line = parts.source.CurrentLine();
  const std::int32_t calling_line = parts.stack.Pop();
  parts.source.GoToLine(calling_line);
  if (parts.source.CurrentLine() != calling_line) {
    // The file no longer reaches the caller: stay on the return, with the stack as it was.
    parts.stack.Push(calling_line);
    parts.source.GoToLine(return_line);
    return Fail(parts, "Unable to set execution to return line");
  }
  // The jumped flag stays clear: the run advances past the call.
  return ResultCode::Ok;
}

}  // namespace moltrane
