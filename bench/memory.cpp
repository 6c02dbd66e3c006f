// bench-memory: the memory of a long game. Makes a character through the real menus on the
// headless backend, plays 100,000 frames (walking by a fixed pattern, across cell edges),
// then changes cell 1,000 times, and reads its own resident and peak resident memory
// (VmRSS, VmHWM) along the way, each time against what the game holds then (the floor:
// the tables' non-zero pages, live pictures and sounds, the backend's frame copy, the
// program's and libraries' pages): on the main menu, in play, after every cell. It also counts the heap allocations made while playing,
// by wrapping the C allocator: nothing should allocate in a frame.
//
// usage: bench-memory [--world=DIR] [--frames=N] [--cells=N]
// Prints one "key value" line per figure (sizes in KiB).
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <getopt.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/benchworld.h"
#include "support/heapcount.h"  // every malloc-family call counted
#include "world/world.h"

using heapcount::allocations;
using heapcount::counting;

namespace {

using namespace game;

// New game through the menus: New, the name, male, the first race and yes, the first class.
const char* const creation =
    "5000 click 500 270 100\n"  // after the splash (4.1 s on the clock)
    "+600 type bench\n"
    "+100 tap ENTER\n"
    "+300 type m\n"
    "+300 click 500 200 100\n"
    "+500 click 600 420 100\n"
    "+500 click 400 410 100\n"
    "+5000 end\n";

void report(const char* what, long value) { std::printf("%s %ld\n", what, value); }

// Resident memory at `where` against what the game holds there (benchworld::held()).
void reportheld(const char* where) {
  benchworld::Held h = benchworld::held();
  long rss = benchworld::vmrss();
  std::printf("%s_rss_kib %ld\n", where, rss);
  std::printf("%s_floor_kib %ld\n", where, h.total());
  std::printf("%s_data_kib %ld\n", where, h.data);
  std::printf("%s_pictures_kib %ld\n", where, h.pictures);
  std::printf("%s_sounds_kib %ld\n", where, h.sounds);
  std::printf("%s_backend_kib %ld\n", where, h.backend);
  std::printf("%s_files_kib %ld\n", where, h.files);
}

// Frames of play between two emptyings of the headless backend's own logs (the sounds it
// records for tests grow with play; the real backend keeps none).
constexpr int WINDOW = 1000;
// A screen that never ends while playing presents over and over: the run stops after this
// many pictures in one window instead of waiting for ever.
constexpr int STUCK = 20 * WINDOW;

struct Walker {
  unsigned state = 12345;
  int key = KEY_D, left = 0;
  // The key held in the next frame: a direction, held for 1..12 frames, then another.
  int next() {
    if (left-- <= 0) {
      state = state * 1103515245u + 12345u;
      static const int keys[4] = {KEY_D, KEY_S, KEY_A, KEY_W};
      key = keys[(state >> 16) % 4];
      left = 1 + static_cast<int>((state >> 8) % 12);
    }
    return key;
  }
};

// J pressed now and then (every five seconds on the clock), as a player reads the journal:
// a quest that writes an entry opens the journal, which waits for J. The clock never gets
// near the end of this script while frames go on; it does if the game waits in a screen
// that draws nothing new.
std::string journaltaps() {
  std::string s;
  for (int t = 2000; t < 900000; t += 5000) s += std::to_string(t) + " down J\n+30 up J\n";
  return s + "3600000 end\n";
}

// Starts a window: the clock at 0, the taps from the start, the logs emptied.
void newwindow() {
  headless::start();
  headless::set_frame_limit(STUCK);
}

bool play(int frames, Walker& walker, int* cellchanges) {
  for (int f = 0; f < frames; ++f) {
    if (f % WINDOW == 0) newwindow();
    int key = walker.next();
    for (int k : {KEY_D, KEY_S, KEY_A, KEY_W}) headless::set_key(k, k == key);
    data.Players.health = data.Players.maxHealth;  // the walk is not about dying
    int before = world.CurCell;
    if (frame() != 0) return false;
    if (world.CurCell != before) ++*cellchanges;
  }
  for (int k : {KEY_D, KEY_S, KEY_A, KEY_W}) headless::set_key(k, false);
  return true;
}

int run(int frames, int cells) {
  newwindow();
  headless::set_frame_limit(0);
  std::string error;
  if (!headless::load_script(creation, &error)) return 1;
  headless::start();
  if (!startup()) return 1;
  splashs();
  reportheld("menu");  // what the main menu shows is loaded; it draws its first picture next
  if (mainmenu() != 1) {
    std::fprintf(stderr, "bench-memory: no character was made\n");
    return 1;
  }
  startplay();
  if (!headless::load_script(journaltaps(), &error)) return 1;
  // The first frame opens the journal on its welcome entries: J closes it.
  newwindow();
  headless::set_key(KEY_J, true);
  frame();
  headless::set_key(KEY_J, false);
  report("startup_rss_kib", benchworld::vmrss());
  report("startup_hwm_kib", benchworld::vmhwm());

  Walker walker;
  int changes = 0;
  const int first = frames < 1000 ? frames : 1000;
  if (!play(first, walker, &changes)) return 1;
  report("frames", first);
  report("frames1k_rss_kib", benchworld::vmrss());
  report("frames1k_hwm_kib", benchworld::vmhwm());
  reportheld("play");

  allocations = 0;
  changes = 0;
  counting = true;
  if (!play(frames - first, walker, &changes)) return 1;
  counting = false;
  report("frames_total", frames);
  report("walk_cell_changes", changes);  // in the counted frames
  report("frames_allocations", static_cast<long>(allocations));
  report("journal_entries", data.Players.journalCount);
  report("framesall_rss_kib", benchworld::vmrss());
  report("framesall_hwm_kib", benchworld::vmhwm());

  // Cell changes: every cell that can be built in turn, as a door or an edge would enter it,
  // with a frame of play in each (a quest's entry on entering a cell opens the journal,
  // which the next tap of J closes).
  std::vector<int> buildable;
  for (int c = 0; c < CELLS; ++c)
    if (game::buildable(c)) buildable.push_back(c);
  if (buildable.empty()) return 1;
  allocations = 0;
  counting = true;
  const int CELLSFIRST = static_cast<int>(std::min<std::size_t>(100, buildable.size() * 2));
  long worst = 0;  // the most resident memory above what was held, after any cell so far
  int worstcell = -1;
  for (int k = 0; k < cells; ++k) {
    if (k % WINDOW == 0) newwindow();
    world.oldcell = world.CurCell;
    world.CurCell = buildable[static_cast<std::size_t>(k) % buildable.size()];
    data.Players.posX = data.Players.posY = 25;
    loadcell();
    placeview();
    data.Players.health = data.Players.maxHealth;
    if (frame() != 0) return 1;
    if (k < CELLSFIRST) {
      long over = benchworld::vmrss() - benchworld::held().total();
      if (over > worst || worstcell < 0) {
        worst = over;
        worstcell = world.CurCell;
      }
    }
    // Every cell has been built at least once by now: any later rise would be growth.
    if (k + 1 == CELLSFIRST) {
      report("cells_first", CELLSFIRST);
      report("cellsfirst_hwm_kib", benchworld::vmhwm());
    }
  }
  counting = false;
  report("cell_changes", cells);
  report("cells_buildable", static_cast<long>(buildable.size()));
  report("cells_allocations", static_cast<long>(allocations));
  report("cells_rss_kib", benchworld::vmrss());
  report("cells_hwm_kib", benchworld::vmhwm());
  report("cells_worst_over_floor_kib", worst);
  report("cells_worst_cell", worstcell);
  reportheld("tour");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
  std::string worlddir;
  int frames = 100000, cells = 1000;
  static const option longopts[] = {{"world", required_argument, nullptr, 'w'},
                                    {"frames", required_argument, nullptr, 'f'},
                                    {"cells", required_argument, nullptr, 'c'},
                                    {nullptr, 0, nullptr, 0}};
  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv, "-:", longopts, nullptr);
    if (c == -1 && optind == argc) break;
    if (c == 'w') {
      worlddir = optarg;
    } else if (c == 'f') {
      frames = std::atoi(optarg);
    } else if (c == 'c') {
      cells = std::atoi(optarg);
    } else {
      std::fprintf(stderr, "usage: bench-memory [--world=DIR] [--frames=N] [--cells=N]\n");
      return 2;
    }
  }
  benchworld::Scratch scratch;
  bool defaultworld = false;
  std::string dir = benchworld::enterworld(worlddir, scratch, false, &defaultworld);
  std::printf("world %s\n", defaultworld ? dir.c_str() : "synthetic");
  try {
    int status = run(frames, cells);
    if (status != 0) std::fprintf(stderr, "bench-memory: the run failed\n");
    return status;
  } catch (const headless::ScriptEnd&) {
    std::fflush(stdout);
    std::fprintf(stderr, "bench-memory: the game stayed in a screen (CurCell %d)\n",
                 static_cast<int>(game::world.CurCell));
    return 1;
  }
}
