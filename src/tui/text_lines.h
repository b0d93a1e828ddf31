#pragma once
// Reading a plain text file for showing it: its lines, whatever their ends (CR LF or LF), with
// tabs expanded to stops every eight columns; and finding a file by name whatever the case of
// the name on disk (help files are named in upper case by the program, in any case on disk).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moltrane {

constexpr int kTabStop = 8;

// The lines of a text; a last line without an end counts, an empty text has none.
std::vector<std::string> SplitTextLines(std::string_view text);
// False (and no lines) when the file cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
// The path of the regular file `name` in `folder`: the exact name first, else an entry whose
// name equals it without regard to case.
std::optional<std::string> FindFileAnyCase(const std::string& folder, const std::string& name);

}  // namespace moltrane
