#pragma once
// The file picker: a form with a title, a name field, the directory being browsed, a list of its
// directories ("../" first, each with a trailing "/") and of the files that match the pattern
// (case-blind), the caller's button and Cancel. Enter or a double click on a directory enters
// it; on a file chooses it. A typed name is taken relative to the directory browsed: a directory
// is entered, a name with "*" or "?" becomes the new pattern, anything else is the choice ("\"
// reads as "/"). The choice comes back as an absolute path; Esc or Cancel give nothing.
// Names that begin with "." are left out of the list, as in every Linux listing; typed, they are
// taken like any other.
#include <optional>
#include <string>
#include <vector>

#include "tui/directory_reader.h"
#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

class EditField;
class Form;
class ListField;

class FilePicker {
 public:
  // The button's label marks its hot key between "~" ("  ~O~pen  ").
  FilePicker(std::string title, std::string button_label, std::string pattern);
  void SetTitle(std::string title) { title_ = std::move(title); }
  void SetButton(std::string label) { button_label_ = std::move(label); }
  void SetPattern(std::string pattern) { pattern_ = std::move(pattern); }
  // A reader other than the disk (tests); it must outlive the picker.
  void UseReader(const DirectoryReader& reader) { reader_ = &reader; }

  // Browses from `directory` (empty: the current directory); a directory part of the pattern
  // is taken from there.
  std::optional<std::string> Run(EventLoop& loop, const Palette& palette, const std::string& directory = {});

  // The directory browsed when the picker closed, and the pattern then in use.
  const std::string& Directory() const { return directory_; }
  const std::string& Pattern() const { return pattern_; }

 private:
  struct Entry {
    std::string name;
    bool is_directory;
  };
  // The pieces of the open form.
  struct View {
    Form* form;
    EditField* name;
    ListField* list;
    int directory_text;
  };

  bool Enter(const std::string& directory, const std::string& pattern);
  void Show();
  std::string Absolute(const std::string& typed) const;
  bool TakeTyped();
  bool TakeEntry(int index);
  void EntrySelected(int index);
  void Bell();

  std::string title_;
  std::string button_label_;
  std::string pattern_;
  std::string directory_;
  std::vector<Entry> entries_;
  std::optional<std::string> chosen_;
  const DirectoryReader* reader_;
  EventLoop* loop_ = nullptr;
  View view_{};
};

// The path as it fits in `width` cells: its start replaced by "..." when it is longer.
std::string ShortenedPath(const std::string& path, int width);

}  // namespace moltrane
