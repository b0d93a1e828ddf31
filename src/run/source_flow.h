#pragma once
// Program flow over the program being run, whatever its source: the jump (M97), the subroutine
// call (M98, also M60) and return (M99, also M62) with the return stack of twenty entries. A
// jump names its target with the dialect's `Jump_Target` word; the target is the first line from
// the program start whose own N word has that number, found by parsing the lines quietly. A call
// pushes the calling line's number and jumps; a return pops it and goes back to that line, so
// the run continues after the call. Blocks that come from no program, and MDI, are refused.
//
// The source chooses the rules (ProgramSource::Rules). Over the edit window the stack holds the
// calling line's N number instead, a call needs an N word of its own that no earlier line
// carries (its return searches for that number), the searches read the text without moving the
// program counter, and a notice window shows what is searched for.
#include <cstdint>
#include <string>

#include "config/machine_config.h"
#include "config/run_state.h"
#include "gcode/parse_state.h"
#include "gcode/program_flow.h"
#include "report/problem_text.h"
#include "run/program_source.h"
#include "run/return_stack.h"

namespace moltrane {

class SourceFlow final : public ProgramFlow {
 public:
  // `parser` gives the variables, operator and reporter that searches parse with; searches parse
  // into a block and a problem text of their own.
  SourceFlow(const MachineConfig& config, const RunState& run, ParserParts parser, ProblemText& problem)
      : config_(config), run_(run), parser_(parser), problem_(problem) {}

  // The program whose lines the codes move through; null while blocks come from no program.
  void UseSource(ProgramSource* source) { source_ = source; }
  ProgramSource* Source() const { return source_; }

  ResultCode Jump(Block& block) override;
  ResultCode Call(Block& block, bool called_as_m60) override;
  ResultCode Return(bool called_as_m62) override;
  // The program back at its start with a clear return stack (asked only where no run window
  // resets the program itself).
  ResultCode RewindAtEnd() override;

  ReturnStack stack;

 private:
  bool CanMove(const std::string& mdi_text, ResultCode& failure);
  bool FindFromStart(std::int32_t target);
  ResultCode JumpToTarget(Block& block, char letter, const std::string& not_found);
  ResultCode Fail(const std::string& text);

  // The edit window's rules (window_flow.cpp); the checks shared with the other rules are done.
  bool WindowRules() const { return source_->Rules() == FlowRules::EditWindow; }
  ResultCode WindowJump(Block& block, char letter);
  ResultCode WindowCall(Block& block, char letter);
  ResultCode WindowReturn();
  // `found` := the first line from the program start that parses and whose N word is `target`;
  // else Problem with `not_found` (or the missing start marker's message).
  ResultCode FindInWindow(std::int32_t target, std::int32_t& found, const std::string& not_found);
  ResultCode PlaceCounter(std::int32_t line, const char* unable);

  const MachineConfig& config_;
  const RunState& run_;
  ParserParts parser_;
  ProblemText& problem_;
  ProgramSource* source_ = nullptr;
};

// The dialect's `Jump_Target` letter in upper case, "O" when it is empty.
char TargetLetter(const MachineConfig& config);
// The refusal of a jump without its target word.
std::string TargetRequired(char letter);

inline constexpr const char* kNeedsProgramFile =
    "Jumps and subroutines need a program file, not standard input.";

}  // namespace moltrane
