#pragma once
// The spindle speed dialogs as an add-on module of the desktop. Built once with the desktop, it
// attaches itself in front of the menus-built and command extension points: it appends its
// entries to the Configure menu ("Rotavel Control...", "Speed ~M~ap...") and, after a
// separator, to the Setup menu ("~R~eset Rotavel Control", "Set S~p~indle Speed"), handles
// their command identifiers and passes every other one on to the occupant it replaced.
#include "ui/extension_points.h"
#include "ui/spindle_speed_dialogs.h"

namespace moltrane {

namespace cmd {
constexpr int kRotavelControl = 9001;
constexpr int kResetRotavel = 9002;
constexpr int kSetSpindleSpeed = 9003;
constexpr int kSpeedMapper = 2010;
}  // namespace cmd

class SpindleSpeedModule final : public MenusBuiltHook, public CommandHook {
 public:
  SpindleSpeedModule(DesktopHooks& hooks, const SpindleSpeedDialogs::Parts& parts);
  SpindleSpeedModule(const SpindleSpeedModule&) = delete;
  SpindleSpeedModule& operator=(const SpindleSpeedModule&) = delete;

  void MenusBuilt(MainMenus& menus) override;
  void Command(int id) override;

 private:
  SpindleSpeedDialogs dialogs_;
  MenusBuiltHook& previous_menus_;
  CommandHook& previous_command_;
};

}  // namespace moltrane
