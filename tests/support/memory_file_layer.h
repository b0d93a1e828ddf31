#pragma once
// Files held in a map instead of on disk, for the fuzz targets and the tests that compare what
// the INI layer writes through it with what it writes to disk.
#include <cerrno>
#include <map>
#include <string>

#include "config/file_layer.h"

namespace moltrane::testing {

class MemoryFileLayer final : public FileLayer {
 public:
  ReadResult Read(const std::string& path, const ChunkSink& sink, int& error) override {
    const auto found = files.find(path);
    if (found == files.end()) {
      error = ENOENT;
      return ReadResult::CannotOpen;
    }
    sink(found->second);
    return ReadResult::Done;
  }
  bool Replace(const std::string& path, std::string_view content, std::string&) override {
    files[path] = std::string(content);
    return true;
  }
  bool Backup(const std::string& path, const std::string& backup,
              std::string& error_text) override {
    const auto found = files.find(path);
    if (found == files.end()) {
      error_text = "cannot back up " + path + ": No such file or directory";
      return false;
    }
    files[backup] = found->second;
    return true;
  }

  std::map<std::string, std::string> files;
};

}  // namespace moltrane::testing
