#pragma once
// The desktop painter: the background between the menu bar and the key line, the status
// display over it, the native units entry brought up to date, then the bar and the key line.
#include "tui/palette.h"
#include "tui/text_screen.h"
#include "ui/main_menus.h"

namespace moltrane {

// The status display as the desktop draws it.
class DesktopStatus {
 public:
  virtual ~DesktopStatus() = default;
  // The whole status window (and the port monitor when it is shown).
  virtual void Draw() = 0;
  // Brings what it shows up to date; nothing before the first Draw.
  virtual void Refresh() = 0;
};

class DesktopPainter {
 public:

  DesktopPainter(TextScreen& screen, const Palette& palette, MainMenus& menus, DesktopStatus& status)
      : screen_(screen), palette_(palette), menus_(menus), status_(status) {}

  void Paint();
  // After a configuration load or a new axis count: the axis entries and hot keys again, the
  // status column cleared where a longer axis list stood, and the status display refreshed.
  void RebuildAxisEntries();

 private:
  TextScreen& screen_;
  const Palette& palette_;
  MainMenus& menus_;
  DesktopStatus& status_;
};

}  // namespace moltrane
