/*
 * Holds an INI file as a list of lines between Open or Create and Close, and finds sections and
 * keys through a hash index built at the first lookup. Typed reads go through Value, which uses
 * FindSection and FindKey and returns a view of the line. Typed writes format their value and go
 * through SetKey, which replaces or inserts a line and keeps the index in step. Close writes the
 * list out when needed and then empties it. Section hooks can take sections out of the list while
 * reading, and save hooks add lines while writing.
 */
#include "config/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "config/ini_value.h"

namespace moltrane {

namespace {

// Reading keeps at most kMaxLines; a key write that starts a new section may reach one more.
constexpr std::size_t kReadLimit = IniFile::kMaxLines;

// The line kinds are found on views, without copying a line.

// The section name of a header line (see ParseHeader), or false.
bool HeaderName(std::string_view line, std::string_view& section) {
  // The brackets need not start the line: "A=[B]" counts as a header named B, and SetKey has to
  // allow for this.
  if (line.empty() || line[0] == ';') return false;
  const auto open = line.find('[');
  const auto close = line.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos) return false;
  // At least one character must stand between the brackets, so "[]" is no header. The test also
  // rejects a "]" that comes before the "[".
  if (close < open + 2) return false;
  const auto semicolon = line.find(';');
  if (semicolon != std::string_view::npos && semicolon < open) return false;
  section = line.substr(open + 1, close - open - 1);
  return true;
}

// The trimmed key and the value of a key line (see ParseKeyLine), or false.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  // A semicolon ahead of the "=" makes the line a comment; one after it belongs to the value. Only
  // the key is trimmed: "Feed = 10" gives the key "Feed" and the value " 10".
  if (line.empty() || line[0] == ';') return false;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  const auto semicolon = line.find(';');
  if (semicolon != std::string_view::npos && semicolon < equals) return false;
  key = TrimBlanks(line.substr(0, equals));
  value = line.substr(equals + 1);
  return true;
}

bool IsHeaderLine(std::string_view line) {
  std::string_view ignored;
  return HeaderName(line, ignored);
}

}  // namespace

bool IniFile::ParseHeader(const std::string& line, std::string& section) {
  std::string_view name;
  if (!HeaderName(line, name)) return false;
  section = std::string(name);
  return true;
}

bool IniFile::ParseKeyLine(const std::string& line, std::string& key, std::string& value) {
  std::string_view key_view;
  std::string_view value_view;
  if (!KeyLine(line, key_view, value_view)) return false;
  key = std::string(key_view);
  value = std::string(value_view);
  return true;
}

// Replaces the last three characters whatever they are: "MILL.INI" gives "MILL.OLD". A name
// shorter than three characters gives plain "OLD".
std::string IniFile::BackupName(const std::string& file_name) {
  const std::size_t keep = file_name.size() >= 3 ? file_name.size() - 3 : 0;
  return file_name.substr(0, keep) + "OLD";
}

// Reads the file into the list, offering each section header to the hooks first. It refuses to run
// while a list is loaded, so edits that were not yet closed cannot be lost.
bool IniFile::Open(const std::string& file_name) {
  if (loaded_) return false;
  lines_.clear();
  // One line more than the limit is stored before the reading stops; that is how an overlong file
  // is noticed.
  lines_.reserve(kReadLimit + 1);
  // This is enough to drop the key index too, because IndexHeaders marks the keys unknown whenever
  // it rebuilds.
  headers_known_ = false;
  bool taken = false;  // the current section belongs to a section hook
  line_handler_ = nullptr;
  bool truncated = false;
  std::string line;
  std::size_t length = 0;
  char last = 0;
  // One whole line read: a CR before the LF is a line end, not text.
  const auto end_line = [&] {
    // length counts the whole line, including what was cut off. In a line that was too long the CR
    // was never stored, so removing the last character would take away text.
    if (last == '\r' && length <= kMaxLineLength) line.pop_back();
    if (IsHeaderLine(line)) {
      line_handler_ = nullptr;
      taken = false;
      // The first hook that accepts the header takes the section, and later hooks are not asked.
      // The handler was reset beforehand so lines cannot reach the one of the previous section.
      for (const SectionHook& hook : section_hooks_) {
        if (hook(line)) {
          taken = true;
          break;
        }
      }
      // The header of a taken section is neither stored nor passed to the handler.
      if (taken) line.clear();
    }
    // Blank lines are dropped; WriteList puts one before each header again, so they do not pile up
    // over repeated rewrites.
    if (!line.empty()) {
      if (taken) {
        if (line_handler_) line_handler_(line);
      } else {
        lines_.push_back(line);
        if (lines_.size() > kReadLimit) truncated = true;
      }
    }
    line.clear();
    length = 0;
    last = 0;
  };
  // Whole runs of a line at a time: a file is read by the thousand in a fuzz run.
  const auto take = [&](std::string_view chunk) {
    while (!chunk.empty()) {
      const std::size_t newline = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, newline);
      if (!piece.empty()) {
        // Once the line is full the count is 0 and the rest is discarded, while length goes on
        // counting.
        line.append(piece.substr(0, kMaxLineLength - line.size()));
        length += piece.size();
        last = piece.back();
      }
      // Without a line end the text so far stays in line, and the next chunk continues it.
      if (newline == std::string_view::npos) break;
      chunk.remove_prefix(newline + 1);
      end_line();
      if (truncated) return false;
    }
    return true;
  };
  int error = 0;
  const FileLayer::ReadResult read = files_->Read(file_name, take, error);
  if (read == FileLayer::ReadResult::CannotOpen) {
    line_handler_ = nullptr;
    reporter_->Trace("Cannot open " + file_name + ": " + std::strerror(error));
    return false;
  }
  if (read == FileLayer::ReadResult::CannotRead) {
    line_handler_ = nullptr;
    // Lines read before the error are dropped, so a partly read file is never used.
    lines_.clear();
    reporter_->Trace("Cannot read " + file_name + ": " + std::strerror(error));
    return false;
  }
  // The last line needs no line end.
  if (!truncated && length > 0) end_line();
  line_handler_ = nullptr;
  if (truncated) {
    // Removes the one line stored beyond the limit. The load continues with the lines kept.
    lines_.pop_back();
    reporter_->ReportLine("WARNING!  Ini file is too long, possible truncation of data...");
  }
  file_name_ = file_name;
  loaded_ = true;
  modified_ = false;
  return true;
}

// The empty file name tells a created list from an opened one. Since nothing is marked modified
// yet, closing right away without a backup writes nothing unless an outside change is reported.
bool IniFile::Create(const std::string& first_line) {
  if (loaded_) return false;
  lines_.clear();
  lines_.push_back(first_line.substr(0, kMaxLineLength));
  headers_known_ = false;
  file_name_.clear();
  loaded_ = true;
  modified_ = false;
  return true;
}

// Stores the line number of every header; a section's place is its position in this array.
void IniFile::IndexHeaders() const {
  if (headers_known_) return;
  headers_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (IsHeaderLine(lines_[i])) headers_.push_back(i);
  }
  headers_known_ = true;
  // Key entries refer to places in headers_, so they are worthless once it has been rebuilt.
  keys_known_ = false;
}

namespace {

// A section's hash is its name's; a key's is mixed with its section's place, so the same key in
// two sections lands apart. Never 0, which marks an empty slot.
std::uint32_t NameHash(std::string_view name, int place) {
  // Letters are folded to upper case first, so names differing only in case get the same hash and
  // meet in the table.
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(UpperAscii(c))) * 16777619u;
  // The added 1 makes the first section, at place 0, change the hash as well.
  if (place >= 0) hash ^= (static_cast<std::uint32_t>(place) + 1u) * 0x9E3779B1u;
  return hash == 0 ? 1 : hash;
}

}  // namespace

std::string_view IniFile::NameAt(const Slot& slot) const {
  const std::size_t line = headers_[slot.place] + (slot.offset == kSectionEntry ? 0 : slot.offset);
  return std::string_view(lines_[line]).substr(slot.name_start, slot.name_size);
}

// Returns the slot holding the name or, if there is none, the empty slot where it belongs; callers
// tell them apart by hash == 0. The mask used to wrap around requires kSlots to be a power of two.
IniFile::Slot& IniFile::SlotOf(std::string_view name, int place, std::uint32_t hash) const {
  const bool section = place < 0;
  // The list holds at most kMaxLines + 1 names in kSlots slots, so an empty slot is near.
  for (std::size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
    Slot& slot = slots_[i];
    // An empty slot ends the search, so entries must not be removed one by one: a gap would hide
    // names stored beyond it.
    if (slot.hash == 0) return slot;
    // Hash, kind and place are compared before the text, which avoids most string comparisons.
    if (slot.hash != hash || (slot.offset == kSectionEntry) != section) continue;
    if (!section && slot.place != place) continue;
    if (SameName(NameAt(slot), name)) return slot;
  }
}

void IniFile::Enter(std::string_view name, int place, std::uint16_t offset) const {
  const bool section = offset == kSectionEntry;
  const std::uint32_t hash = NameHash(name, section ? -1 : place);
  Slot& slot = SlotOf(name, section ? -1 : place, hash);
  // The name is a view of its line, which holds at most kMaxLineLength characters (a blank
  // name may be a view of nothing).
  const std::size_t line = headers_[static_cast<std::size_t>(place)] + (section ? 0 : offset);
  // The start is a pointer difference, so the name must be a view into this very line and not a
  // copy.
  const auto start =
      static_cast<std::uint8_t>(name.empty() ? 0 : name.data() - lines_[line].data());
  const auto size = static_cast<std::uint8_t>(name.size());
  // For duplicates the first one in the file wins. A repeated section name keeps its earlier
  // entry, and a repeated key is moved only to a smaller offset.
  if (slot.hash == 0) {
    slot = Slot{hash, static_cast<std::uint16_t>(place), offset, start, size};
  } else if (!section && slot.offset > offset) {
    slot.offset = offset;
    slot.name_start = start;
    slot.name_size = size;
  }
}

void IniFile::IndexKeys() const {
  IndexHeaders();
  if (keys_known_) return;
  // One call rather than a loop over the slots: the index is built at every open.
  std::memset(slots_.data(), 0, sizeof slots_);
  // The remembered section place may refer to the old header array.
  ForgetSectionFound();
  std::string_view name;
  std::string_view value;
  for (std::size_t place = 0; place < headers_.size(); ++place) {
    const std::size_t header = headers_[place];
    const int at = static_cast<int>(place);
    if (HeaderName(lines_[header], name)) Enter(name, at, kSectionEntry);
    // A section runs to the line before the next header, or to the end of the list.
    const std::size_t stop = place + 1 < headers_.size() ? headers_[place + 1] : lines_.size();
    for (std::size_t i = header + 1; i < stop; ++i) {
      if (KeyLine(lines_[i], name, value)) Enter(name, at, static_cast<std::uint16_t>(i - header));
    }
  }
  keys_known_ = true;
}

// Must be called right after the line is in lines_, once per inserted line. Since keys are stored
// relative to their header, shifting the headers is enough for the sections that follow.
void IniFile::IndexInsertedLine(std::size_t at) {
  if (!headers_known_) return;
  for (std::size_t& header : headers_) {
    if (header >= at) ++header;
  }
  // Finds the first header below the new line. With headers at 0 and 5 and a line inserted at 5,
  // the shift gives 0 and 6; the new line then belongs to place 0 with offset 5.
  const auto next = std::upper_bound(headers_.begin(), headers_.end(), at);
  std::string_view name;
  if (HeaderName(lines_[at], name)) {
    const bool last = next == headers_.end() && at + 1 == lines_.size();
    headers_.insert(next, at);
    // A section added at the end moves no other; one in between renumbers those after it.
    if (keys_known_ && last) {
      Enter(name, static_cast<int>(headers_.size() - 1), kSectionEntry);
      ForgetSectionFound();
    } else {
      // A header in between would change the place of every later section, so the key index is
      // rebuilt at the next lookup.
      keys_known_ = false;
    }
    return;
  }
  // A line before the first header belongs to no section.
  if (!keys_known_ || next == headers_.begin()) return;
  const auto place = static_cast<std::size_t>(next - headers_.begin() - 1);
  const auto offset = static_cast<std::uint16_t>(at - headers_[place]);
  const std::size_t stop = next == headers_.end() ? lines_.size() : *next;
  // Key offsets move only if lines follow within the same section. SetKey inserts at a section's
  // end, where this is skipped.
  if (at + 1 < stop) {
    for (Slot& slot : slots_) {
      if (slot.hash != 0 && slot.place == place && slot.offset != kSectionEntry &&
          slot.offset >= offset)
        ++slot.offset;
    }
  }
  std::string_view value;
  if (KeyLine(lines_[at], name, value)) Enter(name, static_cast<int>(place), offset);
}

// Returns the section's place among the headers, not its line number, or -1. The last section
// asked for is remembered, so a run of reads in one section skips the hash lookup. IndexKeys must
// come first because a rebuild forgets that memory.
int IniFile::FindSection(std::string_view section) const {
  IndexKeys();
  if (section_found_place_ != kNoSectionFound && SameName(section_found_, section)) {
    return section_found_place_;
  }
  const Slot& slot = SlotOf(section, -1, NameHash(section, -1));
  section_found_.assign(section);
  section_found_place_ = slot.hash == 0 ? -1 : static_cast<int>(slot.place);
  return section_found_place_;
}

// place must be a valid section place. The result is a line number or -1, while end receives the
// line after the section, where SetKey inserts a new key. With headers at 0 and 6, place 0 gives
// an end of 6.
int IniFile::FindKey(int place, std::string_view key, int* end, Slot** found) const {
  IndexKeys();
  const auto at = static_cast<std::size_t>(place);
  if (end != nullptr) {
    *end = static_cast<int>(at + 1 < headers_.size() ? headers_[at + 1] : lines_.size());
  }
  Slot& slot = SlotOf(key, place, NameHash(key, place));
  if (found != nullptr) *found = &slot;
  return slot.hash == 0 ? -1 : static_cast<int>(headers_[at] + slot.offset);
}

// The view points into the list and is valid only until the list changes.
std::optional<std::string_view> IniFile::Value(std::string_view key,
                                               std::string_view section) const {
  if (!loaded_) return std::nullopt;
  const int place = FindSection(section);
  if (place < 0) return std::nullopt;
  const int at = FindKey(place, key, nullptr);
  if (at < 0) return std::nullopt;
  const std::string_view line = lines_[static_cast<std::size_t>(at)];
  // Splits at the first "=", so any later ones stay part of the value.
  return line.substr(line.find('=') + 1);
}

bool IniFile::HasKey(std::string_view key, std::string_view section) const {
  return Value(key, section).has_value();
}

// The fallback stands in for a missing key; a key with nothing after the "=" gives an empty
// string.
std::string IniFile::ReadString(std::string_view key, std::string_view section,
                                std::string_view fallback) const {
  return std::string(Value(key, section).value_or(fallback));
}

// Here the fallback also replaces a value that does not parse, as in ReadReal and ReadBool.
std::int32_t IniFile::ReadInteger(std::string_view key, std::string_view section,
                                  std::int32_t fallback) const {
  const std::optional<std::string_view> value = Value(key, section);
  if (!value) return fallback;
  return ParseIniInteger(*value).value_or(fallback);
}

double IniFile::ReadReal(std::string_view key, std::string_view section, double fallback) const {
  const std::optional<std::string_view> value = Value(key, section);
  if (!value) return fallback;
  return ParseIniReal(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view key, std::string_view section, bool fallback) const {
  const std::optional<std::string_view> value = Value(key, section);
  if (!value) return fallback;
  return ParseIniBool(*value).value_or(fallback);
}

// Replaces the line of an existing key or adds one at the end of its section, creating the section
// at the end of the list if needed. Text beyond kMaxLineLength is cut off.
void IniFile::SetKey(std::string_view key, std::string_view section, std::string_view value) {
  modified_ = true;
  // Built before the list changes: the key or the value may be a view of one of its lines.
  std::string line;
  line.reserve(std::min(key.size() + 1 + value.size(), kMaxLineLength));
  line.append(key.substr(0, kMaxLineLength));
  if (line.size() < kMaxLineLength) line.push_back('=');
  line.append(value.substr(0, kMaxLineLength - line.size()));
  const int place = loaded_ ? FindSection(section) : -1;
  if (loaded_ && place >= 0) {
    int end = 0;
    Slot* slot = nullptr;
    const int at = FindKey(place, key, &end, &slot);
    if (at >= 0) {
      std::string& old = lines_[static_cast<std::size_t>(at)];
      old = std::move(line);
      // The new text can itself read as a header, as "A=[B]" does. The sections then change, and
      // both indexes must be rebuilt.
      if (IsHeaderLine(old)) {
        headers_known_ = false;
      } else {
        // The key found has the key's length and no blank around it, and now starts the line.
        slot->name_start = 0;
      }
      return;
    }
    // Replacing a line works even in a full list; adding one needs room.
    if (lines_.size() < static_cast<std::size_t>(kMaxLines)) {
      lines_.insert(lines_.begin() + end, std::move(line));
      IndexInsertedLine(static_cast<std::size_t>(end));
      return;
    }
  } else if (loaded_ && lines_.size() < static_cast<std::size_t>(kMaxLines)) {
    std::string header;
    header.reserve(std::min(section.size() + 2, kMaxLineLength));
    header.push_back('[');
    header.append(section.substr(0, kMaxLineLength - 1));
    if (header.size() < kMaxLineLength) header.push_back(']');
    lines_.push_back(std::move(header));
    // The header has to be indexed before the key line is added, since the key is assigned to the
    // nearest header above it.
    IndexInsertedLine(lines_.size() - 1);
    lines_.push_back(std::move(line));
    IndexInsertedLine(lines_.size() - 1);
    return;
  }
  // Reached when no list is loaded or the list is full; the value is not stored.
  reporter_->ReportLine(std::string("Error writing ").append(key).append(" to ini file..."));
}

void IniFile::WriteString(std::string_view key, std::string_view section,
                          std::string_view value) {
  SetKey(key, section, value);
}

void IniFile::WriteInteger(std::string_view key, std::string_view section, std::int32_t value) {
  // Enough for the longest 32-bit number, -2147483648, with 11 characters.
  char text[16];
  const auto written = std::to_chars(text, text + sizeof text, value);
  SetKey(key, section, std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

void IniFile::WriteReal(std::string_view key, std::string_view section, double value) {
  // The buffer must outlive the call, because the formatted text is passed on as a view; SetKey
  // copies it into the line.
  IniRealText text;
  SetKey(key, section, FormatIniReal(value, text));
}

void IniFile::WriteBool(std::string_view key, std::string_view section, bool value) {
  SetKey(key, section, FormatIniBool(value));
}

bool IniFile::WriteList(const std::string& file_name) {
  std::string content;
  std::size_t size = 2;
  // Reserves four bytes per line beyond its text: its own line end and the blank line a header
  // gets in front.
  for (const std::string& line : lines_) size += line.size() + 4;
  content.reserve(size);
  for (const std::string& line : lines_) {
    if (IsHeaderLine(line)) content += "\r\n";
    content += line;
    content += "\r\n";
  }
  content += "\r\n";
  std::vector<std::string> extra;
  // Save hooks run in reverse order of their place in the list, and their lines follow all stored
  // sections. They bypass the index and the line limit.
  for (auto hook = save_hooks_.rbegin(); hook != save_hooks_.rend(); ++hook) (*hook)(extra);
  for (const std::string& line : extra) {
    content += line;
    content += "\r\n";
  }
  std::string error;
  if (!files_->Replace(file_name, content, error)) {
    reporter_->Trace(error);
    return false;
  }
  return true;
}

// Writes the file if a backup is asked for, a key was set or the outside check reports a change; a
// read-only store writes nothing and still returns true.
bool IniFile::Close(const std::string& file_name, bool backup) {
  if (!loaded_) return false;
  const bool outside = outside_change_ && outside_change_();
  bool ok = true;
  if (!read_only_ && (backup || modified_ || outside)) {
    bool backup_failed = false;
    const std::string backup_name = BackupName(file_name);
    // A file whose name already ends in "OLD" is its own backup name: deleting the backup
    // would delete the file, so it is only rewritten.
    if (backup && backup_name != file_name) {
      std::string error;
      // The backup must come before WriteList, while the file on disk still has its previous
      // content.
      backup_failed = !files_->Backup(file_name, backup_name, error);
      if (backup_failed) reporter_->Trace(error);
    }
    ok = WriteList(file_name);
    // If copying the old file failed, the backup name receives the new content instead. The
    // outcome of this second write does not affect the result.
    if (ok && backup && backup_failed && backup_name != file_name) WriteList(backup_name);
  }
  // The list is released even when writing failed, so the object can be opened again but the edits
  // are gone. It happens after WriteList because save hooks may still ask for the file name and
  // lines.
  lines_.clear();
  lines_.shrink_to_fit();
  headers_known_ = false;
  file_name_.clear();
  loaded_ = false;
  modified_ = false;
  return ok;
}

}  // namespace moltrane
