#pragma once
// Rewrites a file so that a crash, a kill or a power cut at any moment leaves either the old
// content or the new one on disk, never a truncated mix: the new content goes to a temporary
// file in the same folder, is flushed to the disk, and is renamed over the old name; the folder
// is flushed too so the rename itself survives a power cut. The temporary file is the name
// followed by ".tmp".
//
// A name that is a symbolic link stands for the file it leads to: that file is the one
// rewritten, in its own folder, and the link stays as the operator made it.
#include <string>
#include <string_view>

namespace moltrane {

// True on success. On failure `error_text` holds the operating system's reason (errno text) and
// the file at `path` is untouched. A file that existed keeps its owner and group (as far as the
// system lets this process give them) and its permission bits, made writable for its owner
// (the old writer cleared a read-only attribute before rewriting).
bool ReplaceFileContent(const std::string& path, std::string_view content,
                        std::string& error_text);

// Makes `backup` a copy of the current `path` (a hard link when the file system allows, else a
// full copy written as above), deleting an older backup first. Both names stand for the files
// their links lead to, so the backup holds the content the rewrite is about to replace and a
// link named as the backup keeps leading to it. False with the reason when `path` cannot be
// read, when both names are one file, or when the backup cannot be made.
bool MakeBackupCopy(const std::string& path, const std::string& backup, std::string& error_text);

// Reads a whole file. False with the reason when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error_text);

// The file a name finally stands for: the name itself unless it is a symbolic link, else where
// its chain of links ends (relative targets are taken from the link's folder). The end need not
// exist yet. False with the reason on a loop of links.
bool FinalTarget(const std::string& path, std::string& target, std::string& error_text);

}  // namespace moltrane
