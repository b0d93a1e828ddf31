#pragma once
// The tool and fixture offset file as the operator reaches it: the pickers that choose the name
// (" Save Tool & Fixture Offsets As ", " Open a Tooling file ") and their messages, in front of
// the file layer that reads and writes the tables.
#include <string>

#include "config/machine_config.h"
#include "report/result_code.h"
#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/status_text.h"

namespace moltrane {

class OffsetFileDialogs {
 public:
  OffsetFileDialogs(Machine& machine, EventLoop& loop, const Palette& palette, StatusText& status)
      : m_(machine), loop_(loop), palette_(palette), status_(status) {}

  // Asks for a name and writes both tables there. Ok when written or when the operator
  // cancelled; Problem with the message in ProblemText.
  ResultCode SaveOffsetFile();
  // Loads `name`, or the file the operator picks when it is empty (Aborted with "No tool file
  // loaded." when cancelled). The program position follows the tables loaded; the status display
  // is refreshed when `refresh` asks for it. Ok, Warning (loaded, with a remark), Problem.
  ResultCode OpenOffsetFile(const std::string& name, bool refresh);

 private:
  Machine& m_;
  EventLoop& loop_;
  const Palette& palette_;
  StatusText& status_;
};

// Where the offset file pickers start: the working tool directory when it is an absolute path
// other than the root alone and exists, else the program's own directory.
std::string ToolDialogDirectory(const MachineConfig& config);

// Whether a picked name can be written as a file: a name of its own (not a directory, no
// wildcard) in a directory that exists.
bool WritableFileName(const std::string& name);

}  // namespace moltrane
