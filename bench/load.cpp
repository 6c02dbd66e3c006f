// bench-load: reading the six data files into their tables (loadmap), the first time in a
// run and again, against a plain read of the same bytes into memory, the physical limit of
// loading them.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "data/data.h"
#include "support/benchmain.h"

namespace {

std::vector<std::string> files;
// Room for every file, each at a page boundary (a read runs at full speed when its target
// is aligned like the file's pages), touched before timing.
struct Sink {
  char* data = nullptr;
  std::size_t size = 0;
  std::vector<std::size_t> at;  // where each file goes
} sink;
std::size_t bytes = 0;  // of all the files

bool setup(bool, const std::string&) {
  files = {game::data.FileName, "OBJECTS.ovd", "PEOPLE.ovd", "TALK.ovd", "Magic.ovd", "Quests.ovd"};
  constexpr std::size_t page = 4096;
  for (const std::string& f : files) {
    struct stat st;
    if (stat(f.c_str(), &st) != 0) return false;
    sink.at.push_back(sink.size);
    sink.size += (static_cast<std::size_t>(st.st_size) + page) / page * page;
    bytes += static_cast<std::size_t>(st.st_size);
  }
  sink.data = static_cast<char*>(std::aligned_alloc(page, sink.size));
  if (!sink.data) return false;
  std::memset(sink.data, 1, sink.size);
  return game::loadmap() == 1;  // the tables are touched once before timing, as the sink is
}

// open, read until the end, close: each file straight into its part of one buffer.
void BM_PlainRead(benchmark::State& state) {
  for (auto _ : state) {
    for (std::size_t k = 0; k < files.size(); ++k) {
      int fd = ::open(files[k].c_str(), O_RDONLY);
      if (fd < 0) {
        state.SkipWithError("cannot open a data file");
        return;
      }
      std::size_t at = sink.at[k], end = k + 1 < files.size() ? sink.at[k + 1] : sink.size;
      ssize_t n;
      while (at < end && (n = ::read(fd, sink.data + at, end - at)) > 0)
        at += static_cast<std::size_t>(n);
      ::close(fd);
    }
    benchmark::DoNotOptimize(sink.data);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// The first load of a run: the tables as a new process has them (not resident).
void BM_LoadmapFirst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    benchworld::untouchedtables();
    state.ResumeTiming();
    if (game::loadmap() != 1) {
      state.SkipWithError("loadmap failed");
      return;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LoadmapFirst)->Unit(benchmark::kMillisecond);

// Loading again (a script's stage command reads the world file again) into tables loaded
// before.
void BM_Loadmap(benchmark::State& state) {
  for (auto _ : state) {
    if (game::loadmap() != 1) {
      state.SkipWithError("loadmap failed");
      return;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Loadmap)->Unit(benchmark::kMillisecond);

const benchworld::Counted counted[] = {
    {"loadmap", nullptr, [] { (void)game::loadmap(); }},
};

}  // namespace

int main(int argc, char** argv) {
  return benchworld::benchmain(argc, argv, setup, false, counted, std::size(counted));
}
