#pragma once
// A program run from disk: the file read forward through a window of seven lines, with the line
// to execute next kept in the middle, so a file of any size runs in constant memory.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "report/problem_text.h"
#include "report/result_code.h"
#include "run/line_reader.h"

namespace moltrane {

struct LineSlot {
  static constexpr std::size_t kDisplayWidth = 49;
  std::string text;     // the whole line (LineReader::kMaxLine + 1 characters: too long)
  std::string display;  // exactly 49 characters
};

class DiskSource {
 public:
  static constexpr int kWindowLines = 7;
  static constexpr std::int32_t kUnknownLast = 0x7FFFFFFE;

  // `show_problem` shows ProblemText in the message panel under a title, as a problem of a
  // kind (3 warning, 4 critical); `show_window` redraws the run window.
  using ProblemPanel = std::function<void(const std::string& title, ResultCode kind)>;
  DiskSource(ProblemText& problem, ProblemPanel show_problem, std::function<void()> show_window = {});

  // Takes the file (or "-" for standard input) and resets to its program start. False when the
  // file cannot be opened; `open` stays false then.
  bool Open(const std::string& name);
  // False when closing failed.
  bool Close();

  // Reopens the file at its start, fills the window with lines 1 to 7 and applies the
  // program-start rule. False when the file could not be reopened.
  bool Reset();
  // CurrentLine + 1, shifting the window past line 4.
  void Advance();
  // Resets first when n lies behind; stops at the end of the file or after a read failure.
  void GoToLine(std::int32_t n);

  // The text and display of the line to execute next.
  const LineSlot& Current() const { return LineWindow[static_cast<std::size_t>(CurrentLine - first)]; }
  bool Rewindable() const { return reader_ && reader_->Rewindable(); }

  bool open = false;
  std::string file_name;
  bool read_failed = false;
  std::array<LineSlot, kWindowLines> LineWindow{};
  std::int32_t first = -6;
  std::int32_t CurrentLine = 1;
  std::int32_t last = kUnknownLast;
  bool end_flag = false;
  bool stop_flag = false;
  bool jumped_flag = false;
  bool automated_flag = false;
  std::string CommandText;

 private:
  void Fill();
  void ShiftWindow();
  void ApplyProgramStart();

  ProblemText* problem_;
  ProblemPanel show_problem_;
  std::function<void()> show_window_;
  std::unique_ptr<LineReader> reader_;
};

// The text without leading and trailing blanks, compared without regard to case.
bool SameMarker(const std::string& line, const char* marker);

}  // namespace moltrane
