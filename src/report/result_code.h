#pragma once
// The 16-bit result of every operation and block. The numbers are printed by the headless runs
// and compared by callers, so they never change.
#include <cstdint>

namespace moltrane {

enum class ResultCode : std::int16_t {
  Ok = 0,             // success
  Aborted = 1,        // the operator aborted (Esc, an Abort button)
  Problem = 2,        // the operation failed; a run stops
  Warning = 3,        // finished with a remark; a run continues
  Critical = 4,       // critical error; a run stops
  Stopped = 5,        // a program end was reached in an edit window
  M00Abort = 6,       // running from disk
  M01Abort = 7,
  M02End = 8,
  M06Abort = 9,
  M30End = 10,
  Unimplemented = 11  // unknown G or M code
};

constexpr int ToInt(ResultCode code) { return static_cast<int>(code); }

}  // namespace moltrane
