#pragma once
// A program run from disk: the file read forward through a window of seven lines, with the line
// to execute next kept in the middle, so a file of any size runs in constant memory.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "report/problem_text.h"
#include "run/line_reader.h"
#include "run/program_source.h"

namespace moltrane {

class LineSlot {
 public:
  static constexpr std::size_t kDisplayWidth = 49;
  // What the slot shows: the start of its line, the end-of-file mark or nothing.
  enum class Shows : std::uint8_t { Blank, Text, EndOfFile };

  // The whole line (LineReader::kMaxLine + 1 characters: too long): in the reader's buffer, where
  // most lines are read, or in `text`.
  std::string_view Text() const { return line; }
  // The line in the slot's own string, copied there first when it lies in the reader's buffer:
  // for a caller that keeps the text past the next read.
  const std::string& OwnedText() const {
    if (line.data() != text.data()) {
      text.assign(line);
      line = text;
    }
    return text;
  }
  Shows shows = Shows::Blank;

  // Exactly 49 characters. Made when asked for: a run shows lines far less often than it reads
  // them.
  std::string Display() const;

 private:
  friend class DiskSource;
  // Sets the line, which lies in the reader's buffer or in `text`.
  void Show(std::string_view whole) {
    line = whole;
    shows = Shows::Text;
  }
  void ShowNothing(Shows what) {
    text.clear();
    line = text;
    shows = what;
  }
  // Kept from line to line, so its storage is reused; const callers may fill it (OwnedText).
  mutable std::string text;
  mutable std::string_view line;
};

class DiskSource final : public ProgramSource {
 public:
  static constexpr int kWindowLines = 7;
  static constexpr std::int32_t kUnknownLast = 0x7FFFFFFE;

  explicit DiskSource(ProblemText& problem) : problem_(&problem) {}

  // Takes the file (or "-" for standard input) and fills the window from its start. False when
  // the file cannot be opened; `open` stays false then. The program-start rule is applied by
  // the first Reset.
  bool Open(const std::string& name);
  // False when closing failed.
  bool Close();

  std::int32_t CurrentLine() const override { return current_line_; }
  // A caller may keep this text past the next Advance: it is the slot's own copy.
  const std::string& CurrentText() const override { return Current().OwnedText(); }
  // Where the line lies, mostly the reader's buffer: valid only until the next Advance, Reset,
  // GoToLine or Close.
  std::string_view CurrentView() const override { return Current().Text(); }
  bool AtEnd() const override { return current_line_ >= last || read_failed; }
  bool ReadFailed() const override { return read_failed; }
  // CurrentLine + 1, shifting the window past line 4.
  void Advance() override;
  // Reopens the file at its start, fills the window with lines 1 to 7 and applies the
  // program-start rule.
  SourceReset Reset() override;
  void GoToLine(std::int32_t n) override;
  bool Rereadable() const override { return reader_ && reader_->Rewindable(); }
  const std::string& Name() const override { return file_name; }

  // The text and display of the line to execute next.
  const LineSlot& Current() const { return Slot(current_line_ - first); }
  // Slot 0..6 of the window, from its top (line `first`).
  const LineSlot& Slot(int k) const {
    // Both below kWindowLines, so one subtraction wraps the place: asked for at every line.
    const int place = top_ + k;
    return slots_[static_cast<std::size_t>(place >= kWindowLines ? place - kWindowLines : place)];
  }

  bool open = false;
  std::string file_name;
  bool read_failed = false;
  std::int32_t first = -6;
  std::int32_t last = kUnknownLast;

 private:
  void Fill();
  void ShiftWindow();
  // Copies every line the window holds in the reader's buffer into its slot, before the reader
  // reads that buffer afresh or goes.
  void KeepWindowText();
  SourceReset ApplyProgramStart();

  // A ring: the slot that leaves at the top comes back at the bottom with its buffer, and no
  // line's text moves. Most slots show their line where it lies in the reader's buffer.
  std::array<LineSlot, kWindowLines> slots_{};
  int top_ = 0;
  std::int32_t current_line_ = 1;
  // The window holds the file's first lines as it was just read: a reset needs no reopening
  // (standard input could not be reopened).
  bool fresh_ = false;
  ProblemText* problem_;
  std::unique_ptr<LineReader> reader_;
};

}  // namespace moltrane
