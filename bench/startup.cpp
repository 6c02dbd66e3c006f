// bench-startup: start-up to the first picture of the main menu (data files, every picture
// and sound, cell 0, the splash with its rests taking no time on the headless clock)
// against reading every file that start-up reads into memory.
#include <fcntl.h>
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

// Puts the game back to program start: pictures released, every global reset.
void teardown() {
  quit();
  resetall();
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
  return tomenu();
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
