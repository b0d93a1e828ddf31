#pragma once
// The one clock of the system: a free-running count of ticks (1/1 193 179.9704 s) read by
// polling. Every step pulse, ramp, dwell and timeout is timed against it.
#include <algorithm>
#include <cstdint>

#include "platform/realtime.h"
#include "platform/shutdown_request.h"
#include "platform/tick_source.h"

namespace moltrane {

constexpr double TicksPerSecond = kTicksPerSecond;

class TimeBase {
 public:
  explicit TimeBase(TickSource& source, const ShutdownRequest* shutdown = nullptr)
      : source_(&source),
        virtual_(dynamic_cast<VirtualTickSource*>(&source)),
        shutdown_(shutdown),
        short_counter_(source.CounterBits() < 64),
        may_skip_(source.CounterBits() == 64 && !source.RealTime()) {}

  // Zeroes the count; from here on it only grows.
  void StartTimeBase();
  // Leaves the clock as the system had it. Nothing to reprogram on this platform.
  void RestoreTimer() {}
  // Takes a reading: updates TimeNow and raises ServiceDue each time the count passes a
  // multiple of 65536 ticks. A 16-bit source is extended by counting its wraps.
  void ReadTime() {
    const std::uint64_t raw = virtual_ != nullptr ? virtual_->Read() : source_->Read();
    if (short_counter_) {
      ExtendShortCount(raw);
      return;
    }
    const std::uint64_t next = raw - origin_;
    if ((next >> 16) != (count_ >> 16)) ServiceDue = true;
    count_ = next;
    // A count below 2^63 (a million years): the signed conversion is the one instruction.
    TimeNow = static_cast<double>(static_cast<std::int64_t>(count_));
  }
  // Waits |ms| milliseconds; 0 returns after one reading. Waits longer than a few
  // milliseconds sleep on a real clock; a virtual clock jumps to the end, or to the next
  // scheduled event on the way. A shut-down request ends the wait early.
  void DelayMs(std::int32_t ms);
  // Waits |n| ticks (step pulse widths); ends early on a shut-down request.
  void DelayTicks(std::int32_t n);
  // Lets about a millisecond pass between two polls of a slow input (a PLC answer, a clamp
  // sensor): a real clock sleeps, so a long wait leaves the processor free, and a virtual one
  // advances at once. Not for the step loop, which spins.
  void PollPause();
  // The pause between two polls of a wait that ends at `target` (ticks) unless a key ends it
  // first (a dwell): a real clock sleeps about a millisecond, never past the target; a virtual
  // clock jumps to the target, or to the next scheduled event (a key) if that comes first.
  // A wait that watches an input line uses PollPause: inputs change without an event.
  void PollPauseUntil(double target);

  // A clock whose idle readings may be skipped (virtual, 64 bits): SkipIdleReads does something.
  bool SkipsIdleReads() const { return may_skip_; }
  // For a loop whose passes change nothing until `due` (ticks): moves the count on so that the
  // next reading is the first one a pass-by-pass loop would take after `due` (at or after it
  // when `at_due`), but never beyond the first one that raises ServiceDue. The loop sees the
  // same readings wherever anything happens. A loop that `watches_inputs` on every pass is
  // also not moved beyond the first reading at which the inputs may have changed.
  // Inline: the step loop and the arc loop call it on every pass that steps nothing.
  void SkipIdleReads(double due, bool at_due = false, bool watches_inputs = false) {
    if (!may_skip_ || !(due >= TimeNow)) return;
    const std::uint64_t skip_ticks = SkippableReadTicks();
    if (skip_ticks == 0) return;
    // The first reading past `due` (or at it), and the first one into the next block of 65536
    // ticks, whichever comes first. One tick a reading, the common clock, needs no division.
    const double ahead = skip_ticks == 1 ? due - TimeNow : (due - TimeNow) / static_cast<double>(skip_ticks);
    const std::uint64_t next_block = ((count_ >> 16) + 1) << 16;
    const std::uint64_t to_block =
        skip_ticks == 1 ? next_block - count_ : (next_block - count_ + skip_ticks - 1) / skip_ticks;
    // At most 65536 readings: signed conversions, each one instruction, are exact.
    auto reads = static_cast<std::int64_t>(to_block);
    if (ahead < static_cast<double>(reads)) {
      const auto whole = static_cast<std::int64_t>(ahead);  // 0 <= ahead: its whole part
      const bool on_reading = static_cast<double>(whole) == ahead;
      const std::int64_t to_due = at_due ? std::max<std::int64_t>(1, on_reading ? whole : whole + 1) : whole + 1;
      reads = std::min(to_due, reads);
    }
    std::uint64_t skip = static_cast<std::uint64_t>(reads);
    if (watches_inputs && skip > 1) skip = ReadsBeforeInputsChange(skip, skip_ticks);
    if (skip > 1) SkipReads(skip - 1);
  }
  // For a wait whose every pass reads the inputs and then the time, and ends on a change of
  // the inputs or once TimeNow passes `deadline`: skips the passes that would read the inputs
  // as the last one did and end nothing. The inputs were read one reading ago.
  void SkipWhileInputsSteady(double deadline);

  // Ticks since StartTimeBase, a whole number. Changed only by ReadTime.
  double TimeNow = 0;
  // Raised by ReadTime about every 54.9 ms; the motion loops clear it and poll keys and inputs.
  bool ServiceDue = false;
  // Mean ticks between two readings, measured at start-up; 1.0 until measured.
  double MeanReadLatency = 1.0;

  std::uint64_t Count() const { return count_; }
  TickSource& Source() { return *source_; }
  void SetSource(TickSource& source) {
    source_ = &source;
    virtual_ = dynamic_cast<VirtualTickSource*>(&source);
    StartTimeBase();
  }
  void SetShutdownRequest(const ShutdownRequest* shutdown) { shutdown_ = shutdown; }
  bool ShutdownRequested() const { return shutdown_ != nullptr && shutdown_->Requested(); }
  // Real-time priority held by StepTimingScope around the timing of steps; null: none.
  RealTimeScheduling* realtime = nullptr;

 private:
  void WaitUntil(double target);
  void ExtendShortCount(std::uint64_t raw);
  std::uint64_t SkippableReadTicks() const {
    return virtual_ != nullptr ? virtual_->SkippableReadTicks() : source_->SkippableReadTicks();
  }
  // `reads`, or fewer so that the last one is the first at or after the inputs may change; 0
  // when they may change at once.
  std::uint64_t ReadsBeforeInputsChange(std::uint64_t reads, std::uint64_t skip_ticks) const;
  void SkipReads(std::uint64_t reads) {
    if (virtual_ != nullptr) virtual_->SkipReads(reads);
    else source_->SkipReads(reads);
  }
  // Ticks a virtual clock may sleep so that the reading after the sleep reaches `left` ticks
  // ahead (it adds at least one tick); a 16-bit counter never moves a whole wrap unread.
  std::uint64_t VirtualSleepTicks(double left) const;

  TickSource* source_;
  // The same source when it is the virtual clock, read without a virtual call: the step loop
  // and the arc loop read the time on every pass.
  VirtualTickSource* virtual_;
  const ShutdownRequest* shutdown_;
  std::uint64_t origin_ = 0;  // source reading at StartTimeBase (full sources)
  std::uint64_t count_ = 0;   // extended count since StartTimeBase
  bool short_counter_ = false;  // a 16-bit source, extended by counting its wraps
  bool may_skip_ = false;  // a virtual 64-bit source: its readings may be skippable
};

}  // namespace moltrane
