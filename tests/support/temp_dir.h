#pragma once
// A fresh working folder for one test, removed afterwards. Tests that write files (the
// configuration rewrite, logs, the trace) run in one, never in the source tree.
#include <filesystem>
#include <string>

namespace moltrane::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Changes the current directory for the life of the object (files the system writes to the
// current directory: DEBUG.TXT, joblog.txt).
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& dir);
  ~ScopedCurrentDir();

 private:
  std::filesystem::path previous_;
};

// A file of the source tree (examples, golden files).
std::string SourcePath(const std::string& relative);

}  // namespace moltrane::testing
