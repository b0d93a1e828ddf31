#pragma once
// The edit window: one part program in memory, in the toolkit's editor over screen columns 1 to
// 50 and rows 2 to 20 (the status column stays visible to the right), titled by its file name.
// The File menu's New, Open in Editor, Save, Save As, Close and Print work on it; run control
// and program flow see it through its program counter (the line to run next), which advance,
// rewind and go to move and the cursor follows.
//
// Operations return a ResultCode and leave their message in the ProblemText; the caller reports
// it (ReportProblem). The boxes the window asks itself (the save question, the print box, the
// refusals of a second file) are shown here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/machine_config.h"
#include "platform/print_channel.h"
#include "platform/system_facts.h"
#include "report/problem_text.h"
#include "report/result_code.h"
#include "tui/editor_window.h"
#include "tui/event_loop.h"
#include "tui/file_picker.h"
#include "tui/palette.h"

namespace moltrane {

inline constexpr const char* kUntitledFile = "untitled file";
inline constexpr const char* kFileTooBig = "File too big, out of memory.";
inline constexpr const char* kUnableToOpenFile = "Unable to open/create file";
inline constexpr const char* kOnlyOneFileBox = "Sorry, only one file|may be open...";
inline constexpr const char* kOnlyOneFileDisk = "Sorry, only one file may be open.";
inline constexpr const char* kNoBeginning = "Unable to locate the beginning of this file";
inline constexpr const char* kFileNotClosed = "File was not closed";
inline constexpr const char* kNoFileToPrint = "There is no open file to print";
inline constexpr const char* kOutOfBounds = "Out of bounds.";
inline constexpr const char* kEndOfText = "EOF";
inline constexpr const char* kNoFileOpen = "No file is open";
inline constexpr const char* kNoProgramStartPhrase = "Could not find \"{program start}\" phrase.";

// Lines per printed page; a form feed follows each page, the last partial one included.
inline constexpr int kPrintPageLines = 60;

// The name with the working extension appended when it has no usable one of its own: no "."
// after its first character, a "." as its last character, or more than three characters after
// its last ".". Only the last part of a path counts, so a directory with a "." does not lend
// the name its extension.
std::string WithProgramExtension(const std::string& name, const std::string& extension);

// The listing of a program as the printer gets it.
std::string ProgramListing(const EditorWindow& editor);

class EditWindow {
 public:
  static constexpr EditorWindow::Area kArea{1, 2, 50, 20};

  struct Parts {
    EventLoop& loop;
    const Palette& palette;
    MachineConfig& config;  // the editor settings and the working ListDir and ListExt
    ProblemText& problem;
    SystemFacts& facts;     // the memory available, against which a file's size is weighed
    PrintChannel& printer;
  };

  explicit EditWindow(Parts parts);
  EditWindow(const EditWindow&) = delete;
  EditWindow& operator=(const EditWindow&) = delete;

  // True while a file to run from disk is open: New and Open then refuse.
  std::function<bool()> disk_file_open = [] { return false; };
  // The file picker's directory reader (tests give their own).
  const DirectoryReader* directory_reader = nullptr;
  // Reports what a command started by a key (Ctrl+S, Ctrl+A) ended with, as its menu command
  // would.
  std::function<void(ResultCode)> report = [](ResultCode) {};

  // False also once the editor closed itself (its close key, after the question).
  bool IsOpen() const { return editor_ != nullptr && editor_->IsOpen(); }
  EditorWindow* Editor() const { return editor_.get(); }
  const std::string& FileName() const { return file_name_; }
  const std::string& LastSearch() const { return last_search_; }

  // Loads a file (empty name: a new text) and opens the window.
  ResultCode Load(const std::string& name);
  // The menu commands.
  ResultCode New();
  ResultCode OpenInEditor();
  // Empty name: the current one (the picker asks for one when the text is untitled).
  ResultCode Save(const std::string& name = {});
  ResultCode SaveAs();
  // Asks to save a modified text; Ok when the window closed.
  ResultCode CloseWithQuestion();
  ResultCode Print();
  // When the program must end while the text is changed (a signal, the terminal gone) and
  // nobody can answer the save question: the text is written beside its file under the name
  // + ".unsaved" ("untitled.unsaved" in the current directory for a new text), the file itself
  // untouched. The name written, or empty when nothing was changed or the write failed.
  std::string SaveRescueCopy();

  // The program counter, for run control and program flow.
  std::int32_t ProgramCounter() const { return program_counter_; }
  int LineCount() const { return editor_ ? editor_->LineCount() : 0; }
  const std::string& LineText(int n) const;
  // Stopped with "EOF" at the last line; otherwise the next line, with the cursor on it.
  ResultCode Advance();
  // Problem with "Out of bounds." outside 1 to the line count.
  ResultCode SetProgramCounter(std::int32_t line);
  // Beyond line 9 the counter's line shows on the window's ninth row; otherwise the window
  // shows the text from its top. The cursor goes to the start of the line.
  void BringProgramCounterIntoView();
  // The counter on the program start: line 1, or the line after "{Program Start}" when the
  // first line is the legacy marker.
  ResultCode Rewind();
  // The operator moved the cursor off the line the counter put it on.
  bool CursorMoved() const;

  // The keys the window adds to the editor's: Ctrl+A, Ctrl+S, Ctrl+F, Ctrl+Y and Alt+F4.
  HandlerResult HandleKey(const KeyEvent& key);

  void Draw();

 private:
  void PlaceCursor(int line);
  FilePicker MakePicker(std::string title, std::string button, std::string pattern) const;
  bool RefuseSecondFile();
  void Find();
  void FindAgain();
  void Discard();
  int Ask(const std::string& title, const std::string& text, std::vector<std::string> buttons,
          bool escape_allowed = true);

  Parts parts_;
  std::unique_ptr<EditorWindow> editor_;
  std::string file_name_;
  std::string last_search_;
  std::int32_t program_counter_ = 1;
  ResultCode close_result_ = ResultCode::Ok;  // the last close question's
  int placed_cursor_line_ = 1;
};

}  // namespace moltrane
