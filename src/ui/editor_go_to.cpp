// Go to Block/Cursor on the edit window: the program counter moved to the cursor, to a line
// number, or to the first line of the program carrying an N word (the jump's own search).
#include <cctype>

#include "ui/editor_run_commands.h"
#include "ui/number_entry.h"

namespace moltrane {

namespace {

constexpr const char* kOkButton = "   ~O~K   ";

}  // namespace

// A refused line leaves the program counter where it was.
void EditorRunCommands::GoToLine(std::int32_t line) {
  if (window_.SetProgramCounter(line) != ResultCode::Ok) {
    Ask(" Problem ", "Unable to set execution point to target line", {kOkButton});
  }
}

void EditorRunCommands::GoToNWord(long number) {
  const std::string& target = m_.config.Dialect.Jump_Target;
  const char letter = target.empty() ? 'O' : static_cast<char>(std::toupper(static_cast<unsigned char>(target[0])));
  const RunningProgram running(m_, source_, control_);
  m_.run.mode = RunMode::SingleStep;
  const ResultCode code = m_.RunLine(std::string("M97 ") + letter + std::to_string(number));
  // The target runs next as the line the counter is on; no run is there to honour the flag.
  source_.jumped_flag = false;
  m_.run.mode = RunMode::Idle;
  Report(code);
}

void EditorRunCommands::GoToBlock() {
  if (!window_.IsOpen()) return;
  const int choice = Ask(" Choose Target ", "Go to cursor, N word, or line number?",
                         {" ~C~ursor ", " ~N~ word ", " ~L~ine # "});
  switch (choice) {
    case 0: GoToLine(window_.Editor()->CursorLine()); break;
    case 1: {
      const std::optional<long> number = EnterNumber(m_.oper, {" Search for? ", "Target N word?", 10, 0, 99999});
      if (!number) return;
      GoToNWord(*number);
      break;
    }
    case 2: {
      const int count = window_.LineCount();
      const std::optional<long> line = EnterNumber(
          m_.oper, {" Search for? ", "Line number in file(1 - " + std::to_string(count) + ")? ", 1, 1, count});
      if (!line) return;
      GoToLine(static_cast<std::int32_t>(*line));
      break;
    }
    default: return;
  }
  window_.BringProgramCounterIntoView();
  m_.run.mode = RunMode::Idle;
  status_.Refresh();
}

}  // namespace moltrane
