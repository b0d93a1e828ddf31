#pragma once
// How long a move would take, for dry verification, which moves nothing.
#include "motion/step_plan.h"

namespace moltrane {

// A straight move, judged by the axis with the most steps (the first of equals).
double EstimateLinearSeconds(const StepPlan& plan, int axis_count);

// An arc of path length `length` from speed `vs` to feed speed `vf` at acceleration `a`
// (native units and seconds).
double EstimateArcSeconds(double length, double vs, double vf, double a);

}  // namespace moltrane
