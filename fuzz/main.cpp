// One of the game's fuzz targets (fuzz/targets.cpp) as a libFuzzer program: it sets up and
// keeps its state once, and puts it back before every input. Which target, FUZZ_TARGET says
// when it is built.
#include <cstdlib>

#include "targets.h"

#ifndef FUZZ_TARGET
#error "FUZZ_TARGET names the target"
#endif

namespace {
const fuzz::Target* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  target = fuzz::findtarget(FUZZ_TARGET);
  if (!target) std::abort();
  fuzz::setup(*target);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::runinput(*target, data, size);
  return 0;
}
