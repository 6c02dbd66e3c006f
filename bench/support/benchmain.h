// The main() of every Google Benchmark program here: takes --world=DIR (the default world's
// run folder; without it, or when it holds no world file, a synthetic world is made in a
// scratch folder), runs the program's set-up in the chosen folder, then the benchmarks.
// A program that must play in the synthetic world's cells (`synthetic`) always gets the
// synthetic data files, with the default world's pictures and sounds when it has them.
#pragma once

#include <benchmark/benchmark.h>
#include <getopt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/benchworld.h"

namespace benchworld {

// Set-up of one program: called in the world folder, before any benchmark runs. false ends
// the program.
using Setup = bool (*)(bool defaultworld, const std::string& worlddir);

inline int benchmain(int argc, char** argv, Setup setup, bool synthetic = false) {
  // --world=DIR is ours; every other argument is Google Benchmark's, passed on as it is.
  static const option longopts[] = {{"world", required_argument, nullptr, 'w'},
                                    {nullptr, 0, nullptr, 0}};
  std::string world;
  std::vector<char*> rest = {argv[0]};
  opterr = 0;
  // "-": the arguments in their order, words among them.
  for (int last = 0;;) {
    const int at = optind;  // the argument being read
    const int c = getopt_long(argc, argv, "-:", longopts, nullptr);
    if (c == 'w') {
      world = optarg;
    } else if (c == ':') {
      std::fprintf(stderr, "--world needs a folder\n");
      return 2;
    } else if (c == -1) {
      rest.insert(rest.end(), argv + at, argv + argc);  // "--" and what follows it
      break;
    } else if (at != last) {  // a group of short options is one argument
      rest.push_back(argv[at]);
    }
    last = at;
  }
  argc = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  argv = rest.data();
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
