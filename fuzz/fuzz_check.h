#pragma once
// A broken invariant ends the input as a crash the fuzzer keeps, with the condition named on
// standard error so the crash file says which one.
#include <cstdio>

#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);          \
      __builtin_trap();                                                                     \
    }                                                                                       \
  } while (false)
