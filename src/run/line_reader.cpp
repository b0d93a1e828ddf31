#include "run/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace moltrane {

bool LineReader::Rewind() {
  if (name_ == "-") {
    if (stream_used_) return false;
    stream_used_ = true;
    pos_ = len_ = 0;
    file_ = stdin;
    return true;
  }
  Close();
  pos_ = len_ = 0;
  return OpenFile();
}

bool LineReader::OpenFile() {
  // Without blocking, so that a pipe with no writer or a device that waits cannot hold the
  // open; such names are refused below anyway.
  const int fd = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // Only a plain file is a program: a folder would read as an empty program, a device as
  // nothing or as endless data, a pipe only once although every reset reopens the file.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) {
    ::close(fd);
    return false;
  }
  // A file that opens but cannot be read fails here, as one that cannot be opened, instead of
  // running as a program that ends at once.
  len_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (std::ferror(file_)) {
    Close();
    pos_ = len_ = 0;
    return false;
  }
  return true;
}

ReadStatus LineReader::ReadLongLine(std::string& line) {
  constexpr std::size_t kKept = kMaxLine + 1;
  line.clear();
  if (file_ == nullptr) return ReadStatus::Error;
  bool any = false;
  bool cut = false;
  for (;;) {
    if (pos_ == len_) {
      pos_ = 0;
      len_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      if (len_ == 0) {
        if (std::ferror(file_)) return ReadStatus::Error;
        break;
      }
    }
    any = true;
    const char* from = buffer_.data() + pos_;
    const auto* end_of_line = static_cast<const char*>(std::memchr(from, '\n', len_ - pos_));
    const std::size_t n = end_of_line ? static_cast<std::size_t>(end_of_line - from) : len_ - pos_;
    // Past the kept characters the rest of the line is passed over: a line of any length costs
    // no more memory than the longest line the parser takes.
    const std::size_t room = kKept - line.size();
    if (n > room) cut = true;
    line.append(from, std::min(n, room));
    pos_ += n;
    if (end_of_line) {
      ++pos_;
      break;
    }
  }
  if (!any) return ReadStatus::End;
  // A CR belongs to the line end; a line that was cut keeps its length, so it stays too long.
  if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
  return ReadStatus::Line;
}

bool LineReader::Close() {
  if (file_ == nullptr) return true;
  const bool ok = file_ == stdin || std::fclose(file_) == 0;
  file_ = nullptr;
  return ok;
}

}  // namespace moltrane
