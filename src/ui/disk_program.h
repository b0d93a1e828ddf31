#pragma once
// The file open to run from disk on the desktop: the disk source, its run window with the
// message panel, and the run commands over them. Run From File opens it, Close ends it; while it
// is open the program commands act on it. Each command binds the file to program flow only for
// its own length, so MDI between commands never sees the file.
#include <string>

#include "platform/print_channel.h"
#include "report/result_code.h"
#include "run/disk_source.h"
#include "run/machine.h"
#include "run/run_commands.h"
#include "run/run_status.h"
#include "tui/directory_reader.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "tui/window_stack.h"
#include "ui/run_position_watch.h"
#include "ui/run_window.h"
#include "ui/screen_run_window_control.h"
#include "ui/status_text.h"

namespace moltrane {

inline constexpr const char* kUnableToOpenDiskFile = "Unable to open file.";
inline constexpr const char* kUnableToCloseDiskFile = "Unable to properly close the file.";
inline constexpr const char* kFileReadError = "File read error.";
inline constexpr const char* kTargetLineNotFound = "End-of-file reached. Target line not found.";

class DiskProgram {
 public:
  struct Parts {
    Machine& machine;
    EventLoop& loop;
    const Palette& palette;
    WindowStack& windows;
    StatusText& status;
    PrintChannel& printer;
    RunPositionWatch& position;  // told the machine position after every block
  };

  explicit DiskProgram(Parts parts);
  DiskProgram(const DiskProgram&) = delete;
  DiskProgram& operator=(const DiskProgram&) = delete;

  // The file picker's directory reader (tests give their own).
  const DirectoryReader* directory_reader = nullptr;

  bool IsOpen() const { return source_.open; }
  const std::string& FileName() const { return source_.file_name; }

  // Refused while the edit window or another file is open; otherwise the picker, and the
  // chosen name goes to Open.
  void RunFromFile(bool edit_window_open);
  // Opens the file (its name made absolute first), opens the run window and puts the file on
  // its program start with a clear return stack. The current directory becomes the file's, so
  // the trace and the job log are written beside it from now on.
  ResultCode Open(const std::string& path);
  void Close();
  // The whole file to the printer, after the operator confirmed the printer is the one on.
  void Print();

  void SingleStep();
  void SingleCycle();
  void Piecework();
  void Automated();
  void DryVerify();
  void ResetFile();
  // The program counter to a line number or to the first line with an N word.
  void GoToBlock();

 private:
  RunCommands Commands();
  // A run command between the status texts it shows: `running` while it runs, " Stopped " after.
  template <class Run>
  void RunWith(const char* running, Run run);
  void GoToLine(long line);
  void GoToNWord(long number);
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text);
  void Box(const std::string& text);

  Parts p_;
  DiskSource source_;
  RunStatus status_;
  RunWindow window_;
  ScreenRunWindowControl control_;
};

}  // namespace moltrane
