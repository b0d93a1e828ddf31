/*
 * Lets the operator walk through directories in a form and pick one path. Enter reads a directory
 * and rebuilds entries_, and Show copies that state into the form's controls. A list choice goes
 * through TakeEntry and a typed name through TakeTyped; both either enter a directory and keep the
 * form open, or set chosen_ and close it. The pointers in view_ and loop_ hold just while Run is
 * active.
 */
#include "tui/file_picker.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tui/form.h"
#include "tui/form_fields.h"
#include "tui/list_field.h"

namespace moltrane {

namespace {

// The form's layout, inside a frame of 62 x 20 cells.
constexpr int kWidth = 62, kHeight = 20;
constexpr int kNameRow = 2, kNameColumn = 3, kNameWidth = 46, kNameLength = 80;
constexpr int kDirectoryRow = 4;
constexpr int kListRow = 6, kListColumn = 3, kListWidth = 40, kListHeight = 12;
constexpr int kButtonColumn = 47;
constexpr int kChooseId = 1, kCancelId = 2, kListId = 3;

// Lives as long as the program, since pickers keep a pointer to it.
const DiskDirectoryReader kDisk;

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Lexically normal, without a trailing "/" except for the root.
std::string Normal(const std::filesystem::path& path) {
  // Purely textual, without looking at the disk: "/home/user/.." becomes "/home/", and the loop
  // below then removes the slash.
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string CurrentDirectory() {
  std::error_code error;
  // The overload with an error code does not throw when the current directory is gone; the root
  // then stands in, so later paths stay absolute.
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string("/") : current.string();
}

bool NameBefore(const std::string& a, const std::string& b) {
  const auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  const std::string la = lower(a), lb = lower(b);
  // Names that differ just in case are ordered by their bytes, so "README" comes before "readme"
  // and the order does not depend on how the directory was read.
  return la != lb ? la < lb : a < b;
}

}  // namespace

// Keeps the end of the path, its most telling part. At width 10, "/home/user/projects" becomes
// "..." and the last 7 characters, "...rojects". Up to a width of 3 there is no room for the dots,
// and a negative width gives an empty string.
std::string ShortenedPath(const std::string& path, int width) {
  if (static_cast<int>(path.size()) <= width) return path;
  if (width <= 3) return path.substr(path.size() - static_cast<std::size_t>(std::max(width, 0)));
  return "..." + path.substr(path.size() - static_cast<std::size_t>(width - 3));
}

FilePicker::FilePicker(std::string title, std::string button_label, std::string pattern)
    : title_(std::move(title)), button_label_(std::move(button_label)), pattern_(std::move(pattern)), reader_(&kDisk) {}

// Accepts backslashes as separators and resolves a relative name against directory_. With
// directory_ at "/home/user", ".." gives "/home", which is how the list's first row leads upwards.
std::string FilePicker::Absolute(const std::string& typed) const {
  std::string name = typed;
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::filesystem::path path(name);
  return Normal(path.is_absolute() ? path : std::filesystem::path(directory_) / path);
}

bool FilePicker::Enter(const std::string& directory, const std::string& pattern) {
  std::vector<DirectoryEntry> found;
  // The read goes into a local list, so on failure the directory, pattern and rows stay as they
  // were and the caller can simply ring the bell.
  if (!reader_->Read(directory, found)) return false;
  directory_ = directory;
  // Callers may pass pattern_ itself; the conditional builds a new string before the assignment,
  // so that works.
  pattern_ = pattern.empty() ? "*" : pattern;
  std::vector<Entry> directories, files;
  for (DirectoryEntry& entry : found) {
    if (entry.name.empty() || entry.name[0] == '.') continue;  // hidden, as on every Linux listing
    // Directories skip the pattern, or a pattern such as "*.txt" would hide the way into them.
    if (entry.is_directory) directories.push_back({std::move(entry.name), true});
    else if (MatchesPattern(entry.name, pattern_)) files.push_back({std::move(entry.name), false});
  }
  const auto by_name = [](const Entry& a, const Entry& b) { return NameBefore(a.name, b.name); };
  std::sort(directories.begin(), directories.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  entries_.clear();
  // The root has no parent to go to.
  if (directory_ != "/") entries_.push_back({"..", true});
  entries_.insert(entries_.end(), directories.begin(), directories.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  Show();
  return true;
}

void FilePicker::Show() {
  // Without a form on screen there is nothing to fill; the state is kept in the members alone.
  if (view_.form == nullptr) return;
  std::vector<std::string> lines;
  // One line per entry in the same order, because the list's index is used directly as an index
  // into entries_.
  for (const Entry& entry : entries_) lines.push_back(entry.is_directory ? entry.name + "/" : entry.name);
  view_.list->View().SetItems(std::move(lines));
  view_.name->SetText(pattern_);
  view_.name->OfferWhole();  // a name typed at once takes the pattern's place
  view_.form->SetText(view_.directory_text, ShortenedPath(directory_, kWidth - 2 * kNameColumn));
}

void FilePicker::EntrySelected(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  view_.name->SetText(entry.is_directory ? entry.name + "/" + pattern_ : entry.name);
  view_.name->OfferWhole();
}

bool FilePicker::TakeEntry(int index) {
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  // Worked out before Enter, which rebuilds entries_ and so ends the life of what `entry` refers
  // to.
  const std::string path = Absolute(entry.name);
  if (entry.is_directory) {
    if (!Enter(path, pattern_)) Bell();
    return false;
  }
  chosen_ = path;
  return true;
}

bool FilePicker::TakeTyped() {
  std::string typed = view_.name->Text();
  // A text of blanks alone is erased completely here, and the next line copes with the empty
  // string: npos + 1 is 0.
  typed.erase(0, typed.find_first_not_of(' '));
  typed.erase(typed.find_last_not_of(' ') + 1);
  if (typed.empty()) {
    Bell();
    return false;
  }
  const std::string path = Absolute(typed);
  const std::filesystem::path as_path(path);
  if (HasWildcard(as_path.filename().string())) {
    if (!Enter(Normal(as_path.parent_path()), as_path.filename().string())) Bell();
    return false;
  }
  if (reader_->IsDirectory(path)) {
    if (!Enter(path, pattern_)) Bell();
    return false;
  }
  // Whatever is not a directory is accepted without a look at whether it exists, so a new file can
  // be named; the caller has to deal with a missing one.
  chosen_ = path;
  return true;
}

void FilePicker::Bell() {
  if (loop_ != nullptr) loop_->Term().Bell();
}

std::optional<std::string> FilePicker::Run(EventLoop& loop, const Palette& palette, const std::string& directory) {
  loop_ = &loop;
  chosen_.reset();
  Form form(title_, kWidth, kHeight);
  std::string typed;
  auto& name = form.Add<TextField>(FieldPlace(kNameColumn, kNameRow), "~N~ame:", &typed, kNameLength, kNameWidth);
  const int directory_text = form.AddText(kNameColumn, kDirectoryRow, "");
  auto& list = form.Add<ListField>(
      kListColumn, kListRow, kListWidth, kListHeight, kListId,
      [this](Form&, int index) { return TakeEntry(index) ? ButtonOutcome::Close : ButtonOutcome::Stay; },
      [this](int index) { EntrySelected(index); });
  form.AddButton(kButtonColumn, kListRow, button_label_, kChooseId, ButtonKind::Command,
                 [this](Form&) { return TakeTyped() ? ButtonOutcome::Close : ButtonOutcome::Stay; });
  form.AddButton(kButtonColumn, kListRow + 2, " ~C~ancel ", kCancelId, ButtonKind::Cancel);
  form.SetDefaultButton(kChooseId);
  // Has to be set before the first Enter, whose Show would otherwise leave the controls empty.
  view_ = {&form, &name, &list, directory_text};

  // The pattern may carry a directory of its own, relative to the starting one.
  directory_ = Normal(std::filesystem::path(CurrentDirectory()) / directory);
  const std::string start = Absolute(pattern_.empty() ? std::string("*") : pattern_);
  const std::filesystem::path start_path(start);
  if (!Enter(Normal(start_path.parent_path()), start_path.filename().string())) {
    // An unreadable start still shows where it is, with the way up.
    directory_ = Normal(start_path.parent_path());
    pattern_ = start_path.filename().string();
    entries_.clear();
    if (directory_ != "/") entries_.push_back({"..", true});
    Show();
  }

  const FormResult result = form.Run(loop, palette);
  // The form and its fields are locals of this call, so the pointers to them are cleared before it
  // returns.
  view_ = {};
  loop_ = nullptr;
  if (result.escaped || result.button == kCancelId) return std::nullopt;
  return chosen_;
}

}  // namespace moltrane
