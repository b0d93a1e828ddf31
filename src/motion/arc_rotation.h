#pragma once
// The arc loop's point on the circle, segment by segment. A segment turns the point by the
// segment's angle: a rotation by that angle's cosine and sine costs four products, where a
// sine and a cosine of the angle itself cost a hundred instructions or more, on every segment
// whether an axis steps or not. The rotation starts afresh from the angle itself every
// kFreshEvery segments and whenever the segment's angle changes (a feed override rescales it),
// so the point never strays from the angle the loop stands at by more than a few hundred-
// trillionths of the radius: far below the millionth of a unit by which a step is decided.
#include <cmath>
#include <cstdint>

namespace moltrane::detail {

class ArcRotation {
 public:
  static constexpr std::int32_t kFreshEvery = 16;

  // The point at angle `theta`, the segments to come `dtheta` each.
  void Start(double theta, double dtheta) {
    Fresh(theta);
    SetStep(dtheta);
  }
  // One segment on: `theta` is the angle the loop now stands at, `dtheta` the segment's angle.
  void Turn(double theta, double dtheta) {
    if (dtheta != dtheta_) {
      SetStep(dtheta);
      Fresh(theta);
      return;
    }
    if (++since_fresh_ >= kFreshEvery) {
      Fresh(theta);
      return;
    }
    const double c = cos_ * step_cos_ - sin_ * step_sin_;
    sin_ = sin_ * step_cos_ + cos_ * step_sin_;
    cos_ = c;
  }
  double Cos() const { return cos_; }
  double Sin() const { return sin_; }

 private:
  void Fresh(double theta) {
    cos_ = std::cos(theta);
    sin_ = std::sin(theta);
    since_fresh_ = 0;
  }
  void SetStep(double dtheta) {
    dtheta_ = dtheta;
    step_cos_ = std::cos(dtheta);
    step_sin_ = std::sin(dtheta);
  }

  double cos_ = 1, sin_ = 0;
  double step_cos_ = 1, step_sin_ = 0;
  double dtheta_ = 0;
  std::int32_t since_fresh_ = 0;
};

}  // namespace moltrane::detail
