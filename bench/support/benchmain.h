// The main() of every Google Benchmark program here: takes --world=DIR (the default world's
// run folder; without it, or when it holds no world file, a synthetic world is made in a
// scratch folder), runs the program's set-up in the chosen folder, then the benchmarks.
// A program that must play in the synthetic world's cells (`synthetic`) always gets the
// synthetic data files, with the default world's pictures and sounds when it has them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/benchworld.h"

namespace benchworld {

// Set-up of one program: called in the world folder, before any benchmark runs. false ends
// the program.
using Setup = bool (*)(bool defaultworld, const std::string& worlddir);

inline int benchmain(int argc, char** argv, Setup setup, bool synthetic = false) {
  std::string world;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--world=", 8) == 0)
      world = argv[i] + 8;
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchworld
