#include "platform/console.h"

#include <unistd.h>

namespace moltrane {

StreamConsole::StreamConsole(std::FILE* out) : out_(out), terminal_(isatty(fileno(out)) != 0) {}

void StreamConsole::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

void StreamConsole::EndLine() {
  if (terminal_ && inverse_) std::fputs("\x1b[K", out_);
  std::fputc('\n', out_);
  std::fflush(out_);
  ++row_;
}

void StreamConsole::SetInverse(bool on) {
  inverse_ = on;
  if (terminal_) std::fputs(on ? "\x1b[30;47m" : "\x1b[0m", out_);
}

void StreamConsole::ClearLine() {
  if (terminal_) {
    std::fputs("\r\x1b[K", out_);
  } else {
    // A pipe or file cannot take the line back: end it so the next line stands on its own.
    std::fputc('\n', out_);
    ++row_;
  }
  std::fflush(out_);
}

void MemoryConsole::Write(std::string_view text) {
  if (current_.empty()) current_inverse_ = inverse_;
  current_inverse_ = current_inverse_ || inverse_;
  current_.append(text);
}

void MemoryConsole::EndLine() {
  lines_.push_back(Line{current_, current_inverse_ || inverse_});
  current_.clear();
  current_inverse_ = false;
}

}  // namespace moltrane
