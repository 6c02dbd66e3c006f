// bench-world DIR: writes a synthetic run folder (data files, placeholder pictures and
// sounds) for the measurements that run the real game before the default world exists.
#include <cstdio>
#include <memory>

#include "support/benchworld.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench-world DIR\n");
    return 2;
  }
  if (!benchworld::makefolder(argv[1])) {
    std::fprintf(stderr, "bench-world: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
