// bench-ops: building the largest cell, saving and loading a game through the save and load
// screens (driven by a headless script), one topic script and one quest check with ten
// active quests; each against a baseline of the plain work it must at least do. And one
// music track loaded.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/benchmain.h"
#include "world/world.h"

namespace {

using namespace game;

constexpr char SLOTFILE[] = "Save3.svg";
unsigned char* filebytes = nullptr;  // room for a save file, for the plain read and write

// Loads an input script and starts the headless clock. (A benchmark that reports an error in
// one of several interleaved repetitions upsets the library's statistics: the set-up makes
// sure none has to.)
bool script(const char* text) {
  std::string error;
  if (!headless::load_script(text, &error)) return false;
  headless::start();
  return true;
}

bool setup(bool, const std::string&) {
  if (!benchworld::bringup()) return false;
  benchworld::makeplayer();
  benchworld::enterbigcell();
  for (int k = 0; k < 10; ++k) frame();
  filebytes = static_cast<unsigned char*>(std::aligned_alloc(4096, 1 << 20));
  if (!filebytes) return false;
  std::memset(filebytes, 7, 1 << 20);
  // The slot the load benchmarks read, whichever benchmark runs first.
  if (!script("0 down 3\n+100 up 3\n+200 end\n")) return false;
  savegame();
  return headless::messages().empty();
}

// --- building the largest cell ---

// The drawing a build must do: the loading picture shown, a new cell bitmap, every ground
// frame copied into it, and the static and activator frames that show something drawn
// with their mask.
void BM_LoadCellBaseline(benchmark::State& state) {
  const Cell& c = world.Cells[benchworld::BIGCELL];
  const int w = c.width, size = c.width * c.height;
  for (auto _ : state) {
    blit(shell.loading, shell.buffer, 0, 0, 105, 80, shell.loading->w, shell.loading->h);
    plat::present(shell.buffer);
    clear_to_color(shell.buffer, 0);
    BITMAP* b = create_bitmap(w * TILE, c.height * TILE);
    for (int n = 0; n < size; ++n) {
      int f = c.tileMap[n];
      blit(shell.tiles, b, f % 4 * TILE, f / 4 * TILE, n % w * TILE, n / w * TILE, TILE, TILE);
    }
    for (int n = 0; n < size; ++n) {
      int s = c.staticMap[n], a = c.activatorMap[n];
      if (s > 0)
        masked_blit(shell.statics, b, s % 4 * TILE, s / 4 * TILE, n % w * TILE, n / w * TILE, TILE,
                    TILE);
      if (a > 0 && !isplacement(a))
        masked_blit(shell.activators, b, a % 4 * TILE, a / 4 * TILE, n % w * TILE, n / w * TILE,
                    TILE, TILE);
    }
    destroy_bitmap(b);
  }
}
BENCHMARK(BM_LoadCellBaseline)->Unit(benchmark::kMicrosecond);

void BM_LoadCell(benchmark::State& state) {
  for (auto _ : state) {
    world.CurCell = benchworld::BIGCELL;
    loadcell();
  }
}
BENCHMARK(BM_LoadCell)->Unit(benchmark::kMicrosecond);

// --- saving and loading ---

// What any save that survives a crash must do: write the bytes to a new file, flush it to
// the disk, and rename it over the slot.
void BM_SaveBaseline(benchmark::State& state) {
  for (auto _ : state) {
    int fd = ::open("plain.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, filebytes, SAVESIZE) != SAVESIZE || ::fsync(fd) != 0) {
      state.SkipWithError("cannot write");
      return;
    }
    ::close(fd);
    std::rename("plain.tmp", "plain.svg");
  }
}
BENCHMARK(BM_SaveBaseline)->Unit(benchmark::kMicrosecond);

// The save screen: the panel, the digit 3, the slot written (the old one kept as a backup).
void BM_Save(benchmark::State& state) {
  for (auto _ : state) {
    if (!script("0 down 3\n+100 up 3\n+200 end\n")) {
      state.SkipWithError("bad script");
      return;
    }
    savegame();
  }
  if (!headless::messages().empty()) state.SkipWithError(headless::messages().back().c_str());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// What a load must at least do: read the file, and build the cell it was saved in.
void BM_LoadBaseline(benchmark::State& state) {
  for (auto _ : state) {
    int fd = ::open(SLOTFILE, O_RDONLY);
    if (fd < 0 || ::read(fd, filebytes, SAVESIZE) != SAVESIZE) {
      state.SkipWithError("cannot read the save");
      return;
    }
    ::close(fd);
    world.CurCell = benchworld::BIGCELL;
    loadcell();
  }
}
BENCHMARK(BM_LoadBaseline)->Unit(benchmark::kMicrosecond);

// The load screen: the panel, the digit 3, the file checked and applied, its cell built.
void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    if (!script("0 down 3\n+100 up 3\n+200 end\n")) {
      state.SkipWithError("bad script");
      return;
    }
    if (loadgame() != 1) {
      state.SkipWithError("the game was not loaded");
      return;
    }
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// --- scripts and quests ---

void tenquests() {
  data.Players.questCount = benchworld::QUESTCOUNT;
  for (int k = 0; k < benchworld::QUESTCOUNT; ++k) {
    data.Players.activeQuests[k] = benchworld::FIRSTQUEST + k;
    data.Players.questStages[benchworld::FIRSTQUEST + k] = 1 + k % 4;
  }
}

// A topic script that tests, pays, writes a journal entry and adds a quest, then the quest
// check it ends with (ten active quests); what it changed is put back after each run.
void BM_DoScript(benchmark::State& state) {
  tenquests();
  const int32_t gold = data.Players.gold, entries = data.Players.journalCount;
  for (auto _ : state) {
    doscript(benchworld::SCRIPTTOPIC);
    data.Players.gold = gold;
    data.Players.journalCount = entries;
    data.Players.questCount = benchworld::QUESTCOUNT;
  }
}
BENCHMARK(BM_DoScript)->Unit(benchmark::kMicrosecond);

void BM_QuestCheck(benchmark::State& state) {
  tenquests();
  for (auto _ : state) {
    quest_check();
    benchmark::ClobberMemory();
  }
  if (data.Players.questCount != benchworld::QUESTCOUNT) state.SkipWithError("a quest moved on");
}
BENCHMARK(BM_QuestCheck)->Unit(benchmark::kMicrosecond);

// One music track read and freed again: what a change of track would wait for if only the
// playing track were held (the game holds all three).
void BM_LoadTrack(benchmark::State& state) {
  for (auto _ : state) {
    SAMPLE* s = plat::load_sound("kesh.wav");
    if (!s) {
      state.SkipWithError("kesh.wav does not load");
      return;
    }
    plat::destroy_sound(s);
  }
}
BENCHMARK(BM_LoadTrack)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchworld::benchmain(argc, argv, setup, true); }
