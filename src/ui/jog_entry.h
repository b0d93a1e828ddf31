#pragma once
// Jog mode entered from inside the core: keyboard jog from the M06 box and panel, the
// " Confirm Motion Abort " dialog and the user-abort panel. The jog's moves change
// MachinePosition only when the caller says so: from M06 as M6JogUpdateDistances says, from the
// abort questions never.
#include "ui/jog_mode.h"
#include "ui/positioning_jog.h"
#include "ui/screen_operator.h"

namespace moltrane {

class KeyboardJogEntry final : public JogEntry {
 public:
  explicit KeyboardJogEntry(JogMode& jog) : jog_(jog) {}

  // Keyboard jog with the position-update flag as given.
  ResultCode Jog(bool update_position) override;

 private:
  JogMode& jog_;
};

// The offset dialogs' positioning: jog mode " Position Tool / Fixture ", set when the operator
// ends it with S.
class JogPositioning final : public PositioningJog {
 public:
  explicit JogPositioning(JogMode& jog) : jog_(jog) {}
  bool Position() override {
    char result = 'C';
    jog_.Jog(true, &result);
    return result == 'S';
  }

 private:
  JogMode& jog_;
};

}  // namespace moltrane
