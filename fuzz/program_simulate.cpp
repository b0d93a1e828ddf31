// Whole fuzzed programs run once on the simulated machine, bounded by a budget of clock readings
// (see program_run.h).
#include "program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moltrane::fuzz::RunProgram(moltrane::HeadlessMode::Simulate, data, size, 300, 10'000, 30'000);
  return 0;
}
