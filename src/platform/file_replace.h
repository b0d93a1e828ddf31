#pragma once
// Rewrites a file so that a crash, a kill or a power cut at any moment leaves either the old
// content or the new one on disk, never a truncated mix: the new content goes to a temporary
// file in the same folder, is flushed to the disk, and is renamed over the old name; the folder
// is flushed too so the rename itself survives a power cut. The temporary file is the name
// followed by ".tmp".
#include <string>
#include <string_view>

namespace moltrane {

// True on success. On failure `error_text` holds the operating system's reason (errno text) and
// the file at `path` is untouched. A file that existed keeps its permission bits, made writable
// for its owner (the old writer cleared a read-only attribute before rewriting).
bool ReplaceFileContent(const std::string& path, std::string_view content,
                        std::string& error_text);

// Makes `backup` a copy of the current `path` (a hard link when the file system allows, else a
// full copy written as above), deleting an older backup first. False with the reason when
// `path` cannot be read or the backup cannot be made.
bool MakeBackupCopy(const std::string& path, const std::string& backup, std::string& error_text);

// Reads a whole file. False with the reason when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error_text);

}  // namespace moltrane
