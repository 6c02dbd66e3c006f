// bench-frame: one frame of play in the largest possible cell (1000 tiles, 100 people of
// whom some are hostile, horses) and in the start cell (10 x 8 tiles, two people) on the
// headless backend with `speed` 0, against a frame that only does the copies every frame
// must make; and the per-frame passes alone.
#include <string>

#include "people/people.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/benchmain.h"
#include "world/world.h"

namespace {

using namespace game;

// The cell the frames are played in now.
int playing = -1;

// The player in cell `cell` as the set-up left it (the largest cell) or on the start tile
// of the start cell, with the people settled there (the hostile ones are walled in).
void enter(int cell) {
  if (playing == cell) return;
  if (cell == benchworld::BIGCELL) {
    benchworld::enterbigcell();
  } else {
    world.CurCell = cell;
    data.Players.posX = data.Players.posY = 25;
    loadcell();
    world.x = world.y = 0;
  }
  for (int k = 0; k < 50; ++k) frame();
  playing = cell;
}

bool setup(bool, const std::string&) {
  if (!benchworld::bringup()) return false;
  benchworld::makeplayer();
  enter(benchworld::BIGCELL);
  return true;
}

// The copies that every frame must make: the view out of the cell bitmap, the screen around
// it (the frame the backdrop shows there), and the copy of the back buffer that presenting
// it makes.
void copies() {
  blit(world.scroll, shell.buffer, world.x, world.y, 360, 50, 640, 560);
  blit(shell.backdrop, shell.buffer, 0, 0, 0, 0, 1024, 50);
  blit(shell.backdrop, shell.buffer, 0, 610, 0, 610, 1024, 158);
  blit(shell.backdrop, shell.buffer, 0, 50, 0, 50, 360, 560);
  blit(shell.backdrop, shell.buffer, 1000, 50, 1000, 50, 24, 560);
  plat::present(shell.buffer);
}

void BM_FrameBaseline(benchmark::State& state) {
  enter(benchworld::BIGCELL);
  for (auto _ : state) {
    copies();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameBaseline)->Unit(benchmark::kMicrosecond);

void frames(benchmark::State& state, int cell) {
  enter(cell);
  for (auto _ : state) {
    if (frame() != 0) {
      state.SkipWithError("the frame ended the game");
      return;
    }
  }
  if (world.CurCell != cell) state.SkipWithError("the player left the cell");
}

void BM_Frame(benchmark::State& state) { frames(state, benchworld::BIGCELL); }
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_FrameStartCell(benchmark::State& state) { frames(state, benchworld::STARTCELL); }
BENCHMARK(BM_FrameStartCell)->Unit(benchmark::kMicrosecond);

void BM_UpdateTile(benchmark::State& state) {
  enter(benchworld::BIGCELL);
  for (auto _ : state) {
    updatetile();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateTile)->Unit(benchmark::kNanosecond);

// The move test, the four directions in turn.
void BM_Collision(benchmark::State& state) {
  enter(benchworld::BIGCELL);
  int d = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(collision(1 + (d++ & 3)));
  }
}
BENCHMARK(BM_Collision)->Unit(benchmark::kNanosecond);

// The people pass: 100 people visited, those in view drawn, the hostile ones in reach trying
// every way to the player.
void BM_UpdateNpcs(benchmark::State& state) {
  enter(benchworld::BIGCELL);
  for (auto _ : state) {
    updatenpcs();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateNpcs)->Unit(benchmark::kMicrosecond);

// For counting instructions: a frame in either cell, and the copies.
const benchworld::Counted counted[] = {
    {"frame", [] { enter(benchworld::BIGCELL); }, [] { (void)frame(); }},
    {"frame-startcell", [] { enter(benchworld::STARTCELL); }, [] { (void)frame(); }},
    {"copies", [] { enter(benchworld::BIGCELL); }, copies},
};

}  // namespace

int main(int argc, char** argv) {
  return benchworld::benchmain(argc, argv, setup, true, counted, std::size(counted));
}
