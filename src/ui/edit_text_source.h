#pragma once
// A copy of the edit window's text as a program of its own: the lines and the program-start
// rule of the text in memory, the flow rules of the edit window (every line at hand, the return
// stack holding N numbers), and a program counter of its own, so reading it through moves
// neither the window's counter nor its cursor.
#include <string>
#include <vector>

#include "run/memory_source.h"
#include "ui/edit_window.h"

namespace moltrane {

class EditTextSource final : public ProgramSource {
 public:
  EditTextSource(ProblemText& problem, const EditWindow& window) : lines_(problem, window.FileName(), Lines(window)) {}

  std::int32_t CurrentLine() const override { return lines_.CurrentLine(); }
  const std::string& CurrentText() const override { return lines_.CurrentText(); }
  bool AtEnd() const override { return lines_.AtEnd(); }
  bool ReadFailed() const override { return false; }
  void Advance() override { lines_.Advance(); }
  SourceReset Reset() override {
    jumped_flag = false;
    return lines_.Reset();
  }
  void GoToLine(std::int32_t line) override { lines_.GoToLine(line); }
  bool Rereadable() const override { return true; }
  const std::string& Name() const override { return lines_.Name(); }
  FlowRules Rules() const override { return FlowRules::EditWindow; }
  const std::string* LineText(std::int32_t line) const override {
    return line >= 1 && line <= lines_.LineCount() ? &lines_.Lines()[static_cast<std::size_t>(line - 1)] : nullptr;
  }

 private:
  static std::vector<std::string> Lines(const EditWindow& window) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(window.LineCount()));
    for (int n = 1; n <= window.LineCount(); ++n) lines.push_back(window.LineText(n));
    return lines;
  }

  MemorySource lines_;
};

}  // namespace moltrane
