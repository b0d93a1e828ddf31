#pragma once
// The state of one stay in jog mode: made on entry, dropped on exit.
#include <memory>

#include "ui/jog_mode.h"

namespace moltrane {

struct JogMode::Session {
  bool positioning = false;
  KeyPairs pairs{};
  int active_axis = 1;
  bool limit_on = true;
  bool probe_on = false;
  Speed speed = Speed::Rapid;
  Speed speed_before_probe = Speed::Rapid;
  bool first_point = true;
  bool jog_imperial = true;  // the jog units
  double wheel_limit = kHandWheelLimit_in;  // native units
  HandWheel wheel;
  JogState jog;
  bool exit = false;
  char result = 'C';
  std::unique_ptr<JogWindow> window;
  std::unique_ptr<JogDialogs> dialogs;
  std::string message;
};

}  // namespace moltrane
