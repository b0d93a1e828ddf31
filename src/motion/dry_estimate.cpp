#include "motion/dry_estimate.h"

#include <cmath>
#include <cstdlib>

namespace moltrane {

double EstimateLinearSeconds(const StepPlan& plan, int axis_count) {
  int longest = -1;
  for (int i = 0; i < axis_count; ++i)
    if (plan.steps[i] != 0 && (longest < 0 || std::abs(plan.steps[i]) > std::abs(plan.steps[longest])))
      longest = i;
  if (longest < 0) return 0;
  const double n = std::abs(static_cast<double>(plan.steps[longest]));
  const double vs = plan.vstart[longest], vm = plan.vmax[longest], ve = plan.vend[longest];
  const double acc = plan.acc[longest];
  if (vm <= 0) return 0;
  const double na = acc > 0 ? RoundHalfEven(std::abs(vm * vm - vs * vs) / (2 * acc)) : 0;
  const double nd = acc > 0 ? RoundHalfEven(std::abs(vm * vm - ve * ve) / (2 * acc)) : 0;
  if (na + nd < n) return na / ((vm + vs) / 2) + nd / ((vm + ve) / 2) + (n - na - nd) / vm;
  const double h = std::floor(n / 2);
  return h / ((vm + vs) / 2) + h / ((vm + ve) / 2);
}

double EstimateArcSeconds(double length, double vs, double vf, double a) {
  if (vf <= 0) return 0;
  if (a <= 0) return length / vf;
  const double ta = (vf - vs) / a;
  if ((vs + vf) * ta <= length) return 2 * ta + (length - (vs + vf) * ta) / vf;
  const double peak = std::sqrt(vs * vs + a * length);
  return 2 * (peak - vs) / a;
}

}  // namespace moltrane
