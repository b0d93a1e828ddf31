#pragma once
// MoveArc: an arc (or helix) cut into short angular segments, each timed against the time base,
// with at most one step per axis per segment toward the ideal point on the circle. The feed
// ramps in angular terms; backlash is taken up where an axis reverses at a quadrant boundary.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "motion/arc_backlash.h"
#include "motion/arc_feed_override.h"
#include "motion/arc_geometry.h"
#include "motion/arc_rotation.h"
#include "motion/arc_run_model.h"
#include "motion/arc_timing.h"
#include "motion/motion_context.h"
#include "motion/motion_io.h"
#include "motion/motion_pause.h"
#include "platform/realtime.h"
#include "report/result_code.h"

namespace moltrane {

template <MotionIo Io>
ResultCode MoveArc(Io& io, MotionContext& ctx, const ArcRequest& request) {
  using namespace detail;
  ArcGeometry g;
  ArcTiming timing;
  std::string message;
  if (!ArcGeometryFor(ctx.config, request, ctx.state.ProgramPosition, g, message) ||
      !ArcTimingFor(ctx.config, ctx.modal, g, request.direction, io.MeanReadLatency(), timing, message)) {
    ctx.problem.Set(message);
    return ResultCode::Problem;
  }
  const int d = request.direction;
  const AxisReals end = ProgramToMachine(ctx, g.end);
  AxisReals ideal = ProgramToMachine(ctx, g.start);
  const double centre_first = g.centre_first + (ideal[g.first - 1] - g.start[g.first - 1]);
  const double centre_second = g.centre_second + (ideal[g.second - 1] - g.start[g.second - 1]);

  if (ctx.run.DryVerify()) {
    if (ctx.shutdown.Requested()) {  // as a dry straight move: taken between moves
      ctx.problem.Set("User aborted motion");
      return ResultCode::Aborted;
    }
    ctx.run.estimated_run_time_s +=
        ArcRunTicks(ctx.config, g, timing, d, io.MeanReadLatency()) / kTicksPerSecond;
    ctx.state.MachinePosition = end;
    ctx.state.CommandedPosition = end;
    UpdateProgramPosition(ctx);
    return ResultCode::Ok;
  }

  RealTimeScheduling* step_timing = nullptr;
  if constexpr (requires { io.StepTiming(); }) step_timing = io.StepTiming();
  const StepTimingScope timing_scope(step_timing);

  ArcAxes axes;
  axes.axis[0] = g.first;
  axes.axis[1] = g.second;
  if (g.third != 0 && g.dz != 0) {
    axes.axis[2] = g.third;
    axes.count = 3;
  }
  for (int n = 0; n < axes.count; ++n) axes.increment[n] = ctx.config.Axis(axes.axis[n]).StepIncrement;
  // Pieces end at the quadrant boundaries, where a plane axis reverses and takes up its lash.
  const bool backlash =
      ctx.config.Axis(g.first).Backlash + ctx.config.Axis(g.second).Backlash > 0;

  ArcCounts live;
  live.total = timing.segments;
  live.dtheta = timing.dtheta;
  live.tf = timing.tf;
  live.m = timing.m;
  const FirstQuadrant start_quadrant = StartQuadrant(g.start_angle, d, live.dtheta);
  int q = start_quadrant.q;
  if (backlash) {
    const double first_piece = start_quadrant.to_boundary / live.dtheta;
    live.piece = SegmentsWithin(std::fabs(first_piece), live.total);
  } else {
    live.piece = live.total;
  }
  live.after_piece = live.total - live.piece;

  io.SetStepPulseWidth(0);
  const bool limits_and_homes = ctx.config.General.HomeIsLimit;
  io.SetActiveStopMask(true, limits_and_homes);
  ctx.op.RefreshStatus();

  double t = timing.ts;
  double omega = timing.omega_start;
  double theta = g.start_angle;
  ArcRotation point;
  point.Start(theta, live.dtheta);
  double boundary = g.start_angle + d * start_quadrant.to_boundary;  // where the piece ends
  io.ReadTime();
  double last_step = io.TimeNow();
  // Every axis's direction is followed, with or without lash on the plane axes: the helix axis
  // has its own, and LastBacklashDir stays true for the moves after the arc.
  if (axes.count == 3) ArcDirection(io, ctx, g.third, g.dz > 0 ? 1 : -1, live.m * t, last_step);
  ArcDirection(io, ctx, g.first, FirstAxisDirection(q, d), live.m * t, last_step);
  ArcDirection(io, ctx, g.second, SecondAxisDirection(q, d), live.m * t, last_step);

  ArcFeedOverride override_request;
  ResultCode result = ResultCode::Ok;
  bool commanded_from_ideal = false;  // an abort from the pause keeps the ideal point
  const double helix_total = g.dz;
  for (bool first_piece = true;; first_piece = false) {
    if (!first_piece) {
      if (live.after_piece <= 0) break;
      q = (q + 4 + d) % 4;
      // Both axes take their directions in the new quadrant: the one that reverses here takes
      // up (unless its first step the new way came before the rounded boundary and took up
      // then); the other keeps its direction.
      ArcDirection(io, ctx, g.first, FirstAxisDirection(q, d), live.m * t, last_step);
      ArcDirection(io, ctx, g.second, SecondAxisDirection(q, d), live.m * t, last_step);
      // Each piece runs from where the arc is to its boundary, so that the rounding of the
      // quarters does not add up to a piece of a few segments beyond the last boundary (and a
      // reversal there that does not happen).
      boundary += d * kQuarter;
      live.piece = SegmentsWithin(d * (boundary - theta) / std::abs(live.dtheta), live.after_piece);
      live.after_piece -= live.piece;
    }
    const PieceStart piece_start{live.m, live.tf, ctx.modal.feed_override};
    live.done = 0;
    live.ramp = 0;
    io.ReadTime();
    double due = io.TimeNow();
    while (live.done < live.piece) {
      WaitUntil(io, ctx.shutdown, due);
      if (ctx.shutdown.Requested()) {
        ctx.problem.Set("User aborted motion");
        result = ResultCode::Aborted;
        break;
      }
      due += t;
      const std::int32_t left = live.piece - live.done;
      if (timing.alpha <= 0) {
        t = live.tf;
      } else if (t > live.tf && left > live.ramp) {
        const double faster = std::sqrt(omega * omega + 2 * timing.alpha * std::abs(live.dtheta));
        t = std::max((faster - omega) / timing.alpha, live.tf);
        omega = faster;
        ++live.ramp;
      } else if (left <= live.ramp || t < live.tf) {
        const double square = omega * omega - 2 * timing.alpha * std::abs(live.dtheta);
        if (square > 0) {
          const double slower = std::sqrt(square);
          t = (omega - slower) / timing.alpha;
          omega = slower;
        } else {  // below one segment's worth of deceleration: hold at the start speed
          t = timing.ts;
          omega = timing.omega_start;
        }
        --live.ramp;
      }
      theta += live.dtheta;
      point.Turn(theta, live.dtheta);
      ideal[g.first - 1] = centre_first + g.radius * point.Cos();
      ideal[g.second - 1] = centre_second + g.radius * point.Sin();
      if (axes.count == 3) ideal[g.third - 1] += helix_total / live.total;
      int dirs[3] = {0, 0, 0};
      bool prepared = false;
      for (int n = 0; n < axes.count; ++n) {
        const int i = axes.axis[n] - 1;
        dirs[n] = StepToward(ideal[i], ctx.state.MachinePosition[i], axes.increment[n]);
        if (dirs[n] != 0 && StepDirection(io, ctx, i + 1, dirs[n], live.m * t, last_step)) {
          WaitUntil(io, ctx.shutdown, last_step + live.m * t);
          due = io.TimeNow() + t;
        }
      }
      for (int n = 0; n < axes.count; ++n) {
        if (dirs[n] == 0) continue;
        io.PrepareStep(axes.axis[n], dirs[n]);
        ctx.state.MachinePosition[axes.axis[n] - 1] += dirs[n] * axes.increment[n];
        prepared = true;
      }
      if (prepared) {
        io.WritePulse();
        io.DelayTicks(io.StepPulseWidth());
        io.WriteOutputs();
        last_step = io.TimeNow();
      }
      ++live.done;

      if (io.ServiceDue()) {
        io.ClearServiceDue();
        const ServiceKey key = PollServiceKeys(ctx);
        if (key.override_step != 0) override_request.Request(key.override_step);
        bool pause = key.pause;
        if (!pause) {
          io.ReadInputs();
          if (io.StopInputActive()) {
            if (!io.LineActive(io::kEmergencyStop)) {
              ctx.problem.Set("Limit switch struck");
              result = ResultCode::Aborted;
              break;
            }
            pause = true;
          }
        }
        if (pause) {
          const bool spindle_ran = StopSpindleForPause(ctx);
          ctx.state.CommandedPosition = ideal;
          ProgramFrom(ctx, ideal);
          ctx.op.RefreshStatus();
          if (AskAfterPause(ctx, spindle_ran) == PauseChoice::Abort) {
            result = ResultCode::Aborted;
            commanded_from_ideal = true;
            break;
          }
          t = timing.ts;
          omega = timing.omega_start;
          live.ramp = 0;
          ctx.op.RefreshStatus();
          io.ReadTime();
          due = io.TimeNow();
        }
      }
      io.ReadTime();
      if (override_request.Busy() && due - io.TimeNow() > 0.4 * timing.tmin) {
        const double before = ctx.modal.feed_override;
        override_request.Advance(ctx.modal.feed_override, live, piece_start, timing.tm, timing.tmin);
        if (ctx.modal.feed_override != before) ctx.op.RefreshStatus();
      }
      // The next segment's wait begins here: on a virtual clock its readings before `due` are
      // idle from this one on.
      if constexpr (requires { io.SkipIdleReads(due, true); }) {
        if (live.done < live.piece) io.SkipIdleReads(due, true);
      }
    }
    if (result != ResultCode::Ok) break;
  }

  if (result == ResultCode::Ok) {
    // A feed override rescales the segment counts by rounding, which can leave the last
    // segment short of the end angle: close the gap at the feed's pace.
    const double end_angle = g.start_angle + d * g.sweep;
    ideal[g.first - 1] = centre_first + g.radius * std::cos(end_angle);
    ideal[g.second - 1] = centre_second + g.radius * std::sin(end_angle);
    if (axes.count == 3) ideal[g.third - 1] = end[g.third - 1];
    for (bool stepped = true; stepped && !ctx.shutdown.Requested();) {
      stepped = false;
      int dirs[3] = {0, 0, 0};
      for (int n = 0; n < axes.count; ++n) {
        const int i = axes.axis[n] - 1;
        dirs[n] = StepToward(ideal[i], ctx.state.MachinePosition[i], axes.increment[n]);
        if (dirs[n] != 0) StepDirection(io, ctx, i + 1, dirs[n], live.m * live.tf, last_step);
      }
      for (int n = 0; n < axes.count; ++n) {
        if (dirs[n] == 0) continue;
        io.PrepareStep(axes.axis[n], dirs[n]);
        ctx.state.MachinePosition[axes.axis[n] - 1] += dirs[n] * axes.increment[n];
        stepped = true;
      }
      if (!stepped) break;
      WaitUntil(io, ctx.shutdown, last_step + live.m * live.tf);
      io.WritePulse();
      io.DelayTicks(io.StepPulseWidth());
      io.WriteOutputs();
      last_step = io.TimeNow();
    }
    ctx.state.CommandedPosition = ideal;
    ProgramFrom(ctx, ideal);
  } else {
    if (!commanded_from_ideal) ctx.state.CommandedPosition = ctx.state.MachinePosition;
    UpdateProgramPosition(ctx);
  }
  ctx.op.RefreshStatus();
  return result;
}

}  // namespace moltrane
