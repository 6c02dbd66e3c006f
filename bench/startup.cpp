// bench-startup: start-up to the first picture of the main menu (data files, every picture
// and sound, cell 0, the splash with its rests taking no time on the headless clock)
// against reading every file that start-up reads into memory, and against new memory of
// the size of what it leaves held, written once. Each start-up begins as a
// new process's would: the tables' pages not resident (bench/run.sh also fixes the C
// library's threshold for giving large blocks their own pages at its start value, so that
// pictures freed by the last start-up do not lend their memory to the next).
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/benchmain.h"

namespace {

using namespace game;

// The files start-up reads: the data files, the banner, and the pictures and sounds; not the
// panels and sheets that screens load later for themselves, nor save files.
std::vector<std::string> files;
char* sink = nullptr;
std::size_t sinksize = 0;
std::size_t freshbytes = 0;  // the pictures and sounds held on the main menu

bool startupfile(const std::string& name) {
  static const char* const later[] = {"barter.bmp",  "saveg.bmp",   "pword.bmp",  "levelup.bmp",
                                      "FHheads.bmp", "FEheads.bmp", "FOheads.bmp", "FDheads.bmp",
                                      "FGEheads.bmp", "FTorso.bmp"};
  for (const char* l : later)
    if (name == l) return false;
  std::string ext = std::filesystem::path(name).extension().string();
  return ext == ".ovd" || ext == ".bmp" || ext == ".wav";
}

// The splash presents five pictures; the sixth is the main menu's first.
constexpr int MENUFRAME = 6;

// Puts the game back to program start: pictures released, every global reset, the data
// files' tables not resident.
void teardown() {
  quit();
  resetall();
  benchworld::untouchedtables();
}

bool tomenu() {
  headless::clear_script();
  headless::start();
  headless::set_frame_limit(MENUFRAME);
  bool ok = false;
  try {
    if (startup()) {
      splashs();
      mainmenu();
    }
  } catch (const headless::ScriptEnd&) {
    ok = headless::frames() == MENUFRAME;
  }
  headless::set_frame_limit(0);
  return ok;
}

bool setup(bool, const std::string&) {
  std::size_t largest = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    std::string name = e.path().filename().string();
    if (!e.is_regular_file() || !startupfile(name)) continue;
    files.push_back(name);
    largest = std::max<std::size_t>(largest, e.file_size());
  }
  std::sort(files.begin(), files.end());
  sinksize = (largest + 4096) / 4096 * 4096;
  sink = static_cast<char*>(std::aligned_alloc(4096, sinksize));
  if (!sink) return false;
  std::memset(sink, 1, sinksize);
  benchmark::AddCustomContext("startup files", std::to_string(files.size()));
  teardown();
  if (!tomenu()) return false;
  benchworld::Held h = benchworld::held();
  freshbytes = static_cast<std::size_t>(h.pictures + h.sounds) * 1024;
  benchmark::AddCustomContext("pictures and sounds held on the main menu",
                              std::to_string(freshbytes >> 10) + " KiB");
  return true;
}

void BM_ReadStartupFiles(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const std::string& f : files) {
      int fd = ::open(f.c_str(), O_RDONLY);
      if (fd < 0) {
        state.SkipWithError("cannot open a file");
        return;
      }
      ssize_t n;
      while ((n = ::read(fd, sink, sinksize)) > 0) bytes += static_cast<std::size_t>(n);
      ::close(fd);
    }
    benchmark::DoNotOptimize(sink);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadStartupFiles)->Unit(benchmark::kMillisecond);

// New memory of the size of the pictures and sounds start-up leaves held, written once and
// given back: what making them costs whatever is written into them.
void BM_FreshMemory(benchmark::State& state) {
  for (auto _ : state) {
    void* p = mmap(nullptr, freshbytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      state.SkipWithError("no memory");
      return;
    }
    std::memset(p, 1, freshbytes);
    benchmark::ClobberMemory();
    munmap(p, freshbytes);
  }
}
BENCHMARK(BM_FreshMemory)->Unit(benchmark::kMillisecond);

void BM_StartupToMenu(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    teardown();
    state.ResumeTiming();
    if (!tomenu()) {
      state.SkipWithError("start-up did not reach the main menu");
      return;
    }
  }
}
BENCHMARK(BM_StartupToMenu)->Unit(benchmark::kMillisecond);

const benchworld::Counted counted[] = {
    {"startup", teardown, [] { (void)tomenu(); }},
};

}  // namespace

int main(int argc, char** argv) {
  return benchworld::benchmain(argc, argv, setup, false, counted, std::size(counted));
}
