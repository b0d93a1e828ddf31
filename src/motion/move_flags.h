#pragma once
// The move flags callers pass to MoveTo and RunSteps, and the step loop's own result codes.
#include <cstdint>

namespace moltrane {

namespace move_flags {
constexpr std::uint16_t kNoPositionUpdate = 1;  // the caller counts the steps itself
constexpr std::uint16_t kRapid = 2;             // traverse: feed 2000, override ignored
constexpr std::uint16_t kIgnoreLimits = 4;
constexpr std::uint16_t kHomingBit = 8;
constexpr std::uint16_t kHoming = 9;  // homing is always with kNoPositionUpdate
constexpr std::uint16_t kSpindleSync = 16;
constexpr std::uint16_t kStopOnProbe = 32;

constexpr bool Has(std::uint16_t flags, std::uint16_t bits) { return (flags & bits) == bits; }
}  // namespace move_flags

// What RunSteps reports; MoveTo turns it into the operator's result.
enum class StepResult : std::uint8_t {
  Done = 0,
  Aborted = 1,
  LimitStruck = 2,
  ProbeStopped = 3,
  SyncFailed = 4,
  Replan = 5,  // the operator chose Continue after a pause
};

}  // namespace moltrane
