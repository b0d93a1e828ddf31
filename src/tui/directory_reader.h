#pragma once
// How the file picker sees the disk: the entries of a directory and whether a path is one. The
// disk reader is the real one; a test can hand the picker a reader of its own.
#include <string>
#include <string_view>
#include <vector>

namespace moltrane {

struct DirectoryEntry {
  std::string name;
  bool is_directory = false;
};

class DirectoryReader {
 public:
  virtual ~DirectoryReader() = default;
  // The entries of `directory`, "." and ".." left out; false when it cannot be read.
  virtual bool Read(const std::string& directory, std::vector<DirectoryEntry>& entries) const = 0;
  virtual bool IsDirectory(const std::string& path) const = 0;
};

class DiskDirectoryReader final : public DirectoryReader {
 public:
  bool Read(const std::string& directory, std::vector<DirectoryEntry>& entries) const override;
  bool IsDirectory(const std::string& path) const override;
};

// Whether a file name matches a pattern of "*" (any run of characters) and "?" (any one),
// letters compared without regard to case: "*.CNC" matches "part.cnc".
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace moltrane
