#pragma once
// The small operator commands of the Setup menu: the feed override, the switches for backlash
// display, optional stops, block delete and program units, the drive enables, and the variable
// manager. Each leaves the status display up to date.
#include "run/machine.h"
#include "ui/status_text.h"
#include "ui/variables_window.h"

namespace moltrane {

inline constexpr int kFeedOverrideMinPercent = 10;
inline constexpr int kFeedOverrideMaxPercent = 1000;

class OperatorSettings {
 public:
  // `variables` shows the variable manager: two fields and five buttons, more than the
  // operator's boxes hold.
  OperatorSettings(Machine& machine, StatusText& status, VariablesWindow& variables)
      : m_(machine), status_(status), variables_(variables) {}

  // A whole percentage from 10 to 1000, offered as the current override; cancel changes nothing.
  void FeedOverride();
  void ToggleShowBacklash();
  void ToggleOptionalBreaks();  // M01 halts or not
  void ToggleMarkedBlocks();    // lines marked "/" read or skipped
  void ToggleWorkingUnits();    // program units inch or millimetre
  // The three drive enables off or on, then the rising three-tone signal.
  void DisableDrives();
  void EnableDrives();
  void ManageVariables();

 private:
  void Toggle(bool& setting);
  void SetDrives(bool on);

  Machine& m_;
  StatusText& status_;
  VariablesWindow& variables_;
};

}  // namespace moltrane
