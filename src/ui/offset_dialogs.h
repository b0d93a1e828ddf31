#pragma once
// The tool and fixture offset commands of the desktop, one public method each:
//   1106 Load Tooling File      LoadToolingFile
//   1107 Save Tooling File As   SaveToolingFileAs
//   1314 Manage Tooling         ManageTooling
//   1315 Manage Fixtures        ManageFixtures
// and the erase commands that the dialogs' Clr Offs button also gives. Each reports its own
// result. One object lives for the whole run: it keeps the gage and master references.
#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/offset_commands.h"
#include "ui/offset_file_dialogs.h"
#include "ui/offset_window.h"
#include "ui/positioning_jog.h"
#include "ui/status_text.h"

namespace moltrane {

class OffsetDialogs {
 public:
  OffsetDialogs(Machine& machine, EventLoop& loop, const Palette& palette, StatusText& status, PositioningJog& jog)
      : files_(machine, loop, palette, status), commands_(machine, status, jog, files_),
        window_(loop, palette, machine.config, commands_) {}
  OffsetDialogs(const OffsetDialogs&) = delete;
  OffsetDialogs& operator=(const OffsetDialogs&) = delete;

  // " Open a Tooling file "; a cancel, a failure or a remark is reported.
  void LoadToolingFile();
  // " Save Tool & Fixture Offsets As "; a failure is reported.
  void SaveToolingFileAs();
  void ManageTooling();
  void ManageFixtures();
  void EraseTools();
  void EraseFixtures();

 private:
  OffsetFileDialogs files_;
  OffsetCommands commands_;
  OffsetWindow window_;
};

}  // namespace moltrane
