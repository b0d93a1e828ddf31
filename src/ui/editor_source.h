#pragma once
// The edit window's program as run control and program flow see it: the line to run next is
// the window's program counter, its text comes from the editor's buffer, and stepping past the
// last line is the end. The whole text is in memory, so it moves freely.
#include <cstdint>
#include <string>

#include "report/problem_text.h"
#include "run/program_source.h"
#include "ui/edit_window.h"

namespace moltrane {

class EditorSource final : public ProgramSource {
 public:
  EditorSource(EditWindow& window, ProblemText& problem) : window_(window), problem_(problem) {}

  std::int32_t CurrentLine() const override;
  const std::string& CurrentText() const override;
  bool AtEnd() const override;
  bool ReadFailed() const override { return false; }
  void Advance() override;
  // The edit window's rewind (the program-start marker rule); without an open window Failed.
  SourceReset Reset() override;
  // Resets first when `line` lies behind, so a line before the program start lands on it.
  void GoToLine(std::int32_t line) override;
  bool Rereadable() const override { return true; }
  const std::string& Name() const override { return window_.FileName(); }
  FlowRules Rules() const override { return FlowRules::EditWindow; }
  const std::string* LineText(std::int32_t line) const override {
    return window_.IsOpen() && line >= 1 && line <= window_.LineCount() ? &window_.LineText(line) : nullptr;
  }

  // Called as a run or a step starts: when the operator has moved the cursor, its line becomes
  // the program counter, so the line shown is the line that runs and the run goes on after it.
  // True when it did.
  bool TakeCursorLine();

 private:
  EditWindow& window_;
  ProblemText& problem_;
  bool past_end_ = false;  // advanced beyond the last line
};

}  // namespace moltrane
