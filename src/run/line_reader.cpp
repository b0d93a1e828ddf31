#include "run/line_reader.h"

namespace moltrane {

bool LineReader::Rewind() {
  if (name_ == "-") {
    if (stream_used_) return false;
    stream_used_ = true;
    file_ = stdin;
    return true;
  }
  Close();
  file_ = std::fopen(name_.c_str(), "rb");
  return file_ != nullptr;
}

ReadStatus LineReader::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr) return ReadStatus::Error;
  bool any = false;
  for (;;) {
    const int c = getc_unlocked(file_);
    if (c == EOF) {
      if (std::ferror(file_)) return ReadStatus::Error;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < kMaxLine + 1) line.push_back(static_cast<char>(c));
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
