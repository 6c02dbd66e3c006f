// The data files written from the tables and counters in memory. Needs no test framework
// (the fuzz targets and the benchmarks use it too).
#pragma once

namespace testsupport {

// Writes the six data files and "real.ovd" (with `banner` as its line) into the working
// folder from the tables and counters in memory, laid out exactly as the game reads them.
void writeworldfiles(const char* banner = "Test world");

}  // namespace testsupport
