#include "run/line_reader.h"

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
  file_ = std::fopen(name_.c_str(), "rb");
  return file_ != nullptr;
}

ReadStatus LineReader::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr) return ReadStatus::Error;
  bool any = false;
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
    // Only the first characters are kept: a line of any length costs no more memory.
    if (line.size() < kMaxLine + 1) line.append(from, std::min(n, kMaxLine + 1 - line.size()));
    pos_ += n;
    if (end_of_line) {
      ++pos_;
      break;
    }
  }
  if (!any) return ReadStatus::End;
  // A CR belongs to the line end; one kept past the limit is cut with the rest.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  return ReadStatus::Line;
}

bool LineReader::Close() {
  if (file_ == nullptr) return true;
  const bool ok = file_ == stdin || std::fclose(file_) == 0;
  file_ = nullptr;
  return ok;
}

}  // namespace moltrane
