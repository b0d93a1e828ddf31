/*
 * Lists directories through std::filesystem, reporting failures as false instead of throwing
 * filesystem errors, and matches names against wildcard patterns.
 */
#include "tui/directory_reader.h"

#include <filesystem>
#include <system_error>

#include "tui/hot_keys.h"

namespace moltrane {

bool DiskDirectoryReader::Read(const std::string& directory, std::vector<DirectoryEntry>& entries) const {
  entries.clear();
  std::error_code error;
  std::filesystem::directory_iterator it(directory, error);
  if (error) return false;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    if (error) return false;
    // Kept apart from the loop's error: an entry whose kind cannot be told, such as a dangling
    // link, is listed as no directory and does not end the listing.
    std::error_code kind_error;
    // A link to a directory is browsed like one.
    const bool is_directory = std::filesystem::is_directory(it->path(), kind_error);
    entries.push_back({it->path().filename().string(), is_directory});
  }
  // A failed increment turns the iterator into the end one, so the loop stops and the failure
  // shows here; entries then holds what was read so far.
  return !error;
}

bool DiskDirectoryReader::IsDirectory(const std::string& path) const {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy matching with one point to come back to: the last "*" seen.
  std::size_t n = 0, p = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || UpperLetter(pattern[p]) == UpperLetter(name[n]))) {
      ++n;
      ++p;
    } else if (star != std::string_view::npos) {
      // Let the star swallow one more character and retry behind it.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace moltrane
