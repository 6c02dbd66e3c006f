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
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
  // --world=DIR, --instructions=NAME and --count=N are ours; every other argument is Google
  // Benchmark's, passed on as it is.
  static const option longopts[] = {{"world", required_argument, nullptr, 'w'},
                                    {"instructions", required_argument, nullptr, 'i'},
                                    {"count", required_argument, nullptr, 'n'},
                                    {nullptr, 0, nullptr, 0}};
  std::string world, counted;
  int count = 1;
  std::vector<char*> rest = {argv[0]};
  opterr = 0;
  // "-": the arguments in their order, words among them.
  for (int last = 0;;) {
    const int at = optind;  // the argument being read
    const int c = getopt_long(argc, argv, "-:", longopts, nullptr);
    if (c == 'w') {
      world = optarg;
    } else if (c == 'i') {
      counted = optarg;
    } else if (c == 'n') {
      count = std::atoi(optarg);
    } else if (c == ':') {
      std::fprintf(stderr, "%s needs a value\n", argv[at]);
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
  if (!counted.empty()) return runcounted(ops, nops, counted, count);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchworld
