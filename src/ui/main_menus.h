#pragma once
// The desktop's menus and key line as data: the six pull-down menus with every entry, its
// selection letter, help line and separators, the function-key line and its hidden hot keys.
// Two parts follow the configuration: the native units entry, and one Configure Axes entry
// and one Alt+digit hot key per configured axis.
#include <string_view>
#include <vector>

#include "config/machine_config.h"
#include "tui/key_line.h"
#include "tui/menu.h"
#include "tui/menu_bar.h"

namespace moltrane {

// The menus as built, with the native units entry of an inch machine and no axis entries.
std::vector<Menu> MainMenuTable();
// The key line's labelled keys and hidden hot keys, without the axis hot keys.
std::vector<KeyLineItem> KeyLineTable();
// The help file a Help menu entry browses; empty for any other identifier.
std::string_view HelpFileName(int id);

class MainMenus {
 public:
  MainMenus(EventLoop& loop, const Palette& palette, const MachineConfig& config);
  MainMenus(const MainMenus&) = delete;
  MainMenus& operator=(const MainMenus&) = delete;

  MenuBar& Bar() { return bar_; }
  KeyLine& Keys() { return keys_; }

  // Appends an entry to the menu whose title carries `menu_id` (modules add their own entries
  // this way); false when there is no such menu.
  bool Append(int menu_id, MenuItem item);

  // The native units entry offers the other system: metric on an inch machine.
  void UpdateNativeUnitsEntry();
  // The Configure Axes entries and the Alt+digit hot keys again, for axes 1 to NumberOfAxes.
  void RebuildAxisEntries();

  void Draw() const;

 private:
  const MachineConfig& config_;
  MenuBar bar_;
  KeyLine keys_;
};

}  // namespace moltrane
