// The synthetic world of the benchmarks, written with the game's own records, and the game
// brought up on it (or on the default world's run folder) on the headless backend.
#include "support/benchworld.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

#include "dialogue/dialogue.h"
#include "items/items.h"
#include "people/people.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "support/assets.h"
#include "support/worldfiles.h"
#include "world/world.h"

namespace benchworld {

using namespace game;

namespace {

// Zero-fills the whole field first, so no bytes of an older, longer text remain. Text that doesn't
// fit is cut to size - 1 bytes, which leaves the last zero as terminator.
void setname(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::size_t n = std::strlen(text);
  std::memcpy(field, text, n < size ? n : size - 1);
}

// Ground frames without walls, for variety; 24 cannot be entered from any side.
constexpr int floors[5] = {0, 9, 10, 11, 12};
constexpr int SOLID = 24;

// The top-left corner of the largest cell, the view and a little more: # ground that cannot
// be entered, H a hostile person (each walled in on every side, so that it tries every way
// to the player in every frame without ever reaching it), p a peaceful person, b a body,
// h r a horse, P the player's tile. The rest of the cell is filled by rule below.
const char* const bigcorner[] = {
    "#H#.p.#H#.",
    ".#.p.p.#..",
    "p#p.p.p.p.",
    "#H#P.#.p..",
    ".#.p#H#.p.",
    "hrp.b#b.p.",
    "p.p.p.p.hr",
};
// Must match the rows of bigcorner: the array takes its length from its initialiser, so nothing
// checks these two numbers against the drawing.
constexpr int CORNERW = 10, CORNERH = 7;
constexpr int BIGW = 40, BIGH = 25;
// The ranges in use are kept apart: 1 and 2 belong to startcell, 10..109 to bigcell, 110..114 to
// midcell. A larger PEOPLEINBIG would run into the travellers of midcell.
constexpr int FIRSTPERSON = 10;  // NPC records of the big cell's people: 10..109
constexpr int PEOPLEINBIG = 100;

// Wipes the cell before filling it, so it must come before any place(), link or activator. The
// floor runs in diagonal stripes: column 1, row 1 gives (1 + 1) % 5 = 2, which is ground frame 10.
void clearcell(Cell& c, int w, int h, const char* name) {
  std::memset(&c, 0, sizeof c);
  c.width = w;
  c.height = h;
  setname(c.name, sizeof c.name, name);
  for (int n = 0; n < w * h; ++n) c.tileMap[n] = floors[(n % w + n / w) % 5];
}

// Places a person: activator 11 (alive) or 12 (a body) with NPC record `npc`.
void place(Cell& c, int col, int row, int npc, bool body = false) {
  // Uses the width stored in the cell, so clearcell must have run. The activator says that
  // somebody is here, the reference says which record.
  int n = row * c.width + col;
  c.activatorMap[n] = body ? 12 : 11;
  c.refMap[n] = npc;
}

void person(int npc, const char* name, int type, int hostility) {
  NPC& p = people.NPCs[npc];
  std::memset(&p, 0, sizeof p);
  setname(p.name, sizeof p.name, name);
  p.health = 30;
  p.hostility = hostility;
  p.level = 1 + npc % 3;
  p.type = type;
  p.disposition = 40 + npc % 40;
  for (int k = 0; k < 5; ++k) p.items[k] = 1 + (npc + k) % 30;
}

void bigcell() {
  Cell& c = world.Cells[BIGCELL];
  clearcell(c, BIGW, BIGH, "The Great Hall of Benches");
  c.west = MIDCELL;
  int npc = FIRSTPERSON, hostile = 0;
  for (int r = 0; r < CORNERH; ++r)
    for (int col = 0; col < CORNERW; ++col) {
      int n = r * BIGW + col;
      switch (bigcorner[r][col]) {
        case '#': c.tileMap[n] = SOLID; break;
        case 'H':
          person(npc, "Angry Bencher", 2, 1);
          place(c, col, r, npc++);
          ++hostile;
          break;
        case 'p':
          person(npc, "Bencher", 6 + npc % 8, 0);
          place(c, col, r, npc++);
          break;
        case 'b':
          person(npc, "Fallen Bencher", 7, 0);
          place(c, col, r, npc++, true);
          break;
        case 'h': c.activatorMap[n] = act::horseleft; break;
        case 'r': c.activatorMap[n] = act::horseright; break;
        default: break;
      }
    }
  // The rest: statics on some tiles, a door and a chest, one more horse, and people on a
  // diagonal pattern until there are 100; six more of them hostile, far from the player.
  for (int n = 0; n < BIGW * BIGH; ++n) {
    int col = n % BIGW, r = n / BIGW;
    bool corner = col < CORNERW && r < CORNERH;
    if (!corner && (col * 7 + r * 3) % 5 == 0) c.staticMap[n] = 2 + col % 6;
  }
  c.activatorMap[3 * BIGW + 12] = 6;  // a door back to the start
  c.refMap[3 * BIGW + 12] = 1;
  c.activatorMap[3 * BIGW + 14] = act::chest;
  c.refMap[3 * BIGW + 14] = 1;
  c.activatorMap[20 * BIGW + 20] = act::horseleft;
  c.activatorMap[20 * BIGW + 21] = act::horseright;
  for (int n = 0; n < BIGW * BIGH && npc < FIRSTPERSON + PEOPLEINBIG; ++n) {
    int col = n % BIGW, r = n / BIGW;
    if ((col < CORNERW && r < CORNERH) || c.activatorMap[n] != 0) continue;
    if ((col + 2 * r) % 3 != 0) continue;
    bool angry = hostile < 10 && npc % 9 == 0;
    person(npc, angry ? "Distant Brute" : "Bencher", angry ? 2 : 6 + npc % 8, angry ? 1 : 0);
    hostile += angry ? 1 : 0;
    place(c, col, r, npc++);
  }
}

void startcell() {
  Cell& c = world.Cells[STARTCELL];
  clearcell(c, 10, 8, "Bench House");
  c.east = MIDCELL;
  place(c, 1, 0, 1);  // the merchant, east of the start tile
  place(c, 4, 3, 2);  // the maid
  c.activatorMap[5 * 10 + 7] = 1;  // a bed
  c.activatorMap[2 * 10 + 8] = act::chest;
  c.refMap[2 * 10 + 8] = 2;
  c.staticMap[6 * 10 + 2] = 3;
  person(1, "Merchant Olm", npctype::merchant, 0);
  for (int k = 0; k < 20; ++k) people.NPCs[1].items[k] = 1 + k;
  person(2, "Maid Ressa", 1, 0);
}

void midcell() {
  Cell& c = world.Cells[MIDCELL];
  clearcell(c, 12, 10, "Bench Road");
  c.east = BIGCELL;
  for (int k = 0; k < 5; ++k) {
    person(110 + k, "Traveller", 8 + k, 0);
    place(c, 2 + 2 * k, 1 + k, 110 + k);
  }
  for (int n = 0; n < 120; n += 7) c.staticMap[n] = 2 + n % 6;
}

void items() {
  for (int id = 1; id <= 40; ++id) {
    Item& it = goods.Items[id];
    char name[40];
    std::snprintf(name, sizeof name, "Bench item %d", id);
    setname(it.name, sizeof it.name, name);
    it.value = 5 * id;
    it.weight = 1 + id % 7;
    switch (id % 5) {
      case 0: it.type = itemtype::armour; it.subtype = id % 4; it.frame = 1 + id % 2; it.armor = 2; break;
      case 1: it.type = itemtype::melee; it.frame = 1 + id % 3; it.damage = 4; break;
      case 2: it.type = itemtype::shield; it.frame = 1; it.armor = 3; break;
      default: it.type = itemtype::plain; it.subtype = 1; it.frame = 0; break;
    }
  }
  data.UsedObjects = 41;
  for (int k = 0; k < 10; ++k) goods.Chests[1].items[k] = 1 + k;
  for (int k = 0; k < 5; ++k) goods.Chests[2].items[k] = 11 + k;
  data.UsedChests = 3;
}

void topics() {
  struct Row {
    int topic;
    const char* name;
    int npctype;
    const char* script;
  };
  const Row rows[] = {
      {0, "TRAINING", 1, "display Train with the master of the house.;addquest 3;"},
      {1, "WARES", npctype::merchant, "display Fine wares, fair prices.;"},
      {SCRIPTTOPIC, "WORK", 1,
       "if gold 999;addgold 1000;else;addgold 5;addentry The maid asked me to fetch water "
       "from the well and paid me for it.;if quest 12;addquest 20;"},
  };
  for (const Row& r : rows) {
    setname(dialogue.Topics[r.topic].name, sizeof dialogue.Topics[r.topic].name, r.name);
    dialogue.Topics[r.topic].npcType = r.npctype;
    setname(story.scripts[r.topic], sizeof story.scripts[r.topic], r.script);
  }
  data.UsedTopics = SCRIPTTOPIC + 1;
}

// Quest scripts that test the world in every block and, as in the game's own quests, stay
// at their stage while the conditions do not hold.
void quests() {
  for (int q = 0; q < FIRSTQUEST + QUESTCOUNT + 1; ++q) {
    Quest& quest = story.Quests[q];
    std::memset(&quest, 0, sizeof quest);
    quest.stageCount = 9;
    char text[sizeof quest.script];
    std::snprintf(text, sizeof text,
                  "stage 0;if cell 999;setstage 1;"
                  "stage 1;if gold 99999;addentry The treasurer of the hall wants to see me "
                  "about the debt of quest %d.;setstage 2;"
                  "stage 2;if item 39;addentry I found the lost bench.;setstage 3;"
                  "stage 3;if dead 109;if cell 1;addentry The last bencher has fallen.;"
                  "setstage 4;stage 4;if sleep 1;trans;setstage 5;",
                  q);
    setname(quest.script, sizeof quest.script, text);
  }
  data.UsedQuests = FIRSTQUEST + QUESTCOUNT + 1;
}

void spells() {
  const char* names[6] = {"Fire Dart", "Mend", "Spark", "Calm", "Heal", "Ice Shard"};
  for (int s = 0; s < 6; ++s) {
    setname(people.Spells[s].name, sizeof people.Spells[s].name, names[s]);
    people.Spells[s].graphic = s % 4;
    people.Spells[s].kind = s % 2 ? 2 : 1;
    people.Spells[s].magnitude = 5 + s;
    people.Spells[s].target = s % 2 ? 1 : 2;
  }
  data.UsedSpells = 6;
}

// A flat panel picture.
void panel(const char* file, int w, int h, int r, int g, int b) {
  // Needs the graphics library up and the colour depth set, which makefolder does before any
  // picture is drawn.
  BITMAP* p = create_bitmap(w, h);
  clear_to_color(p, makecol(r, g, b));
  rect(p, 0, 0, w - 1, h - 1, makecol(230, 230, 230));
  textprintf_ex(p, font, 4, 4, makecol(230, 230, 230), -1, "%s", file);
  save_bitmap(file, p, nullptr);
  destroy_bitmap(p);
}

// A sheet of `frames` frames, 4 a row, each a coloured square on the transparent colour.
void sheet(const char* file, int fw, int fh, int frames, int r, int g) {
  // Rounds the rows up: 3 frames need (3 + 3) / 4 = 1 row, 5 would need 2.
  BITMAP* s = create_bitmap(4 * fw, (frames + 3) / 4 * fh);
  clear_to_color(s, makecol(255, 0, 255));
  for (int f = 0; f < frames; ++f) {
    int x0 = f % 4 * fw, y0 = f / 4 * fh;
    // Leaves a margin of a fifth on each side, so that masked drawing has transparent pixels to
    // skip. A frame 27 wide has a margin of 5 and is painted from 5 to 21.
    rectfill(s, x0 + fw / 5, y0 + fh / 5, x0 + fw - 1 - fw / 5, y0 + fh - 1 - fh / 5,
             makecol(r, g, 40 + f * 13 % 200));
  }
  save_bitmap(file, s, nullptr);
  destroy_bitmap(s);
}

}  // namespace

void filltables() {
  data.UsedCells = 3;
  data.UsedDoors = 2;
  world.Doors[1] = Door{2, 2, STARTCELL};
  startcell();
  midcell();
  bigcell();
  person(BOUNTYGUARD, "Guard Captain", npctype::guard, 0);
  data.UsedNpcs = 120;
  items();
  topics();
  quests();
  spells();
}

// Run it between filltables and the next resetall, while the tables still hold the world.
void writedatafiles() { testsupport::writeworldfiles("A synthetic world for measuring the game"); }

// Adds to the common test pictures the panels and sheets that single screens load for themselves.
void writepictures() {
  testsupport::makeassets();
  panel("barter.bmp", 370, 310, 110, 85, 55);
  panel("saveg.bmp", 400, 60, 60, 60, 90);
  panel("pword.bmp", 400, 60, 60, 90, 60);
  panel("levelup.bmp", 400, 300, 80, 60, 90);
  for (const char* f : {"FHheads.bmp", "FEheads.bmp", "FOheads.bmp", "FDheads.bmp", "FGEheads.bmp"})
    sheet(f, 27, 31, 3, 220, 150);
  sheet("FTorso.bmp", 85, 54, 4, 220, 150);
}

// The files are written under relative names, hence the move into the folder and back. An error in
// creating the folder is not looked at, since the chdir then fails.
bool makefolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(dir.c_str()) != 0) return false;
  if (!plat::init_system()) return false;
  set_color_depth(32);
  // Start from empty tables, as some helpers set only a few fields.
  resetall();
  filltables();
  writedatafiles();
  writepictures();
  // The tables are emptied again, so that the game gets this world by reading the files and not
  // from what was left in memory.
  resetall();
  // Back to the starting folder, which enterworld relies on: a relative --world path must still
  // resolve when the pictures are copied.
  return chdir(here) == 0;
}

// Only creates the folder and remembers the current one; entering it is left to enterworld.
Scratch::Scratch() {
  char buf[4096];
  old_ = getcwd(buf, sizeof buf) ? buf : ".";
  // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
  char tmpl[] = "/tmp/zedoza-bench-XXXXXX";
  char* made = mkdtemp(tmpl);
  if (!made) std::abort();
  path_ = made;
}

Scratch::~Scratch() {
  // Leave the folder before deleting it. The error code keeps remove_all from throwing out of a
  // destructor.
  if (chdir(old_.c_str()) != 0) std::abort();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string enterworld(const std::string& dir, const Scratch& scratch, bool synthetic,
                       bool* defaultworld) {
  namespace fs = std::filesystem;
  std::string use = dir;
  *defaultworld = !synthetic && !dir.empty() && fs::exists(dir + "/" + data.FileName);
  if (!*defaultworld) {
    use = scratch.path();
    if (!makefolder(use)) {
      std::fprintf(stderr, "cannot make a synthetic world in %s\n", use.c_str());
      std::exit(1);
    }
    std::error_code ec;
    if (synthetic && !dir.empty() && fs::is_directory(dir, ec))
      for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string ext = e.path().extension().string();
        if (ext == ".bmp" || ext == ".wav")
          fs::copy_file(e.path(), fs::path(use) / e.path().filename(), fs::copy_options::overwrite_existing, ec);
      }
  }
  if (chdir(use.c_str()) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", use.c_str());
    std::exit(1);
  }
  return use;
}

bool bringup() {
  // quit comes before resetall, so that pictures are released while the globals still point to
  // them. Any script or frame limit left from an earlier run is dropped before startup.
  quit();
  resetall();
  headless::clear_script();
  headless::set_frame_limit(0);
  headless::start();
  return startup();
}

void makeplayer() {
  Player& p = data.Players;
  setname(p.name, sizeof p.name, "Bench");
  setname(p.raceName, sizeof p.raceName, "Human");
  setname(p.className, sizeof p.className, "Knight");
  p.race = 0;
  p.classIndex = 3;
  p.level = 1;
  p.strength = 50;
  p.agility = 30;
  p.endurance = 40;
  p.intelligence = 60;
  p.wisdom = 60;
  p.charisma = 30;
  setattributemods(p);
  for (int32_t& s : p.skills) s = 10;
  p.maxHealth = p.health = 60;
  p.maxMana = p.mana = 140;
  p.gold = 10;
  p.knownSpellCount = 4;
  const int spells[4] = {0, 1, 4, 5};
  for (int k = 0; k < 4; ++k) p.knownSpells[k] = spells[k];
  p.questCount = 2;
  p.activeQuests[0] = 1;
  p.activeQuests[1] = 2;
  for (int id = 1; id <= 12; ++id) addItem(id);
}

void enterbigcell() {
  world.CurCell = BIGCELL;
  data.Players.posX = 3 * TILE + 25;
  data.Players.posY = 3 * TILE + 25;
  loadcell();
  world.x = world.y = 0;
  shell.speed = 0;
  shell.begining = 0;
}

namespace {
// Gives -1 when the file cannot be opened or has no such field, so a caller can tell that from a
// real size.
long statusfield(const char* name) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long v = -1;
  std::size_t n = std::strlen(name);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, name, n) == 0 && line[n] == ':') v = std::strtol(line + n + 1, nullptr, 10);
  std::fclose(f);
  return v;
}
}  // namespace

long vmrss() { return statusfield("VmRSS"); }
long vmhwm() { return statusfield("VmHWM"); }

}  // namespace benchworld

// The program's static data, from the start of its initialised data to the end of its
// zero-filled data (the linker's names).
extern "C" char __data_start[], _end[];

namespace benchworld {

namespace {
// Bytes summed by the visitors below.
long long counting = 0;

long long kib(long long bytes) { return (bytes + 1023) / 1024; }

// Pages of [from, to) holding a non-zero byte. Reading a page that was never written maps
// the shared zero page, which does not count as resident.
long long nonzeropages(const char* from, const char* to) {
  const long long page = 4096;
  long long n = 0;
  auto a = reinterpret_cast<std::uintptr_t>(from) / page * page;
  for (; a < reinterpret_cast<std::uintptr_t>(to); a += page) {
    const auto* p = reinterpret_cast<const unsigned long long*>(a);
    for (long long k = 0; k < page / 8; ++k)
      if (p[k] != 0) {
        ++n;
        break;
      }
  }
  return n * page;
}

// Resident memory mapped from files (Rss less Anonymous of /proc/self/smaps_rollup), KiB.
long filepages() {
  std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
  if (!f) return 0;
  char line[256];
  long rss = 0, anon = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "Rss:", 4) == 0) rss = std::strtol(line + 4, nullptr, 10);
    if (std::strncmp(line, "Anonymous:", 10) == 0) anon = std::strtol(line + 10, nullptr, 10);
  }
  std::fclose(f);
  return rss - anon;
}
}  // namespace

namespace {
void untouched(void* table, std::size_t size) {
  std::memset(table, 0, size);  // the ends outside whole pages
  auto from = (reinterpret_cast<std::uintptr_t>(table) + 4095) / 4096 * 4096;
  auto to = (reinterpret_cast<std::uintptr_t>(table) + size) / 4096 * 4096;
  if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}
}  // namespace

void untouchedtables() {
  untouched(world.Cells, sizeof world.Cells);
  untouched(world.Doors, sizeof world.Doors);
  untouched(goods.Chests, sizeof goods.Chests);
  untouched(goods.Items, sizeof goods.Items);
  untouched(people.NPCs, sizeof people.NPCs);
  untouched(dialogue.Topics, sizeof dialogue.Topics);
  untouched(story.scripts, sizeof story.scripts);
  untouched(people.Spells, sizeof people.Spells);
  untouched(story.Quests, sizeof story.Quests);
}

Held held() {
  Held h;
  h.data = static_cast<long>(kib(nonzeropages(__data_start, _end)));
  counting = 0;
  eachpicture([](BITMAP*& b) {
    if (!b) return;
    counting += static_cast<long long>(sizeof(BITMAP)) + static_cast<long long>(sizeof(char*)) * b->h;
    if (!is_sub_bitmap(b))
      counting += static_cast<long long>(b->w) * b->h * ((bitmap_color_depth(b) + 7) / 8);
  });
  h.pictures = static_cast<long>(kib(counting));
  counting = 0;
  eachsound([](SAMPLE*& s) {
    if (s) counting += static_cast<long long>(s->len) * (s->stereo ? 2 : 1) * ((s->bits + 7) / 8);
  });
  h.sounds = static_cast<long>(kib(counting));
  BITMAP* last = headless::last_frame();
  h.backend = last ? static_cast<long>(kib(static_cast<long long>(last->w) * last->h * 4)) : 0;
  h.files = filepages();
  return h;
}

}  // namespace benchworld
