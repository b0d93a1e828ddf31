/*
 * Moves a running program to another line for jumps, subroutine calls, returns and the rewind at
 * the end. Jump, Call and Return first pass CanMove, then hand over to the window variants if the
 * source asks for those rules. Otherwise a jump or call searches from the program start through
 * JumpToTarget, while a return goes straight to the line number that Call pushed on the shared
 * stack. A refused move sets the problem text and puts the source back on the line it came from.
 */
#include "run/source_flow.h"

#include <cctype>

#include "gcode/block_parser.h"
#include "gcode/block_words.h"

namespace moltrane {

char TargetLetter(const MachineConfig& config) {
  const std::string& letter = config.Dialect.Jump_Target;
  // Only the first letter counts. The cast to unsigned char is needed because toupper is undefined
  // for negative values.
  return letter.empty() ? 'O' : static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
}

std::string TargetRequired(char letter) { return std::string("A target line (") + letter + " word) is required."; }

ResultCode SourceFlow::Fail(const std::string& text) {
  problem_.Set(text);
  return ResultCode::Problem;
}

// Must succeed before WindowRules is called, which uses `source_` without a null check. `failure`
// is set only when the result is false.
bool SourceFlow::CanMove(const std::string& mdi_text, ResultCode& failure) {
  if (run_.mode == RunMode::Mdi || source_ == nullptr) {
    failure = Fail(mdi_text);
    return false;
  }
  // Standard input cannot be reset, and every jump, call and return may reset the file.
  if (!source_->Rereadable()) {
    failure = Fail(kNeedsProgramFile);
    return false;
  }
  return true;
}

// Moves the source itself: it is left on the first matching line, or wherever the search ended, so
// the caller must restore the position after a failure.
bool SourceFlow::FindFromStart(std::int32_t target) {
  ProgramSource& source = *source_;
  if (source.Reset() != SourceReset::Ready) return false;
  Block line;
  ProblemText ignored;
  ParserParts quiet{line, parser_.variables, parser_.op, parser_.reporter, ignored, parser_.execute_slash};
  while (!source.AtEnd()) {
    ParseBlockQuiet(source.CurrentView(), quiet);  // copied into the block at once
    if (HasWord(line, 'N') && WordInt(line, 'N') == target) return true;
    source.Advance();
  }
  return false;
}

ResultCode SourceFlow::JumpToTarget(Block& block, char letter, const std::string& not_found) {
  ProgramSource& source = *source_;
  // Taken before the search, which loses the current position.
  const std::int32_t calling_line = source.CurrentLine();
  const std::int32_t target = WordInt(block, letter);
  DeleteWord(block, letter);
  if (FindFromStart(target)) {
    // The target line runs next; nothing more of the jump's line does.
    ClearBlock(block);
    source.jumped_flag = true;
    return ResultCode::Ok;
  }
  source.GoToLine(calling_line);
  return Fail(not_found);
}

ResultCode SourceFlow::Jump(Block& block) {
  ResultCode failure = ResultCode::Ok;
  if (!CanMove("M97 (Jump) is not available in MDI.", failure)) return failure;
  const char letter = TargetLetter(config_);
  if (!HasWord(block, letter)) return Fail(TargetRequired(letter));
  if (WindowRules()) return WindowJump(block, letter);
  return JumpToTarget(block, letter, "Jump target not found.");
}

ResultCode SourceFlow::Call(Block& block, bool called_as_m60) {
  const std::string name = called_as_m60 ? "M60" : "M98";
  ResultCode failure = ResultCode::Ok;
  if (!CanMove(name + " (call sub) is not available in MDI.", failure)) return failure;
  if (WindowRules()) return WindowCall(block, TargetLetter(config_));
  if (stack.Full()) return Fail(name + ": Return stack overflow (Too many subroutines).");
  const char letter = TargetLetter(config_);
  if (!HasWord(block, letter)) return Fail(name + ": '" + letter + "' Word required as jump target.");
  // Pushed before the jump, while the source still stands on the calling line.
  stack.Push(source_->CurrentLine());
  const ResultCode result = JumpToTarget(block, letter, name + ": Error Jump target not found.");
  // A call that went nowhere leaves the stack as it was.
  if (result != ResultCode::Ok) stack.Pop();
  return result;
}

ResultCode SourceFlow::Return(bool called_as_m62) {
  const std::string name = called_as_m62 ? "M62" : "M99";
  ResultCode failure = ResultCode::Ok;
  if (!CanMove(name + " (sub return) is not available in MDI.", failure)) return failure;
  if (WindowRules()) return WindowReturn();
  if (stack.Empty()) return Fail(name + ": Subroutine return without matching call (M98).");
  ProgramSource& source = *source_;
  const std::int32_t return_line = source.CurrentLine();
  const std::int32_t calling_line = stack.Pop();
  source.GoToLine(calling_line);
  if (source.CurrentLine() != calling_line) {
    // The text no longer reaches the caller: stay on the return, with the stack as it was.
    stack.Push(calling_line);
    source.GoToLine(return_line);
    return Fail("Unable to set execution to return line");
  }
  // The jumped flag stays clear: the run advances past the call.
  return ResultCode::Ok;
}

ResultCode SourceFlow::RewindAtEnd() {
  if (source_ == nullptr) return ResultCode::Ok;
  // Calls still open at the program's end must not be returned to by the next pass.
  stack.Clear();
  return source_->Reset() == SourceReset::Ready ? ResultCode::Ok : ResultCode::Problem;
}

}  // namespace moltrane
