/*
 * Gives a test its own folder with whole-file writes and reads, switches the current directory for
 * a scope, and builds source tree paths. Both destructors undo the work, so a ScopedCurrentDir
 * declared after its TempDir leaves the folder before it is removed.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace moltrane::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "moltrane-test-XXXXXX").string();
  // mkdtemp writes the generated name over the X's in this buffer, so it needs writable
  // characters.
  char* made = mkdtemp(pattern.data());
  path_ = made != nullptr ? std::filesystem::path(made) : std::filesystem::path(pattern);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << content;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ScopedCurrentDir::ScopedCurrentDir(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

std::string SourcePath(const std::string& relative) {
  return std::string(MOLTRANE_SOURCE_DIR) + "/" + relative;
}

}  // namespace moltrane::testing
