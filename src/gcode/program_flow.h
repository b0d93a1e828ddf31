#pragma once
// What the program-flow codes ask of the program being run: the jump (M97), the subroutine call
// (M98, also M60) and return (M99, also M62), and the rewind at the program end (M30). The run
// layer implements it once over every program source; blocks that come from no program (MDI,
// the start-up's own blocks) get its refusals.
#include "gcode/block.h"
#include "report/result_code.h"

namespace moltrane {

class ProgramFlow {
 public:
  virtual ~ProgramFlow() = default;
  // The block holds the target word; the handled M word is still in it.
  virtual ResultCode Jump(Block& block) = 0;
  virtual ResultCode Call(Block& block, bool called_as_m60) = 0;
  virtual ResultCode Return(bool called_as_m62) = 0;
  // M30 with `RewindOnM30` outside MDI, where the source rewinds at the program end itself
  // (the edit window); Ok at once for a source whose run control resets it.
  virtual ResultCode RewindAtEnd() = 0;
};

}  // namespace moltrane
