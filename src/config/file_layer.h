#pragma once
// Where the INI reader and writer get and put whole files. The program uses the disk (a rewrite
// that a power cut cannot truncate, the "OLD" backup as a hard link); a layer in memory lets a
// caller that loads and rewrites configurations by the thousand (the fuzz target) skip the disk.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace moltrane {

class FileLayer {
 public:
  enum class ReadResult { Done, CannotOpen, CannotRead };
  // Takes one piece of the file; false stops the reading there.
  using ChunkSink = std::function<bool(std::string_view chunk)>;

  virtual ~FileLayer() = default;
  // Hands the file to `sink` in pieces, from its start, so a huge file never sits in memory
  // whole. A folder cannot be opened. On a failure `error` is the errno value.
  virtual ReadResult Read(const std::string& path, const ChunkSink& sink, int& error) = 0;
  // Replaces the whole content; false with the reason in `error_text`, the file untouched.
  virtual bool Replace(const std::string& path, std::string_view content,
                       std::string& error_text) = 0;
  // Makes `backup` a copy of `path` as it is now; false with the reason.
  virtual bool Backup(const std::string& path, const std::string& backup,
                      std::string& error_text) = 0;
};

// The program's files on disk (one for the whole program).
FileLayer& DiskFiles();

}  // namespace moltrane
