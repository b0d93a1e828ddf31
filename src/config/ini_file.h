#pragma once
// The one reader and writer of INI-form files: the configuration file, the machine position kept
// in it, the speed controller's sections and the tool and fixture offset files. One whole file
// is held in memory as a list of at most 374 lines of at most 80 characters.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_layer.h"
#include "report/reporter.h"

namespace moltrane {

class IniFile {
 public:
  static constexpr int kMaxLines = 374;
  static constexpr std::size_t kMaxLineLength = 80;

  // Section hook: sees every header line at load; returns true to take the section (its lines
  // then go to the line handler it installed with SetLineHandler, not into the list).
  using SectionHook = std::function<bool(const std::string& header_line)>;
  using LineHandler = std::function<void(const std::string& line)>;
  // Save hook: after the list was written, appends lines (without line ends) of its own.
  using SaveHook = std::function<void(std::vector<std::string>& lines)>;

  explicit IniFile(Reporter& reporter) : reporter_(&reporter) {}
  // Where the files are read and written: the disk unless a caller sets another layer, which
  // must outlive this object.
  void SetFileLayer(FileLayer& files) { files_ = &files; }

  bool Open(const std::string& file_name);
  bool Create(const std::string& first_line);
  // Writes the list back (with the "OLD" backup when asked) unless nothing changed.
  bool Close(const std::string& file_name, bool backup);
  bool Loaded() const { return loaded_; }
  // A read-only layer (the headless runs) reads files and never writes one: Close frees the
  // list and leaves the file on disk as it was.
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  // The file last opened (empty after Create).
  const std::string& FileName() const { return file_name_; }
  bool Modified() const { return modified_; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // Keys and sections are matched without regard to case; a value is returned as written.
  std::string ReadString(std::string_view key, std::string_view section,
                         std::string_view fallback) const;
  std::int32_t ReadInteger(std::string_view key, std::string_view section,
                           std::int32_t fallback) const;
  double ReadReal(std::string_view key, std::string_view section, double fallback) const;
  bool ReadBool(std::string_view key, std::string_view section, bool fallback) const;
  // True when the section has the key (any value).
  bool HasKey(std::string_view key, std::string_view section) const;

  void WriteString(std::string_view key, std::string_view section, std::string_view value);
  void WriteInteger(std::string_view key, std::string_view section, std::int32_t value);
  void WriteReal(std::string_view key, std::string_view section, double value);
  void WriteBool(std::string_view key, std::string_view section, bool value);

  // Hooks chain: the first section hook that takes a section owns it. Save hooks run newest
  // first, as a chain in which each installer appends its own lines and then calls the previous
  // occupant, so the store's VARS section (installed first, at start) stays the last section.
  void AddSectionHook(SectionHook hook) { section_hooks_.push_back(std::move(hook)); }
  void SetLineHandler(LineHandler handler) { line_handler_ = std::move(handler); }
  void AddSaveHook(SaveHook hook) { save_hooks_.push_back(std::move(hook)); }
  // Asked by Close: a change made outside the line list this run (a user variable stored)
  // that makes the file worth writing although no key was written.
  void SetOutsideChangeQuery(std::function<bool()> query) { outside_change_ = std::move(query); }

  // Line kinds. A header yields its section name (the text between the first "[" and the first
  // "]", untrimmed); a key line its trimmed key and its value exactly as written.
  static bool ParseHeader(const std::string& line, std::string& section);
  static bool ParseKeyLine(const std::string& line, std::string& key, std::string& value);
  // The backup name: the last three characters replaced by "OLD" (MILL.INI gives MILL.OLD).
  static std::string BackupName(const std::string& file_name);

 private:
  // One entry of the name index: a section (offset kSectionEntry, place its place in headers_)
  // or a key of the section at `place`, `offset` lines after its header, so a line inserted
  // before the section moves no key of it. The names themselves stay in the lines: the index
  // holds no strings, and a load or a save allocates nothing to find a key.
  struct Slot {
    std::uint32_t hash;  // 0: empty
    std::uint16_t place;
    std::uint16_t offset;
    // Where the name stands in its line, so that a match is checked without reading the line.
    std::uint8_t name_start;
    std::uint8_t name_size;
  };
  static constexpr std::uint16_t kSectionEntry = 0xFFFF;
  // A power of two over twice the most lines a list holds, so a probe ends soon.
  static constexpr std::size_t kSlots = 1024;

  // The section's place in the header index (its first header of that name), or -1.
  int FindSection(std::string_view section) const;
  // Index of the key line (the first of that name) within the section at `place` in the header
  // index, or -1; `end` receives the index after the section's last line.
  int FindKey(int place, std::string_view key, int* end, Slot** slot = nullptr) const;
  std::optional<std::string_view> Value(std::string_view key, std::string_view section) const;
  void SetKey(std::string_view key, std::string_view section, std::string_view value);
  bool WriteList(const std::string& file_name);
  // The header lines' indexes, found again after the list changed as a whole; a key written
  // keeps them up to date.
  void IndexHeaders() const;
  // The sections' and their keys' places, found with the headers: the load reads hundreds of
  // keys and the save writes as many, each of which would otherwise read its section's lines.
  void IndexKeys() const;
  void IndexInsertedLine(std::size_t at);
  // The slot holding the section (`place` -1: a section is found by its name alone) or the key
  // of the section at `place`, or the empty slot where it would go.
  Slot& SlotOf(std::string_view name, int place, std::uint32_t hash) const;
  // Enters the name unless it is there already; a key already there at a later line moves to
  // this one (the first line of a name is the one read).
  void Enter(std::string_view name, int place, std::uint16_t offset) const;
  // Forgets the sections found since the index was last built.
  void ForgetSectionFound() const { section_found_place_ = kNoSectionFound; }
  std::string_view NameAt(const Slot& slot) const;

  Reporter* reporter_;
  FileLayer* files_ = &DiskFiles();
  bool loaded_ = false;
  bool read_only_ = false;
  bool modified_ = false;
  std::vector<std::string> lines_;
  mutable std::vector<std::size_t> headers_;
  mutable bool headers_known_ = false;
  mutable std::array<Slot, kSlots> slots_{};
  mutable bool keys_known_ = false;
  // The section last looked for and its place (or -1): a load or a save reads or writes the keys
  // of one section after another.
  static constexpr int kNoSectionFound = -2;
  mutable std::string section_found_;
  mutable int section_found_place_ = kNoSectionFound;
  std::string file_name_;
  std::vector<SectionHook> section_hooks_;
  LineHandler line_handler_;
  std::vector<SaveHook> save_hooks_;
  std::function<bool()> outside_change_;
};

}  // namespace moltrane
