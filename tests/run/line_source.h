/*
 * Serves the lines as a FlowSource whose whole position is one line number, counted from 1.
 * Advance moves it ahead and stops one past the last line; GoToLine goes back by a Reset and then
 * walks forward, so each backward jump adds to the reset count.
 */
#pragma once
// A program file for flow tests: lines in memory read through the same moves as the disk
// source (reset to the program start, advance, go to a line), counting the resets.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "run/flow_source.h"

namespace moltrane::testing {

class LineSource final : public FlowSource {
 public:
  explicit LineSource(std::vector<std::string> lines, bool rereadable = true)
      : lines_(std::move(lines)), rereadable_(rereadable) {
    Reset();
    // Drops the Reset just made, so a test counts from zero.
    resets = 0;
  }

  bool Rereadable() const override { return rereadable_; }
  std::int32_t CurrentLine() const override { return current_; }
  std::string CurrentText() const override {
    return AtEnd() ? std::string() : lines_[static_cast<std::size_t>(current_ - 1)];
  }
  bool AtEnd() const override { return current_ > static_cast<std::int32_t>(lines_.size()); }
  void Reset() override {
    ++resets;
    current_ = 1;
    if (lines_.empty() || Normal(lines_[0]) != "{QORVEX3.0}") return;
    while (!AtEnd() && Normal(CurrentText()) != "{PROGRAM START}") Advance();
    if (!AtEnd()) Advance();
  }
  void Advance() override {
    if (!AtEnd()) ++current_;
  }
  void GoToLine(std::int32_t line) override {
    if (line < current_) Reset();
    while (current_ < line && !AtEnd()) Advance();
  }
  void SetJumped() override { jumped = true; }

  int resets = 0;
  bool jumped = false;

 private:
  // Trims spaces and ignores case, so an indented {program start} matches too.
  static std::string Normal(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  std::vector<std::string> lines_;
  bool rereadable_;
  std::int32_t current_ = 1;
};

}  // namespace moltrane::testing
