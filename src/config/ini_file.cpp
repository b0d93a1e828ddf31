#include "config/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/ini_value.h"
#include "platform/file_replace.h"

namespace moltrane {

namespace {

// Reading keeps at most kMaxLines; a key write that starts a new section may reach one more.
constexpr std::size_t kReadLimit = IniFile::kMaxLines;

bool IsHeaderLine(const std::string& line) {
  std::string ignored;
  return IniFile::ParseHeader(line, ignored);
}

}  // namespace

bool IniFile::ParseHeader(const std::string& line, std::string& section) {
  if (line.empty() || line[0] == ';') return false;
  const auto open = line.find('[');
  const auto close = line.find(']');
  if (open == std::string::npos || close == std::string::npos) return false;
  if (close < open + 2) return false;
  const auto semicolon = line.find(';');
  if (semicolon != std::string::npos && semicolon < open) return false;
  section = line.substr(open + 1, close - open - 1);
  return true;
}

bool IniFile::ParseKeyLine(const std::string& line, std::string& key, std::string& value) {
  if (line.empty() || line[0] == ';') return false;
  const auto equals = line.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  const auto semicolon = line.find(';');
  if (semicolon != std::string::npos && semicolon < equals) return false;
  key = std::string(TrimBlanks(std::string_view(line).substr(0, equals)));
  value = line.substr(equals + 1);
  return true;
}

std::string IniFile::BackupName(const std::string& file_name) {
  const std::size_t keep = file_name.size() >= 3 ? file_name.size() - 3 : 0;
  return file_name.substr(0, keep) + "OLD";
}

bool IniFile::Open(const std::string& file_name) {
  if (loaded_) return false;
  std::FILE* in = std::fopen(file_name.c_str(), "rb");
  if (in == nullptr) {
    reporter_->Trace("Cannot open " + file_name + ": " + std::strerror(errno));
    return false;
  }
  struct stat info {};
  if (::fstat(fileno(in), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(in);
    reporter_->Trace("Cannot open " + file_name + ": " + std::strerror(EISDIR));
    return false;
  }
  lines_.clear();
  bool taken = false;  // the current section belongs to a section hook
  line_handler_ = nullptr;
  bool truncated = false;
  std::string line;
  std::size_t length = 0;
  char last = 0;
  bool at_end = false;
  while (!at_end && !truncated) {
    const int c = std::getc(in);
    if (c == EOF) {
      if (std::ferror(in)) {
        const int error = errno;
        std::fclose(in);
        lines_.clear();
        reporter_->Trace("Cannot read " + file_name + ": " + std::strerror(error));
        return false;
      }
      at_end = true;
      if (length == 0) break;
    } else if (c != '\n') {
      if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(c));
      ++length;
      last = static_cast<char>(c);
      continue;
    }
    // One whole line read: a CR before the LF is a line end, not text.
    if (last == '\r' && length <= kMaxLineLength) line.pop_back();
    if (IsHeaderLine(line)) {
      line_handler_ = nullptr;
      taken = false;
      for (const SectionHook& hook : section_hooks_) {
        if (hook(line)) {
          taken = true;
          break;
        }
      }
      if (taken) line.clear();
    }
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
  }
  std::fclose(in);
  line_handler_ = nullptr;
  if (truncated) {
    lines_.pop_back();
    reporter_->ReportLine("WARNING!  Ini file is too long, possible truncation of data...");
  }
  file_name_ = file_name;
  loaded_ = true;
  modified_ = false;
  return true;
}

bool IniFile::Create(const std::string& first_line) {
  if (loaded_) return false;
  lines_.clear();
  lines_.push_back(first_line.substr(0, kMaxLineLength));
  file_name_.clear();
  loaded_ = true;
  modified_ = false;
  return true;
}

int IniFile::FindSection(const std::string& section) const {
  std::string name;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (ParseHeader(lines_[i], name) && SameName(name, section)) return static_cast<int>(i);
  }
  return -1;
}

int IniFile::FindKey(int header, const std::string& key, int* end) const {
  std::string name;
  std::string value;
  int found = -1;
  auto i = static_cast<std::size_t>(header + 1);
  for (; i < lines_.size(); ++i) {
    if (IsHeaderLine(lines_[i])) break;
    if (found < 0 && ParseKeyLine(lines_[i], name, value) && SameName(name, key)) {
      found = static_cast<int>(i);
      if (end == nullptr) return found;
    }
  }
  if (end != nullptr) *end = static_cast<int>(i);
  return found;
}

std::optional<std::string> IniFile::Value(const std::string& key,
                                          const std::string& section) const {
  if (!loaded_) return std::nullopt;
  const int header = FindSection(section);
  if (header < 0) return std::nullopt;
  const int at = FindKey(header, key, nullptr);
  if (at < 0) return std::nullopt;
  const std::string& line = lines_[static_cast<std::size_t>(at)];
  return line.substr(line.find('=') + 1);
}

bool IniFile::HasKey(const std::string& key, const std::string& section) const {
  return Value(key, section).has_value();
}

std::string IniFile::ReadString(const std::string& key, const std::string& section,
                                const std::string& fallback) const {
  const std::optional<std::string> value = Value(key, section);
  return value ? *value : fallback;
}

std::int32_t IniFile::ReadInteger(const std::string& key, const std::string& section,
                                  std::int32_t fallback) const {
  const std::optional<std::string> value = Value(key, section);
  if (!value) return fallback;
  return ParseIniInteger(*value).value_or(fallback);
}

double IniFile::ReadReal(const std::string& key, const std::string& section,
                         double fallback) const {
  const std::optional<std::string> value = Value(key, section);
  if (!value) return fallback;
  return ParseIniReal(*value).value_or(fallback);
}

bool IniFile::ReadBool(const std::string& key, const std::string& section, bool fallback) const {
  const std::optional<std::string> value = Value(key, section);
  if (!value) return fallback;
  return ParseIniBool(*value).value_or(fallback);
}

void IniFile::SetKey(const std::string& key, const std::string& section,
                     const std::string& value) {
  modified_ = true;
  const std::string line = (key + "=" + value).substr(0, kMaxLineLength);
  const int header = loaded_ ? FindSection(section) : -1;
  if (loaded_ && header >= 0) {
    int end = 0;
    const int at = FindKey(header, key, &end);
    if (at >= 0) {
      lines_[static_cast<std::size_t>(at)] = line;
      return;
    }
    if (lines_.size() < static_cast<std::size_t>(kMaxLines)) {
      lines_.insert(lines_.begin() + end, line);
      return;
    }
  } else if (loaded_ && lines_.size() < static_cast<std::size_t>(kMaxLines)) {
    lines_.push_back(("[" + section + "]").substr(0, kMaxLineLength));
    lines_.push_back(line);
    return;
  }
  reporter_->ReportLine("Error writing " + key + " to ini file...");
}

void IniFile::WriteString(const std::string& key, const std::string& section,
                          const std::string& value) {
  SetKey(key, section, value);
}

void IniFile::WriteInteger(const std::string& key, const std::string& section,
                           std::int32_t value) {
  SetKey(key, section, std::to_string(value));
}

void IniFile::WriteReal(const std::string& key, const std::string& section, double value) {
  SetKey(key, section, FormatIniReal(value));
}

void IniFile::WriteBool(const std::string& key, const std::string& section, bool value) {
  SetKey(key, section, FormatIniBool(value));
}

bool IniFile::WriteList(const std::string& file_name) {
  std::string content;
  for (const std::string& line : lines_) {
    if (IsHeaderLine(line)) content += "\r\n";
    content += line;
    content += "\r\n";
  }
  content += "\r\n";
  std::vector<std::string> extra;
  for (auto hook = save_hooks_.rbegin(); hook != save_hooks_.rend(); ++hook) (*hook)(extra);
  for (const std::string& line : extra) {
    content += line;
    content += "\r\n";
  }
  std::string error;
  if (!ReplaceFileContent(file_name, content, error)) {
    reporter_->Trace(error);
    return false;
  }
  return true;
}

bool IniFile::Close(const std::string& file_name, bool backup) {
  if (!loaded_) return false;
  const bool outside = outside_change_ && outside_change_();
  bool ok = true;
  if (backup || modified_ || outside) {
    bool backup_failed = false;
    const std::string backup_name = BackupName(file_name);
    // A file whose name already ends in "OLD" is its own backup name: deleting the backup
    // would delete the file, so it is only rewritten.
    if (backup && backup_name != file_name) {
      std::string error;
      backup_failed = !MakeBackupCopy(file_name, backup_name, error);
      if (backup_failed) reporter_->Trace(error);
    }
    ok = WriteList(file_name);
    if (ok && backup && backup_failed && backup_name != file_name) WriteList(backup_name);
  }
  lines_.clear();
  lines_.shrink_to_fit();
  file_name_.clear();
  loaded_ = false;
  modified_ = false;
  return ok;
}

}  // namespace moltrane
