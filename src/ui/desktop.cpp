#include "ui/desktop.h"

#include "tui/key_line.h"
#include "tui/menu_bar.h"

namespace moltrane {

namespace {
// The status column, and the rows of it that a longer list of axes may have covered.
constexpr int kStatusLeft = 58;
constexpr int kStatusClearTop = 10, kStatusClearBottom = 22;
}  // namespace

void DesktopPainter::Paint() {
  screen_.Fill(1, MenuBar::kRow + 1, kScreenColumns, KeyLine::kRow - 1, kDesktopCharacter, palette_[Role::Desktop]);
  status_.Draw();
  menus_.UpdateNativeUnitsEntry();
  menus_.Draw();
}

void DesktopPainter::RebuildAxisEntries() {
  menus_.RebuildAxisEntries();
  screen_.Fill(kStatusLeft, kStatusClearTop, kScreenColumns, kStatusClearBottom, kDesktopCharacter,
               palette_[Role::Desktop]);
  status_.Refresh();
}

}  // namespace moltrane
