#pragma once
// A program held in memory as lines (the edit window's text, a test's program): the program
// counter is a line number, 1 to the number of lines, and one past the last line is the end.
#include <string>
#include <vector>

#include "report/problem_text.h"
#include "run/program_source.h"

namespace moltrane {

class MemorySource final : public ProgramSource {
 public:
  MemorySource(ProblemText& problem, std::string name, std::vector<std::string> lines)
      : problem_(&problem), name_(std::move(name)), lines_(std::move(lines)) {}

  std::int32_t CurrentLine() const override { return current_line_; }
  const std::string& CurrentText() const override;
  bool AtEnd() const override { return current_line_ > LineCount(); }
  bool ReadFailed() const override { return false; }
  void Advance() override {
    if (!AtEnd()) ++current_line_;
  }
  // The program start; without its "{Program Start}" line (or with it as the last line) the
  // counter stays on the last line looked at and ProblemText says what is missing.
  SourceReset Reset() override;
  void GoToLine(std::int32_t line) override;
  bool Rereadable() const override { return true; }
  const std::string& Name() const override { return name_; }

  std::int32_t LineCount() const { return static_cast<std::int32_t>(lines_.size()); }
  std::vector<std::string>& Lines() { return lines_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  ProblemText* problem_;
  std::string name_;
  std::vector<std::string> lines_;
  std::int32_t current_line_ = 1;
};

}  // namespace moltrane
