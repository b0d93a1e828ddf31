#pragma once
// Where a program run from disk reads its lines: a file, reopened from its start at every reset,
// or a stream such as standard input, which can be read from its start only once. Lines are
// read forward in constant memory: a line is kept whole up to the block parser's longest line,
// and of a longer one only one character more is kept, so that the parser refuses it rather
// than running a cut line. The file is never read whole, so a file of any size runs.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "gcode/block.h"

namespace moltrane {

enum class ReadStatus : std::uint8_t { Line, End, Error };

class LineReader {
 public:
  static constexpr std::size_t kMaxLine = Block::kMaxLineLength;

  // A file by name, or standard input for "-".
  explicit LineReader(std::string name) : name_(std::move(name)) {}
  ~LineReader() { Close(); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens (or reopens) at the start; false when that is not possible: a stream already read, or
  // a name that is not a plain file that can be read (a folder, a device, a pipe, a file whose
  // first read fails).
  bool Rewind();
  // The next line without its CR LF or LF, where it lies in the read buffer, when it lies there
  // whole and is no longer than is kept; false, with nothing taken, for any other line and at
  // the end. The view holds until the next ReadLine, Rewind or Close, which may read the buffer
  // afresh. Inline: a disk run takes nearly every line through it.
  bool TakeBufferedLine(std::string_view& line) {
    if (file_ == nullptr || pos_ >= len_) return false;
    const char* const from = buffer_.data() + pos_;
    const auto* end_of_line = static_cast<const char*>(std::memchr(from, '\n', len_ - pos_));
    if (end_of_line == nullptr) return false;
    const auto n = static_cast<std::size_t>(end_of_line - from);
    if (n > kMaxLine + 1) return false;
    line = std::string_view(from, n > 0 && from[n - 1] == '\r' ? n - 1 : n);
    pos_ += n + 1;
    return true;
  }
  // The next line without its CR LF or LF; kMaxLine + 1 characters when it was longer.
  ReadStatus ReadLine(std::string& line) {
    std::string_view buffered;
    if (TakeBufferedLine(buffered)) {
      line.assign(buffered);
      return ReadStatus::Line;
    }
    return ReadLongLine(line);
  }
  // False on a failure to close a file.
  bool Close();
  bool Rewindable() const { return name_ != "-" ; }
  const std::string& Name() const { return name_; }

 private:
  bool OpenFile();
  // ReadLine for a line that runs on past the buffer or is longer than is kept, and at the end.
  ReadStatus ReadLongLine(std::string& line);

  std::string name_;
  std::FILE* file_ = nullptr;
  std::array<char, 65536> buffer_;  // read ahead in blocks; a line is cut from it
  std::size_t pos_ = 0, len_ = 0;
  bool stream_used_ = false;
};

}  // namespace moltrane
