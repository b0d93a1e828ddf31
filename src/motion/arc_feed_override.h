#pragma once
// A feed override request while an arc runs. It is carried out in stages, at most one per
// segment and only when the segment has time to spare, so that no segment is late.
#include <cmath>
#include <cstdint>

namespace moltrane {

// The counts of the running arc that an override rescales.
struct ArcCounts {
  std::int32_t total = 0;  // segments of the whole arc (the helix advances dz / total)
  std::int32_t piece = 0;  // segments of the current piece
  std::int32_t done = 0;   // segments of the piece done
  std::int32_t ramp = 0;   // segments used to accelerate
  std::int32_t after_piece = 0;  // segments of the pieces still to come
  double dtheta = 0;
  double tf = 0;           // segment time at feed, ticks
  std::int16_t m = 1;      // subdivision
};

// m, tf and the override as they were when the current piece started.
struct PieceStart {
  std::int16_t m = 1;
  double tf = 0;
  double feed_override = 1;
};

class ArcFeedOverride {
 public:
  bool Busy() const { return stage_ != 0; }
  // A key's step; ignored while another request is being carried out.
  void Request(double step) {
    if (Busy()) return;
    step_ = step;
    stage_ = 1;
  }

  // Carries out the next stage.
  void Advance(double& feed_override, ArcCounts& live, const PieceStart& start, double tm,
               double tmin) {
    switch (stage_) {
      case 1:
        if (!InRange(feed_override)) {
          stage_ = 0;
          return;
        }
        feed_override = std::round((feed_override + step_) * 100) / 100;
        break;
      case 2:
        t1_ = start.m * start.tf * start.feed_override / feed_override;
        t1_ = std::max(t1_, std::max(tm, tmin));
        break;
      case 3:
        m1_ = static_cast<std::int16_t>(std::max(1.0, std::min(std::trunc(t1_ / tmin), 32767.0)));
        ratio_ = static_cast<double>(m1_) / live.m;
        break;
      case 4:
        t1_ /= m1_;
        next_.total = Scaled(live.total, 0);
        next_.piece = Scaled(live.piece, 1);
        next_.after_piece = Scaled(live.after_piece, 0);
        break;
      case 5:
        next_.dtheta = live.dtheta / ratio_;
        next_.ramp = Scaled(live.ramp, 1);
        next_.done = Scaled(live.done, 1);
        break;
      case 6:
        next_.tf = t1_;
        next_.m = m1_;
        live = next_;
        break;
      default:
        break;
    }
    stage_ = stage_ >= 7 ? 0 : stage_ + 1;
  }

 private:
  bool InRange(double fo) const {
    if (step_ <= -0.1) return fo > 0.19;
    if (step_ < 0) return fo > 0.1;
    if (step_ < 0.1) return fo < 9.99;
    return fo < 9.9;
  }
  std::int32_t Scaled(std::int32_t count, int plus) const {
    return static_cast<std::int32_t>(std::nearbyint((count + plus) * ratio_));
  }

  int stage_ = 0;
  double step_ = 0;
  double t1_ = 0;
  std::int16_t m1_ = 1;
  double ratio_ = 1;
  ArcCounts next_;
};

}  // namespace moltrane
