#pragma once
// What program flow needs of the program file run from disk: it can only be read forwards, and
// going back means resetting it to the program start and reading on. A program read from
// standard input cannot be read again, so it cannot jump, call or return.
#include <cstdint>
#include <string>

namespace moltrane {

class FlowSource {
 public:
  virtual ~FlowSource() = default;
  // False for a program read from standard input.
  virtual bool Rereadable() const = 0;
  // Number of the line to execute next.
  virtual std::int32_t CurrentLine() const = 0;
  // Text of that line; empty at the end of the file.
  virtual std::string CurrentText() const = 0;
  // True at or beyond the end-of-file pseudo-line, or after a read failure.
  virtual bool AtEnd() const = 0;
  // Back to the program start (the start-marker rule applies).
  virtual void Reset() = 0;
  virtual void Advance() = 0;
  // Resets first when `line` lies behind; stops early at the end or on a read failure.
  virtual void GoToLine(std::int32_t line) = 0;
  // The line now current is the one to run next: run control must not advance past it.
  virtual void SetJumped() = 0;
};

}  // namespace moltrane
