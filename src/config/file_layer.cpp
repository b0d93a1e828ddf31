/*
 * Implements whole-file access on disk: Read streams a file to a sink in blocks of up to 4096
 * bytes, while Replace and Backup pass their work to the platform helpers.
 */
#include "config/file_layer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_replace.h"

namespace moltrane {

namespace {

class DiskFileLayer final : public FileLayer {
 public:
  ReadResult Read(const std::string& path, const ChunkSink& sink, int& error) override {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
      error = errno;
      return ReadResult::CannotOpen;
    }
    // On POSIX systems fopen can open a folder for reading, so the type is checked here and
    // reported as EISDIR.
    struct stat info {};
    if (::fstat(fileno(in), &info) == 0 && S_ISDIR(info.st_mode)) {
      std::fclose(in);
      error = EISDIR;
      return ReadResult::CannotOpen;
    }
    char buffer[4096];
    for (;;) {
      const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
      // A sink that stops early is not an error; the result is still Done.
      if (n > 0 && !sink(std::string_view(buffer, n))) break;
      if (n < sizeof buffer) {
        if (std::ferror(in)) {
          // errno is saved before fclose, which may change it.
          error = errno;
          std::fclose(in);
          return ReadResult::CannotRead;
        }
        break;
      }
    }
    std::fclose(in);
    return ReadResult::Done;
  }

  bool Replace(const std::string& path, std::string_view content,
               std::string& error_text) override {
    return ReplaceFileContent(path, content, error_text);
  }

  bool Backup(const std::string& path, const std::string& backup,
              std::string& error_text) override {
    return MakeBackupCopy(path, backup, error_text);
  }
};

}  // namespace

FileLayer& DiskFiles() {
  static DiskFileLayer disk;
  return disk;
}

}  // namespace moltrane
