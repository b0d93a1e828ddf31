// Whole fuzzed programs through dry verification on the simulated machine (see program_run.h).
#include "program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moltrane::fuzz::RunProgram(moltrane::HeadlessMode::Verify, data, size, 300, 10'000, 20'000'000);
  return 0;
}
