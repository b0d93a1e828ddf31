/*
 * Instantiates the motion templates for PortMotionIo in one place. The header's extern
 * declarations stop including files from instantiating them implicitly, so each declaration needs
 * its definition here, or calls may fail to link.
 */
#include "motion/machine_motion.h"

namespace moltrane {

template StepResult RunSteps<PortMotionIo>(PortMotionIo&, MotionContext&, const StepPlan&,
                                           std::uint16_t);
template ResultCode MoveTo<PortMotionIo>(PortMotionIo&, MotionContext&, const AxisReals&,
                                         std::uint16_t);
template ResultCode MoveArc<PortMotionIo>(PortMotionIo&, MotionContext&, const ArcRequest&);
template ResultCode MeasureSpindle<PortMotionIo>(PortMotionIo&, MotionContext&);
template bool JogStep<PortMotionIo>(PortMotionIo&, MotionContext&, JogState&, int, int, bool, bool,
                                    JogAction);

}  // namespace moltrane
