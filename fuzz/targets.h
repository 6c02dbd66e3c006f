// The game's fuzz targets (docs/fuzzing.md), each a setup made once per process and a run
// for each input. The fuzz programs (fuzz/main.cpp) and the restore check
// (tests/robustness/restore_check.cpp) both drive them through this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

struct Target {
  const char* name;
  void (*setup)();  // makes the working folder and the state kept for every input
  void (*run)(const uint8_t* data, std::size_t size);  // one input, from the kept state
};

// The target of that name, or null.
const Target* findtarget(const char* name);

// Sets `t` up (once) and keeps the state it made.
void setup(const Target& t);
// Puts the kept state back and runs one input.
void runinput(const Target& t, const uint8_t* data, std::size_t size);

}  // namespace fuzz
