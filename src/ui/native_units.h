#pragma once
// The change of the machine's native units between inch and millimetre. Every length the
// machine keeps is converted by exactly 25.4. The measured ones (step sizes, backlash, the three
// positions) are never rounded, and converting back gives each of them exactly the value it had
// as long as it did not change in between: binary fractions cannot hold x * 25.4 / 25.4 == x for
// every x, so the conversion remembers what it converted. The values an operator sets (the
// feeds, the home positions, the lengths the drilling cycles remember) are rounded to the
// decimals of the units they are converted into.
#include <vector>

#include "config/machine_config.h"
#include "config/modal_state.h"

namespace moltrane {

class NativeUnitsConversion {
 public:
  // Toggles ConfiguredAsImperial and converts.
  void Convert(MachineConfig& config, MachineState& state, ModalState& modal);

 private:
  struct Converted {
    const double* where;
    double before;
    double after;
  };
  std::vector<Converted> last_;
  bool last_to_imperial_ = false;
};

// `value` rounded half away from zero to `places` decimals; unchanged when `places` is 0.
double RoundedToPlaces(double value, int places);

}  // namespace moltrane
