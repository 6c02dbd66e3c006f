// The main() of every Google Benchmark program here: takes --world=DIR (the default world's
// run folder; without it, or when it holds no world file, a synthetic world is made in a
// scratch folder), runs the program's set-up in the chosen folder, then the benchmarks.
// A program that must play in the synthetic world's cells (`synthetic`) always gets the
// synthetic data files, with the default world's pictures and sounds when it has them.
//
// `--instructions=NAME --count=N` runs, after the set-up, the program's operation NAME N
// times through benchcounted() instead of the benchmarks: run under
// `valgrind --tool=callgrind --collect-atstart=no --toggle-collect=benchcounted`, the
// instructions counted are those of the N operations alone (the count a loaded machine
// does not change; bench/run.sh divides it by N). Work the kernel does (reading files,
// faulting pages in) is not counted.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "support/benchworld.h"

namespace benchworld {

// Set-up of one program: called in the world folder, before any benchmark runs. false ends
// the program.
using Setup = bool (*)(bool defaultworld, const std::string& worlddir);

// An operation whose instructions can be counted: `prepare` runs before each (not counted),
// `run` is the operation.
struct Counted {
  const char* name;
  void (*prepare)();
  void (*run)();
};

// Runs one operation; the only code callgrind counts with --toggle-collect=benchcounted.
extern "C" __attribute__((noinline)) inline void benchcounted(void (*run)()) {
  run();
  benchmark::ClobberMemory();
}

inline int runcounted(const Counted* ops, std::size_t nops, const std::string& name, int count) {
  for (std::size_t k = 0; k < nops; ++k) {
    if (name != ops[k].name) continue;
    for (int n = 0; n < count; ++n) {
      if (ops[k].prepare) ops[k].prepare();
      benchcounted(ops[k].run);
    }
    return 0;
  }
  std::fprintf(stderr, "no operation %s to count\n", name.c_str());
  return 2;
}

inline int benchmain(int argc, char** argv, Setup setup, bool synthetic = false,
                     const Counted* ops = nullptr, std::size_t nops = 0) {
  std::string world, counted;
  int count = 1;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--world=", 8) == 0)
      world = argv[i] + 8;
    else if (std::strncmp(argv[i], "--instructions=", 15) == 0)
      counted = argv[i] + 15;
    else if (std::strncmp(argv[i], "--count=", 8) == 0)
      count = std::atoi(argv[i] + 8);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  Scratch scratch;
  bool defaultworld = false;
  std::string dir = enterworld(world, scratch, synthetic, &defaultworld);
  benchmark::AddCustomContext(
      "world", defaultworld ? dir : synthetic && !world.empty() ? "synthetic, pictures of " + world
                                                                : "synthetic");
  if (!setup(defaultworld, world)) {
    std::fprintf(stderr, "set-up failed\n");
    return 1;
  }
  if (!counted.empty()) return runcounted(ops, nops, counted, count);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchworld
