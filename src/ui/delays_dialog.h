#pragma once
// The " Delays " window (command 1515): relay settling, spindle coasting, turret index, collet
// open and close times in whole milliseconds and the clamp time. OK stores all six, but only
// while the turret and collet times lie in 0..120000 ms, the range the configuration load
// accepts: anything else is refused with the load's own text and the window stays open, so no
// saved file fails its next load.
#include <cstdint>
#include <string>

#include "ui/config_dialog_parts.h"

namespace moltrane {

inline constexpr std::int64_t kLongestSolenoidTimeMs = 120000;

class DelaysDialog {
 public:
  explicit DelaysDialog(const ConfigDialogParts& parts) : p_(parts) {}

  void Run();

 private:
  ConfigDialogParts p_;
};

// Empty when the turret and collet times of `general` load again; else the load's message for
// the first that does not ("Bad value for TurretIndexTime(ms)").
std::string DelaysProblem(const GeneralConfig& general);

}  // namespace moltrane
