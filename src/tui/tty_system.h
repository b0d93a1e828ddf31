#pragma once
// The system calls of the terminal backend, behind one interface so that its handling of a
// terminal that takes output slowly, resizes or goes away can be tested without a terminal.
// Failures return -errno.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace moltrane {

enum class InputWait : std::uint8_t {
  Ready,        // bytes can be read
  TimedOut,
  Interrupted,  // a signal came (a shut-down request, a resize): the caller looks first
  HungUp,       // the terminal is gone; the wait has slept its time
};

class TtySystem {
 public:
  virtual ~TtySystem() = default;
  // Raw input (every key a byte, no signals from keys, no flow control, no echo). `restore`
  // puts the screen back; it is sent on every way out, a crash signal included.
  virtual bool Enter(std::string_view restore) = 0;
  // Sends `last`, then the restore bytes (each waiting a short while at most), and puts the
  // terminal's modes back.
  virtual void Leave(std::string_view last) = 0;
  // Bytes written; 0 when the terminal takes nothing now (it never waits).
  virtual long Write(const char* data, std::size_t size) = 0;
  // Bytes read; 0 when none are there (it never waits); -EIO when the terminal is gone.
  virtual long Read(char* data, std::size_t size) = 0;
  virtual InputWait WaitForInput(int timeout_ms) = 0;
  // The terminal's size in cells.
  virtual bool Size(int& columns, int& rows) = 0;
  // True once after each change of the terminal's size.
  virtual bool TakeResized() = 0;
  virtual std::uint64_t NowMs() const = 0;
};

// The controlling terminal (/dev/tty), whatever standard input and output are: the start-up
// report and the exit lines keep standard output. Null with `problem` set when there is none.
std::unique_ptr<TtySystem> OpenControllingTerminal(std::string& problem);

}  // namespace moltrane
