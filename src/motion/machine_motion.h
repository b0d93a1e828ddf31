#pragma once
// The motion operations bound to the machine's own clock, ports and drives, compiled once here
// so that the layers above call plain functions: MoveTo, MoveArc, MeasureSpindle, JogStep and
// RunSteps on a PortMotionIo.
#include "motion/jog_step.h"
#include "motion/move_arc.h"
#include "motion/move_to.h"
#include "motion/port_motion_io.h"
#include "motion/spindle_measure.h"
#include "motion/step_loop.h"

namespace moltrane {

extern template StepResult RunSteps<PortMotionIo>(PortMotionIo&, MotionContext&, const StepPlan&,
                                                  std::uint16_t);
extern template ResultCode MoveTo<PortMotionIo>(PortMotionIo&, MotionContext&, const AxisReals&,
                                                std::uint16_t);
extern template ResultCode MoveArc<PortMotionIo>(PortMotionIo&, MotionContext&, const ArcRequest&);
extern template ResultCode MeasureSpindle<PortMotionIo>(PortMotionIo&, MotionContext&);
extern template bool JogStep<PortMotionIo>(PortMotionIo&, MotionContext&, JogState&, int, int, bool,
                                           bool, JogAction);

}  // namespace moltrane
