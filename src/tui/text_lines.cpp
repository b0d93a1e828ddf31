/*
 * Turns file content into lines ready to show, and finds files by name regardless of case.
 * ReadTextLines loads the whole file and passes it to SplitTextLines, which cuts at "\n" and lets
 * AddLine drop one closing "\r" and expand the tabs. File system errors come back as false or no
 * value.
 */
#include "tui/text_lines.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tui/hot_keys.h"

namespace moltrane {

namespace {

void AddLine(std::vector<std::string>& lines, std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string expanded;
  for (char c : line) {
    if (c != '\t') {
      expanded.push_back(c);
      continue;
    }
    // The expanded length is the current column: after "abc" a tab adds 5 spaces, and at column 8
    // a full 8.
    const std::size_t to_stop = kTabStop - expanded.size() % kTabStop;
    expanded.append(to_stop, ' ');
  }
  lines.push_back(std::move(expanded));
}

bool SameNameAnyCase(const std::string& a, const std::string& b) {
  // Equal lengths also keep the index below inside both names.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperLetter(a[i]) != UpperLetter(b[i])) return false;
  return true;
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text that ends in "\n" stops here without adding an empty line: "a\n" is one line, "a\n\n" is
  // two.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      AddLine(lines, text.substr(start));
      break;
    }
    AddLine(lines, text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::error_code error;
  // Linux lets a directory be opened for reading, so opening alone does not prove there is a file.
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  lines = SplitTextLines(text);
  return true;
}

std::optional<std::string> FindFileAnyCase(const std::string& folder, const std::string& name) {
  std::error_code error;
  const std::filesystem::path exact = std::filesystem::path(folder) / name;
  if (std::filesystem::is_regular_file(exact, error)) return exact.string();
  std::filesystem::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    if (error) return std::nullopt;
    std::error_code kind_error;
    // Directory order is unspecified, so among several names differing only in case any may be
    // found first.
    if (!SameNameAnyCase(it->path().filename().string(), name)) continue;
    // A matching entry that is no regular file, or whose kind cannot be read, is passed over and
    // the search goes on.
    if (std::filesystem::is_regular_file(it->path(), kind_error)) return it->path().string();
  }
  return std::nullopt;
}

}  // namespace moltrane
