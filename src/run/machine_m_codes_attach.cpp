/*
 * Chains handlers for M codes the executor does not know itself: the machine M table is asked
 * first, then the gear codes if a speed controller is given, then the hook installed before. A
 * handler's parts are gathered at each call, so it gets the disk panels of that moment.
 */
#include "run/machine_m_codes_attach.h"

#include <string>
#include <utility>

#include "gcode/gear_selection.h"
#include "gcode/machine_m_codes.h"
#include "motion/spindle_measure.h"

namespace moltrane {

void AttachMachineMCodes(MachineCore& core, std::function<DiskPanels*()> disk_panels,
                         SpindleSpeedUnit* spindle_speed) {
  Machine& m = core.machine;
  UnknownCodeHook previous = m.code_hooks.UnknownMCodeHook;
  // Without a controller the two spindle hooks stay as they were and no gear codes join the chain.
  if (spindle_speed != nullptr) {
    previous = GearSelectionHook(std::move(previous), spindle_speed->map, m.oper);
    // The S word has set the modal speed already; the controller moves to it.
    m.code_hooks.ApplySpindleSpeed = [spindle_speed, &m](double) {
      return spindle_speed->ApplySpindleSpeed(m.problem);
    };
    m.code_hooks.SpindleRun = [spindle_speed](bool on) { spindle_speed->SpindleRun(on); };
  }
  // The panel function and the earlier hook are moved into the closure, which outlives this call;
  // core is held by reference.
  m.code_hooks.UnknownMCodeHook = [&core, disk_panels = std::move(disk_panels),
                                   spindle_speed, previous = std::move(previous)](
                                      std::int32_t code) {
    const MHandler handler = FindMachineMHandler(code);
    Machine& m = core.machine;
    if (handler == nullptr) return previous ? previous(code) : DefaultUnknownCode(m.config);
    // Set only once a handler is found, so a code passed down the chain leaves the text alone.
    // Code 8 gives "8", without a leading zero.
    m.problem.Set(std::to_string(code));
    OffsetParts offsets{m.config, m.state, m.modal, m.tools, m.fixtures};
    MCodeParts parts{m.config,     m.modal,      m.run,       m.block,   m.problem,
                     m.oper,       core.ports,   core.time_base, offsets,
                     disk_panels ? disk_panels() : nullptr, spindle_speed,
                     [&core] {
                       return MeasureSpindle(core.PortMotion().Io(), core.PortMotion().Context());
                     }};
    return handler(parts);
  };
}

}  // namespace moltrane
