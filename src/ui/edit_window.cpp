/*
 * Keeps one part program in an editor, with a program counter over its lines. Load prepares a new
 * editor aside, makes it the current one once the text is in, then rewinds the counter to the
 * program start. Counter moves go through PlaceCursor, which also records the cursor line that
 * CursorMoved compares with. Closing runs through the handler Load installs: it asks, may save,
 * and leaves its outcome in close_result_ for CloseWithQuestion. Methods that work on the text
 * need an editor, so the public ones test for it first.
 */
#include "ui/edit_window.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "config/absolute_names.h"
#include "config/ini_value.h"
#include "run/program_source.h"
#include "tui/editor_keys.h"
#include "tui/entry_box.h"
#include "tui/message_box.h"
#include "ui/dialog_directory.h"

namespace moltrane {

namespace {

constexpr const char* kOkButton = "   ~O~K   ";
constexpr std::size_t kSearchLength = 80;

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A size that cannot be read counts as 0, so the check in Load passes and the editor's own loading
// reports the failure.
std::uint64_t FileSize(const std::string& name) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(name, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace

// With extension ".nc", "part.tap" stays as it is (8 - 4 - 1 = 3 characters after the dot), while
// "part.backup" has 6 and becomes "part.backup.nc". ".tap" has no dot after its first character
// and becomes ".tap.nc".
std::string WithProgramExtension(const std::string& name, const std::string& extension) {
  const std::size_t slash = name.find_last_of('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  const bool usable = base.size() > 1 && base.find('.', 1) != std::string::npos && base.back() != '.' &&
                      base.size() - dot - 1 <= 3;
  return usable ? name : name + extension;
}

std::string ProgramListing(const EditorWindow& editor) {
  PrintListing listing;
  const int lines = editor.LineCount();
  for (int n = 1; n <= lines; ++n) {
    listing.Line(editor.LineText(n));
    // One test covers both page ends, so a last line that also fills its page gets a single form
    // feed: 60 lines give one, 61 lines give two.
    if (n % kPrintPageLines == 0 || n == lines) listing.FormFeed();
  }
  return listing.Text();
}

EditWindow::EditWindow(Parts parts) : parts_(parts) {}

const std::string& EditWindow::LineText(int n) const {
  // Static, because the function returns a reference that must outlive the call when there is no
  // editor.
  static const std::string kNone;
  return editor_ ? editor_->LineText(n) : kNone;
}

int EditWindow::Ask(const std::string& title, const std::string& text, std::vector<std::string> buttons,
                    bool escape_allowed) {
  MessageBoxText box;
  box.title = title;
  box.text = text;
  box.buttons = std::move(buttons);
  box.escape_allowed = escape_allowed;
  return MessageBox(parts_.loop, parts_.palette, std::move(box)).Run();
}

FilePicker EditWindow::MakePicker(std::string title, std::string button, std::string pattern) const {
  FilePicker picker(std::move(title), std::move(button), std::move(pattern));
  if (directory_reader != nullptr) picker.UseReader(*directory_reader);
  return picker;
}

// Works on a local editor until the text is in, so a refused or failed load leaves the current
// editor, name and counter as they were.
ResultCode EditWindow::Load(const std::string& name) {
  const EditorConfig& settings = parts_.config.Editor;
  auto editor = std::make_unique<EditorWindow>(parts_.loop, parts_.palette, kArea, std::string());
  if (name.empty()) {
    editor->SetContent(settings.First_Block + "\n\n" + settings.Last_Block + "\n");
    file_name_ = kUntitledFile;
  } else {
    // A file beyond a quarter of the memory available is refused before it is read: reading it
    // could bring the kernel's out-of-memory killer on this process while outputs are on.
    const std::uint64_t available = parts_.facts.FreeMemoryBytes();
    // An available figure of 0 turns the check off. With 400 MB available, a file of more than 100
    // MB is refused.
    if (available != 0 && FileSize(name) > available / 4) {
      parts_.problem.Set(kFileTooBig);
      return ResultCode::Problem;
    }
    std::string error;
    switch (editor->Load(name, error)) {
      case EditorFileResult::Done:
        break;
      case EditorFileResult::OutOfMemory:
        parts_.problem.Set(kFileTooBig);
        return ResultCode::Problem;
      default:
        parts_.problem.Set(kUnableToOpenFile);
        return ResultCode::Problem;
    }
    // Inserting at the line count plus one puts the block after the last line; inserting at 1
    // pushes the whole text down.
    if (settings.Add_Last_Block) editor->InsertLine(editor->LineCount() + 1, settings.Last_Block);
    if (settings.Add_First_Block) editor->InsertLine(1, settings.First_Block);
    // Kept absolute: a later Save must not follow a change of the current directory.
    file_name_ = AbsoluteName(name);
  }
  editor->SetTitle(file_name_);
  // This hook and the close handler hold a pointer to this window, which is one reason it must not
  // be copied or moved.
  editor->SetKeyHook([this](const KeyEvent& key) { return HandleKey(key); });
  // True lets the editor close. An unmodified text returns before close_result_ is written, so
  // CloseWithQuestion has to preset it.
  editor->SetCloseHandler([this] {
    // The close question may be asked from the editor's own close key: its answer decides.
    if (!editor_->Modified()) return true;
    const ResultCode result = [&] {
      const int answer = Ask("File Close", file_name_ + " was modified, Save?",
                             {"  ~Y~es   ", "   ~N~o   ", " ~C~ancel "});
      if (answer == 0) {
        const ResultCode saved = Save();
        if (saved == ResultCode::Aborted) parts_.problem.Set(kFileNotClosed);
        // A save that failed or was cancelled keeps the editor open, so the changes are not lost.
        if (saved != ResultCode::Ok) return saved;
        Ask("Affirmation", "File saved.", {kOkButton});
        return ResultCode::Ok;
      }
      // "No" counts as Ok: the editor closes and the changes are dropped.
      if (answer == 1) return ResultCode::Ok;
      parts_.problem.Set(kFileNotClosed);
      return answer == 2 ? ResultCode::Aborted : ResultCode::Warning;
    }();
    close_result_ = result;
    return result == ResultCode::Ok;
  });
  // Must come before the steps below, since PlaceCursor and Rewind work on editor_.
  editor_ = std::move(editor);
  program_counter_ = 1;
  PlaceCursor(1);
  // A missing program start is only shown to the operator; the file stays loaded and the result is
  // still Ok.
  if (Rewind() != ResultCode::Ok) Ask("Problem", kNoBeginning, {kOkButton});
  Draw();
  return ResultCode::Ok;
}

// A file open from disk leaves only a message, and the callers return Warning; a second text in
// the editor also gets a box, and they return Aborted.
bool EditWindow::RefuseSecondFile() {
  if (disk_file_open()) {
    parts_.problem.Set(kOnlyOneFileDisk);
    return true;
  }
  if (IsOpen()) {
    Ask(" Problem ", kOnlyOneFileBox, {kOkButton});
    parts_.problem.Set(kOnlyOneFileBox);
    return true;
  }
  return false;
}

ResultCode EditWindow::New() {
  if (RefuseSecondFile()) return disk_file_open() ? ResultCode::Warning : ResultCode::Aborted;
  return Load({});
}

ResultCode EditWindow::OpenInEditor() {
  if (RefuseSecondFile()) return disk_file_open() ? ResultCode::Warning : ResultCode::Aborted;
  WorkingPaths& working = parts_.config.Working;
  // Trailing separators are stripped, but the last remaining character is kept so that the root
  // "/" survives.
  std::string directory = DialogDirectory(parts_.config);
  while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
  std::error_code error;
  // The current directory is switched for the picker and for Load, which makes the chosen name
  // absolute while the switch still holds. It is put back at the end, whatever the result.
  const std::filesystem::path remembered = std::filesystem::current_path(error);
  if (!directory.empty()) std::filesystem::current_path(directory, error);
  FilePicker picker = MakePicker(" Open a file ", "  ~O~pen  ", "*" + working.ListExt);
  const std::optional<std::string> chosen = picker.Run(parts_.loop, parts_.palette, directory);
  ResultCode result = ResultCode::Ok;
  if (chosen) {
    result = Load(*chosen);
    const std::filesystem::path path(*chosen);
    // Only a successful load with a complete name updates the working paths: "/jobs/a/part.nc"
    // gives ListDir "/jobs/a/" and ListExt ".nc".
    if (result == ResultCode::Ok && path.has_parent_path() && path.has_stem() && path.has_extension()) {
      std::string dir = path.parent_path().string();
      if (dir.back() != '/') dir += '/';
      const std::string ext = path.extension().string();
      if (!SameName(dir, working.ListDir)) working.ListDir = dir;
      if (!SameName(ext, working.ListExt)) working.ListExt = ext;
    }
  }
  if (!remembered.empty()) std::filesystem::current_path(remembered, error);
  return result;
}

ResultCode EditWindow::Save(const std::string& name) {
  if (!editor_) {
    parts_.problem.Set(kNoFileOpen);
    return ResultCode::Problem;
  }
  if (!name.empty()) file_name_ = name;
  std::string target = file_name_;
  if (target.empty() || target == kUntitledFile) {
    FilePicker picker = MakePicker(" Save " + file_name_ + " As ", "  ~S~ave  ", "*" + parts_.config.Working.ListExt);
    const std::optional<std::string> chosen = picker.Run(parts_.loop, parts_.palette);
    if (!chosen) {
      parts_.problem.Set(kFileNotClosed);
      return ResultCode::Aborted;
    }
    // The picked name stays in the local target until the write succeeds, so after a failed write
    // the text is still untitled.
    target = *chosen;
  }
  // Applies to each save, not just to picked names: a file loaded as "part" with ListExt ".nc" is
  // written to "part.nc", and that becomes the window's name.
  target = WithProgramExtension(target, parts_.config.Working.ListExt);
  std::string error;
  switch (editor_->Save(target, error)) {
    case EditorFileResult::Done:
      break;
    case EditorFileResult::CannotWrite:
      parts_.problem.Set("Was not able to create file.");
      return ResultCode::Problem;
    default:
      parts_.problem.Set("Could not save the file");
      return ResultCode::Problem;
  }
  file_name_ = AbsoluteName(target);
  editor_->SetTitle(file_name_);
  // This also returns the cursor to the counter's line, so CursorMoved is false after a save.
  BringProgramCounterIntoView();
  return ResultCode::Ok;
}

ResultCode EditWindow::SaveAs() {
  if (!editor_) {
    parts_.problem.Set(kNoFileOpen);
    return ResultCode::Problem;
  }
  FilePicker picker = MakePicker(" Save " + file_name_ + " As ", "  ~S~ave  ", "*" + parts_.config.Working.ListExt);
  const std::optional<std::string> chosen = picker.Run(parts_.loop, parts_.palette, DialogDirectory(parts_.config));
  // Cancelling here changes nothing and counts as Ok, unlike a cancelled picker in Save, which
  // returns Aborted.
  if (!chosen) return ResultCode::Ok;
  return Save(*chosen);
}

ResultCode EditWindow::CloseWithQuestion() {
  if (!editor_) return ResultCode::Ok;
  close_result_ = ResultCode::Ok;
  // An editor that already closed itself has had its question answered, so it is discarded without
  // asking again.
  if (editor_->IsOpen() && !editor_->RequestClose()) return close_result_;
  Discard();
  return ResultCode::Ok;
}

void EditWindow::Discard() {
  editor_.reset();
  parts_.loop.Screen().HideCursor();
}

std::string EditWindow::SaveRescueCopy() {
  if (!editor_ || !editor_->Modified()) return {};
  const std::string name = AbsoluteName(file_name_ == kUntitledFile ? std::string("untitled") : file_name_) + ".unsaved";
  std::string error;
  // Remembered because saving the copy may change the flag, and a later close must still ask about
  // the text.
  const bool modified = editor_->Modified();
  const bool written = editor_->Save(name, error) == EditorFileResult::Done;
  editor_->SetModified(modified);  // the text itself is still not saved
  return written ? name : std::string();
}

ResultCode EditWindow::Print() {
  if (!IsOpen()) {
    parts_.problem.Set(kNoFileToPrint);
    return ResultCode::Problem;
  }
  // Rounds up to match the form feeds of ProgramListing: 61 lines give (61 + 59) / 60 = 2 pages,
  // 60 lines give 1.
  const int pages = (editor_->LineCount() + kPrintPageLines - 1) / kPrintPageLines;
  const int answer = Ask(" Print CNC File ",
                         file_name_ + "requires " + std::to_string(pages) + " pages|Ready Printer|Press ~OK~ to Print",
                         {kOkButton});
  if (answer != 0) return ResultCode::Aborted;
  const PrintOutcome outcome = parts_.printer.Print(ProgramListing(*editor_));
  if (!outcome.ok) {
    parts_.problem.Set(outcome.problem);
    return ResultCode::Problem;
  }
  return ResultCode::Ok;
}

void EditWindow::PlaceCursor(int line) {
  editor_->SetCursorLine(line);
  // Read back from the editor rather than taken from the argument, so CursorMoved compares with
  // the line the cursor really landed on.
  placed_cursor_line_ = editor_->CursorLine();
}

bool EditWindow::CursorMoved() const { return editor_ && editor_->CursorLine() != placed_cursor_line_; }

ResultCode EditWindow::Advance() {
  if (!editor_ || program_counter_ >= editor_->LineCount()) {
    parts_.problem.Set(kEndOfText);
    return ResultCode::Stopped;
  }
  ++program_counter_;
  PlaceCursor(program_counter_);
  return ResultCode::Ok;
}

ResultCode EditWindow::SetProgramCounter(std::int32_t line) {
  // A refused line leaves both the counter and the cursor unchanged.
  if (!editor_ || line < 1 || line > editor_->LineCount()) {
    parts_.problem.Set(kOutOfBounds);
    return ResultCode::Problem;
  }
  program_counter_ = line;
  PlaceCursor(line);
  return ResultCode::Ok;
}

void EditWindow::BringProgramCounterIntoView() {
  if (!editor_) return;
  constexpr int kRow = 9;
  editor_->SetTopLine(program_counter_ > kRow ? program_counter_ - (kRow - 1) : 1);
  PlaceCursor(program_counter_);
  Draw();
}

ResultCode EditWindow::Rewind() {
  if (!editor_) {
    parts_.problem.Set(kNoFileOpen);
    return ResultCode::Problem;
  }
  program_counter_ = 1;
  BringProgramCounterIntoView();
  if (!SameMarker(editor_->LineText(1), kLegacyMarker)) return ResultCode::Ok;
  const int lines = editor_->LineCount();
  for (int n = 1; n <= lines; ++n) {
    program_counter_ = n;
    if (!SameMarker(editor_->LineText(n), kProgramStartMarker)) continue;
    // A start marker on the last line has no line after it to run, so it is treated as not found.
    // The counter then stays on the last line.
    if (n == lines) break;
    program_counter_ = n + 1;
    BringProgramCounterIntoView();
    return ResultCode::Ok;
  }
  BringProgramCounterIntoView();
  parts_.problem.Set(kNoProgramStartPhrase);
  return ResultCode::Problem;
}

void EditWindow::Find() {
  std::string text = last_search_;
  EntryDialog dialog(parts_.loop, parts_.palette,
                     EntryBoxText{"Edit search", "Search for:", EntryValue::Text, kSearchLength, 0, 0}, text);
  // Cancelling or entering nothing keeps the previous search text for FindAgain.
  if (!dialog.Run(text) || text.empty()) return;
  last_search_ = Upper(text);
  editor_->Find(last_search_);
}

void EditWindow::FindAgain() {
  if (!last_search_.empty()) editor_->Find(last_search_);
}

HandlerResult EditWindow::HandleKey(const KeyEvent& key) {
  if (!editor_) return HandlerResult::Ignored;
  const KeyEvent canonical = CanonicalKey(key);
  const bool ctrl = canonical.modifiers == modifier::kCtrl;
  // Alt+F4 is tested on the raw key in two forms: a key code of its own, or F4 with the Alt
  // modifier.
  const bool alt_f4 = key.key == keys::AltFunctionKey(4) || (key.key == keys::kF4 && key.modifiers == modifier::kAlt);
  // Control letters are numbered from 1 for A, so Ctrl+S is 'S' - 'A' + 1 = 19.
  if (ctrl && canonical.key == 'A' - 'A' + 1) {
    report(SaveAs());
  } else if (ctrl && canonical.key == 'S' - 'A' + 1) {
    report(Save());
  } else if (ctrl && canonical.key == 'F' - 'A' + 1) {
    Find();
  } else if ((ctrl && canonical.key == 'Y' - 'A' + 1) || alt_f4) {
    FindAgain();
  } else {
    return HandlerResult::Ignored;
  }
  if (editor_) editor_->Draw();
  return HandlerResult::Handled;
}

void EditWindow::Draw() {
  // The object outlives an editor that closed itself, so IsOpen is tested too before drawing.
  if (editor_ && editor_->IsOpen()) editor_->Draw();
}

}  // namespace moltrane
