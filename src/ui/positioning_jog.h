#pragma once
// Jog mode in its positioning form, as the offset dialogs use it to bring the machine to a
// reference: the operator jogs, then ends with S (set) or C / Esc (cancel). The positions the
// jog reached are in the machine state (CommandedPosition) when it returns.
namespace moltrane {

class PositioningJog {
 public:
  virtual ~PositioningJog() = default;
  // Jog mode " Position Tool / Fixture "; true when the operator ended it with S (set).
  virtual bool Position() = 0;
};

}  // namespace moltrane
