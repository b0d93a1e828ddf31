#pragma once
// The plain console of the start-up report and the shut-down messages, before and after the
// full-screen interface. Inverse video and line clearing are the only effects it offers.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace moltrane {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void EndLine() = 0;
  // Black on white while on; a line written in inverse is highlighted to its end.
  virtual void SetInverse(bool on) = 0;
  // Cursor back to column 1 of the current line, line cleared.
  virtual void ClearLine() = 0;
  // 1-based row of the cursor, counted from the start of the report.
  virtual int Row() const = 0;
};

// Writes to a stdio stream; effects are ANSI sequences, used only when the stream is a terminal.
class StreamConsole final : public Console {
 public:
  explicit StreamConsole(std::FILE* out);
  void Write(std::string_view text) override;
  void EndLine() override;
  void SetInverse(bool on) override;
  void ClearLine() override;
  int Row() const override { return row_; }

 private:
  std::FILE* out_;
  bool terminal_;
  bool inverse_ = false;
  int row_ = 1;
};

// Keeps every finished line for tests; inverse lines are marked.
class MemoryConsole final : public Console {
 public:
  struct Line {
    std::string text;
    bool inverse = false;
  };
  void Write(std::string_view text) override;
  void EndLine() override;
  void SetInverse(bool on) override { inverse_ = on; }
  void ClearLine() override { current_.clear(); }
  int Row() const override { return static_cast<int>(lines_.size()) + 1; }

  const std::vector<Line>& Lines() const { return lines_; }
  const std::string& Current() const { return current_; }

 private:
  std::vector<Line> lines_;
  std::string current_;
  bool inverse_ = false;
  bool current_inverse_ = false;
};

}  // namespace moltrane
