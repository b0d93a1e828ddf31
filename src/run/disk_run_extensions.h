#pragma once
// What a run from disk adds to the block executor's own tables: the machine M codes (with the
// speed map's gear codes and the S word's speed setting when a speed controller is given) and
// program flow with its return stack. Build it right after the disk run and keep it while the
// run is used; the destructor puts back the hooks it found, so nothing refers to a run that is
// gone.
#include "motion/spindle_speed.h"
#include "run/disk_program_flow.h"
#include "run/disk_run.h"
#include "run/machine_core.h"
#include "run/machine_m_codes_attach.h"

namespace moltrane {

class DiskRunExtensions {
 public:
  DiskRunExtensions(MachineCore& core, DiskRun& run, SpindleSpeedUnit* spindle_speed = nullptr)
      : flow(core, run), hooks_(&core.machine.code_hooks), saved_(core.machine.code_hooks), run_(&run) {
    AttachMachineMCodes(
        core, [&run]() -> DiskPanels* { return run.source.open ? &run : nullptr; }, spindle_speed);
    flow.Attach();
    if (spindle_speed != nullptr) {
      // A program starts in gear 1, whatever gear the last one ended in.
      run.clear_return_stack = [this, spindle_speed] {
        flow.stack.Clear();
        spindle_speed->ProgramStart();
      };
    }
  }
  ~DiskRunExtensions() {
    *hooks_ = saved_;
    run_->clear_return_stack = nullptr;
  }
  DiskRunExtensions(const DiskRunExtensions&) = delete;
  DiskRunExtensions& operator=(const DiskRunExtensions&) = delete;

  DiskProgramFlow flow;

 private:
  CodeHooks* hooks_;
  CodeHooks saved_;
  DiskRun* run_;
};

}  // namespace moltrane
