// bench-frame: one frame of play in the largest possible cell (1000 tiles, 100 people of
// whom some are hostile, horses) on the headless backend with `speed` 0, against a frame
// that only does the copies every frame must make; and the per-frame passes alone.
#include <string>

#include "people/people.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/benchmain.h"
#include "world/world.h"

namespace {

using namespace game;

bool setup(bool, const std::string&) {
  if (!benchworld::bringup()) return false;
  benchworld::makeplayer();
  benchworld::enterbigcell();
  for (int k = 0; k < 50; ++k) frame();  // people settle (the hostile ones are walled in)
  return true;
}

// The copies that every frame must make: the view out of the cell bitmap, the screen frame
// over it, and the copy of the back buffer that presenting it makes.
void BM_FrameBaseline(benchmark::State& state) {
  for (auto _ : state) {
    blit(scroll, buffer, x, y, 360, 50, 640, 560);
    draw_sprite(buffer, backdrop, 0, 0);
    plat::present(buffer);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameBaseline)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
  for (auto _ : state) {
    if (frame() != 0) {
      state.SkipWithError("the frame ended the game");
      return;
    }
  }
  if (CurCell != benchworld::BIGCELL) state.SkipWithError("the player left the cell");
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_UpdateTile(benchmark::State& state) {
  for (auto _ : state) {
    updatetile();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateTile)->Unit(benchmark::kNanosecond);

// The move test, the four directions in turn.
void BM_Collision(benchmark::State& state) {
  int d = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(collision(1 + (d++ & 3)));
  }
}
BENCHMARK(BM_Collision)->Unit(benchmark::kNanosecond);

// The people pass: 100 people visited, those in view drawn, the hostile ones in reach trying
// every way to the player.
void BM_UpdateNpcs(benchmark::State& state) {
  for (auto _ : state) {
    updatenpcs();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UpdateNpcs)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchworld::benchmain(argc, argv, setup, true); }
