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
  // The next line without its CR LF or LF; kMaxLine + 1 characters when it was longer.
  // Inline: a disk run reads every line through it. The usual line, whole in the buffer, is
  // taken here in one piece; any other goes the long way.
  ReadStatus ReadLine(std::string& line) {
    if (file_ != nullptr && pos_ < len_) {
      const char* const from = buffer_.data() + pos_;
      const auto* end_of_line = static_cast<const char*>(std::memchr(from, '\n', len_ - pos_));
      if (end_of_line != nullptr) {
        const auto n = static_cast<std::size_t>(end_of_line - from);
        // Its CR is dropped before it is copied rather than after.
        if (n <= kMaxLine + 1) {
          line.assign(from, n > 0 && from[n - 1] == '\r' ? n - 1 : n);
          pos_ += n + 1;
          return ReadStatus::Line;
        }
      }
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
