// Program flow over the edit window. Its whole text is at hand, so the searches read the lines
// and leave the program counter where it is until a line is found: a failed jump, call or
// return stays on the line that holds it. The return stack holds N numbers, and a return
// searches for its number from the program start, which is why a call must be the first line
// there to carry its N number.
#include <string>

#include "gcode/block_parser.h"
#include "run/source_flow.h"

namespace moltrane {

namespace {

constexpr const char* kUniqueN = "A unique N word is required on this line.";
constexpr const char* kNoProgramStart = "Could not find \"{program start}\" phrase.";

// The first line of the program by the rewind's marker rule; 0 when line 1 is the legacy
// marker and the first "{Program Start}" line is missing or is the last line.
std::int32_t ProgramStart(const ProgramSource& source) {
  const std::string* first = source.LineText(1);
  if (first == nullptr || !SameMarker(*first, kLegacyMarker)) return 1;
  for (std::int32_t n = 1; const std::string* text = source.LineText(n); ++n) {
    if (SameMarker(*text, kProgramStartMarker)) return source.LineText(n + 1) != nullptr ? n + 1 : 0;
  }
  return 0;
}

}  // namespace

ResultCode SourceFlow::FindInWindow(std::int32_t target, std::int32_t& found, const std::string& not_found) {
  const std::int32_t start = ProgramStart(*source_);
  if (start == 0) return Fail(kNoProgramStart);
  Block line;
  ProblemText ignored;
  ParserParts quiet{line, parser_.variables, parser_.op, parser_.reporter, ignored, parser_.execute_slash};
  for (std::int32_t n = start; const std::string* text = source_->LineText(n); ++n) {
    if (ParseBlockQuiet(*text, quiet) != ResultCode::Ok) continue;
    if (HasWord(line, 'N') && WordInt(line, 'N') == target) {
      found = n;
      return ResultCode::Ok;
    }
  }
  return Fail(not_found);
}

ResultCode SourceFlow::PlaceCounter(std::int32_t line, const char* unable) {
  source_->GoToLine(line);
  return source_->CurrentLine() == line ? ResultCode::Ok : Fail(unable);
}

ResultCode SourceFlow::WindowJump(Block& block, char letter) {
  parser_.op.ShowNotice({" Jump or Subroutine call ", "Searching for target line N" + WordText(block, letter) + "..."});
  const std::int32_t target = WordInt(block, letter);
  DeleteWord(block, letter);
  std::int32_t found = 0;
  ResultCode result = FindInWindow(target, found, "Jump target not found.");
  if (result == ResultCode::Ok) result = PlaceCounter(found, "Unable to set execution point to target line");
  if (result == ResultCode::Ok) source_->jumped_flag = true;
  parser_.op.CloseNotice();
  return result;
}

ResultCode SourceFlow::WindowCall(Block& block, char letter) {
  if (!HasWord(block, 'N')) return Fail(kUniqueN);
  // An earlier line with the same number would take the return instead of this one.
  std::int32_t first = 0;
  const ResultCode own = FindInWindow(WordInt(block, 'N'), first, kUniqueN);
  if (own != ResultCode::Ok) return own;
  if (first != source_->CurrentLine()) return Fail(kUniqueN);
  if (stack.Full()) return Fail("Too many subroutines, return stack is full");
  stack.Push(WordInt(block, 'N'));
  const ResultCode result = HasWord(block, letter) ? WindowJump(block, letter) : Fail(TargetRequired(letter));
  // A call that went nowhere leaves the stack as it was.
  if (result != ResultCode::Ok) stack.Pop();
  return result;
}

ResultCode SourceFlow::WindowReturn() {
  if (stack.Empty()) return Fail("Return encountered without prior sub call.");
  const std::int32_t number = stack.Pop();
  parser_.op.ShowNotice({" M99 subroutine return ", "Searching for return line N" + std::to_string(number) + "..."});
  std::int32_t found = 0;
  ResultCode result = FindInWindow(number, found, "Return target not found.");
  // The jumped flag stays clear: the run advances past the call.
  if (result == ResultCode::Ok) result = PlaceCounter(found, "Unable to set execution to return line");
  if (result != ResultCode::Ok) stack.Push(number);
  parser_.op.CloseNotice();
  return result;
}

}  // namespace moltrane
