#pragma once
// Where a program run from disk reads its lines: a file, reopened from its start at every reset,
// or a stream such as standard input, which can be read from its start only once. Lines are
// read forward with constant memory: a line keeps at most its first 255 characters, the rest of
// it is passed over, so a file of any size and any line length runs.
#include <cstdio>
#include <string>

namespace moltrane {

enum class ReadStatus : std::uint8_t { Line, End, Error };

class LineReader {
 public:
  static constexpr std::size_t kMaxLine = 255;

  // A file by name, or standard input for "-".
  explicit LineReader(std::string name) : name_(std::move(name)) {}
  ~LineReader() { Close(); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens (or reopens) at the start; false when that is not possible (a stream already read).
  bool Rewind();
  // The next line without its CR LF or LF.
  ReadStatus ReadLine(std::string& line);
  // False on a failure to close a file.
  bool Close();
  bool Rewindable() const { return name_ != "-" ; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  bool stream_used_ = false;
};

}  // namespace moltrane
