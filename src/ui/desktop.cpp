#include "ui/desktop.h"

#include "ui/desktop_fill.h"

#include "tui/key_line.h"
#include "tui/menu_bar.h"

namespace moltrane {

namespace {
// The status column, and the rows of it that a longer list of axes may have covered.
constexpr int kStatusLeft = 58;
constexpr int kStatusClearTop = 10, kStatusClearBottom = 22;
}  // namespace

void DesktopPainter::Paint() {
  FillDesktop(screen_, palette_, 1, MenuBar::kRow + 1, kScreenColumns, KeyLine::kRow - 1);
  status_.Draw();
  menus_.UpdateNativeUnitsEntry();
  menus_.Draw();
}

void DesktopPainter::RebuildAxisEntries() {
  menus_.RebuildAxisEntries();
  FillDesktop(screen_, palette_, kStatusLeft, kStatusClearTop, kScreenColumns, kStatusClearBottom);
  status_.Refresh();
}

}  // namespace moltrane
