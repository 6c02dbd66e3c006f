// Building the current cell into its bitmap and work maps, the per-frame tile values, and
// the view placement after a jump.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "people/people.h"
#include "platform/platform.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

// Entry k of a layer of the world table; 0 outside the layer.
int32_t at(const int32_t (&layer)[CELLTILES], long long k) {
  return inrange(k, CELLTILES) ? layer[k] : 0;
}

// Draws frame f of a sheet of 80 x 80 frames, 4 a row, at (dx, dy) of `to`: opaque, or with
// the mask colour left out. A frame the sheet does not hold draws nothing. The frame is
// blitted straight out of the sheet, so drawing a cell allocates nothing per tile.
void drawframe(BITMAP* sheet, int f, BITMAP* to, int dx, int dy, bool masked) {
  if (!sheet || f < 0) return;
  long long sx = (f % 4) * TILE, sy = static_cast<long long>(f / 4) * TILE;
  if (sx + TILE > sheet->w || sy + TILE > sheet->h) return;
  if (masked)
    masked_blit(sheet, to, static_cast<int>(sx), static_cast<int>(sy), dx, dy, TILE, TILE);
  else
    blit(sheet, to, static_cast<int>(sx), static_cast<int>(sy), dx, dy, TILE, TILE);
}

// Which frames of the two masked sheets are wholly the mask colour, found out once per
// frame while one cell is built: such a frame draws nothing, and most tiles of a cell show
// static frame 0 and activator frame 0, so skipping them saves most of the build.
class Blanks {
 public:
  explicit Blanks(BITMAP* sheet) : sheet_(sheet) { std::memset(known_, 0, sizeof known_); }
  bool blank(int f) {
    if (f < 0 || f >= FRAMES) return test(f);
    if (known_[f] == 0) known_[f] = test(f) ? 1 : 2;
    return known_[f] == 1;
  }

 private:
  static constexpr int FRAMES = 256;
  // Only a 32-bit memory sheet is looked into; any other sheet is drawn as it is.
  bool test(int f) const {
    if (!sheet_ || f < 0 || bitmap_color_depth(sheet_) != 32 || !is_memory_bitmap(sheet_))
      return false;
    long long sx = (f % 4) * TILE, sy = static_cast<long long>(f / 4) * TILE;
    if (sx + TILE > sheet_->w || sy + TILE > sheet_->h) return false;  // drawframe skips it
    const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(sheet_));
    for (int r = 0; r < TILE; ++r) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(sheet_->line[sy + r]) + sx;
      for (int k = 0; k < TILE; ++k)
        if (row[k] != mask) return false;
    }
    return true;
  }
  BITMAP* sheet_;
  signed char known_[FRAMES];
};

// Whether drawframe() draws frame f of a sheet at all.
bool drawable(const BITMAP* sheet, int f) {
  if (!sheet || f < 0) return false;
  long long sx = (f % 4) * TILE, sy = static_cast<long long>(f / 4) * TILE;
  return sx + TILE <= sheet->w && sy + TILE <= sheet->h;
}

// The first free slot of the horse table (cell 0 marks a free slot) that the horse at
// (hx, hy) of cell c may take; a slot that already holds this very horse is reused, so a
// reloaded cell does not register its horses twice. -1 when the table is full.
int horseslot(int hx, int hy, int c) {
  for (int k = 0; k < HORSES; ++k)
    if (world.Horses[k].cell == c && world.Horses[k].x == hx && world.Horses[k].y == hy && c != 0)
      return k;
  for (int k = 0; k < HORSES; ++k)
    if (world.Horses[k].cell == 0) return k;
  return -1;
}

// The number of tiles of the current cell that are built. A cell larger than 1000 tiles
// keeps the rows that fit (its height is cut to them for this run); 0 when the cell cannot
// be built at all. Either case says so in a message box.
int builtsize(Cell& c) {
  char text[160];
  if (!buildable(world.CurCell)) {
    std::snprintf(text, sizeof text, "Cell %d cannot be built: it is %d x %d tiles",
                  static_cast<int>(world.CurCell), static_cast<int>(c.width),
                  static_cast<int>(c.height));
    messagebox(text);
    return 0;
  }
  long long size = static_cast<long long>(c.width) * c.height;
  if (size > CELLTILES) {
    c.height = CELLTILES / c.width;
    std::snprintf(text, sizeof text,
                  "Cell %d is larger than 1000 tiles: only its first %d rows are used",
                  static_cast<int>(world.CurCell), static_cast<int>(c.height));
    messagebox(text);
  }
  return c.width * c.height;
}

// Ends the game when the cell bitmap cannot be made: nothing can be drawn without it.
[[noreturn]] void nobackground() {
  plat::set_text_mode();
  messagebox("Error creating virtual background");
  shutdowngame();
  std::exit(1);
}

// The track follows the kind of cell the player is in, whichever way they came (an edge, a
// door, a transport, a load): playingmus says what plays, so a dungeon track already
// playing goes on. Only the track that plays is held: a new one is read before the old one
// stops.
void choosemusic(const Cell& c) {
  if (c.dungeon == 1) {
    if (world.playingmus != 1) usetrack(1);
    plat::stop(shell.music[2]);
    plat::stop(shell.music[0]);
    if (world.playingmus != 1) plat::play(shell.music[1], shell.musicvol, pan, pitch, true);
    world.playingmus = 1;
  } else if (c.dungeon == 0) {
    seedrnd(static_cast<unsigned>(plat::time_seconds()));
    int r = rnd() % 2;
    int next = r == 1 && world.playingmus != 0 ? 0 : world.playingmus != 2 ? 2 : -1;  // -1: goes on
    if (next >= 0) usetrack(next);
    plat::stop(shell.music[1]);
    if (next == 0) {
      plat::stop(shell.music[2]);
      plat::play(shell.music[0], shell.musicvol, pan, pitch, true);
    } else if (next == 2) {
      plat::stop(shell.music[0]);
      plat::play(shell.music[2], shell.musicvol, pan, pitch, true);
    }
    if (next >= 0) world.playingmus = next;
  }
  keeptrack(world.playingmus);
}

}  // namespace

bool buildable(int cell) {
  const Cell* c = slot(world.Cells, cell);
  return c && c->width >= 1 && c->height >= 1 && c->width <= CELLTILES;
}

void playedtiles(int cell, int* width, int* height) {
  *width = 8;
  *height = 7;
  if (!buildable(cell)) return;
  const Cell& c = world.Cells[cell];
  *width = c.width;
  *height = static_cast<long long>(c.width) * c.height > CELLTILES ? CELLTILES / c.width
                                                                  : c.height;
}

void loadcell() {
  settlebuffer();  // the loading picture shows over black after a frame of play, as always
  if (shell.loading && shell.buffer) {
    const places::Place& at = places::at(places::loading_picture);
    blit(shell.loading, shell.buffer, 0, 0, at.x0, at.y0, shell.loading->w, shell.loading->h);
    plat::present(shell.buffer);
    clear_to_color(shell.buffer, makecol(0, 0, 0));
  }
  std::memset(world.map, 0, sizeof world.map);
  std::memset(world.statmap, 0, sizeof world.statmap);
  std::memset(world.actmap, 0, sizeof world.actmap);
  // Nothing of the new cell is faced yet: the door or activator faced in the cell left behind
  // would otherwise label (and on Space, pass through) whatever record the new tile holds.
  world.facing = 0;
  for (int k = 0; k < CELLPEOPLE; ++k) {
    People& p = people.Peoples[k];
    p.x = p.y = 1;
    p.state = p.npc = p.tile = 0;
  }

  Cell& c = curcell();
  int size = builtsize(c);
  std::memcpy(world.map, c.tileMap, sizeof(int32_t) * size);
  std::memcpy(world.statmap, c.staticMap, sizeof(int32_t) * size);
  std::memcpy(world.actmap, c.activatorMap, sizeof(int32_t) * size);

  if (world.scroll) destroy_bitmap(world.scroll);
  // A cell that cannot be built shows an empty view.
  world.scroll = size ? create_bitmap(c.width * TILE, c.height * TILE)
                      : create_bitmap(places::VIEWW, places::VIEWH);
  if (!world.scroll) nobackground();

  // The ground covers the whole bitmap; a tile whose ground frame the sheet does not hold
  // stays black.
  int w = size ? c.width : 1;
  if (size == 0) clear_to_color(world.scroll, makecol(0, 0, 0));
  for (int n = 0; n < size; ++n) {
    int px = n % w * TILE, py = n / w * TILE;
    if (drawable(shell.tiles, world.map[n]))
      drawframe(shell.tiles, world.map[n], world.scroll, px, py, false);
    else
      rectfill(world.scroll, px, py, px + TILE - 1, py + TILE - 1, makecol(0, 0, 0));
  }
  Blanks blankstatic(shell.statics), blankactivator(shell.activators);
  for (int n = 0; n < size; ++n)
    if (!blankstatic.blank(world.statmap[n]))
      drawframe(shell.statics, world.statmap[n], world.scroll, n % w * TILE, n / w * TILE, true);
  int placed = 0;
  for (int n = 0; n < size; ++n) {
    int t = world.actmap[n], px = n % w * TILE, py = n / w * TILE;
    if (isplacement(t)) {
      // Every placement takes the next slot, so that slot k stays the k-th placement of
      // the work map; a cell holds at most 1000 tiles, so the slots never run out. Only
      // slots 0..99 take part in the game.
      static_assert(PEOPLE >= CELLTILES, "every placement of a cell has a slot");
      People& p = people.Peoples[placed++];
      p.x = px;
      p.y = py;
      p.tile = n;
      p.npc = c.refMap[n];
      p.state = islivetype(t) && npcat(p.npc).health > 0 ? 1 : 0;
    } else if (t == act::horseleft || t == act::horseright) {
      if (t == act::horseleft && n + 1 < size && world.actmap[n + 1] == act::horseright) {
        int k = horseslot(px, py, world.CurCell);
        if (k >= 0) {
          world.Horses[k] = Horse{px, py, world.CurCell};
          c.activatorMap[n] = c.activatorMap[n + 1] = 0;
        }
      }
    } else if (!blankactivator.blank(t)) {
      drawframe(shell.activators, t, world.scroll, px, py, true);
    }
  }

  char name[sizeof c.name + 1] = {};
  std::memcpy(name, c.name, sizeof c.name);
  showmessage(name);
  data.Players.direction = heading::east;
  if (size && shell.begining != 1) choosemusic(c);
  for (SAMPLE* m : shell.music) plat::adjust(m, shell.musicvol, pan, pitch, true);
}

void updatetile() {
  const Cell& c = curcell();
  world.xtile = (data.Players.posX - FIGUREINSET) / TILE;
  world.ytile = (data.Players.posY - FIGUREINSET) / TILE;
  long long i = static_cast<long long>(world.ytile) * c.width + world.xtile;
  // The neighbours inside the cell only: past an edge lies nothing (not the far end of the
  // next or previous row, whose chest or wall would otherwise be faced and used from across
  // the cell, or block the way into the neighbouring cell).
  long long l = world.xtile > 0 ? i - 1 : -1, r = world.xtile < c.width - 1 ? i + 1 : -1;
  long long u = world.ytile > 0 ? i - c.width : -1,
            d = world.ytile < c.height - 1 ? i + c.width : -1;
  world.tile = at(c.tileMap, i);
  world.tltile = at(c.tileMap, l);
  world.trtile = at(c.tileMap, r);
  world.tutile = at(c.tileMap, u);
  world.tdtile = at(c.tileMap, d);
  world.sltile = at(c.staticMap, l);
  world.srtile = at(c.staticMap, r);
  world.sutile = at(c.staticMap, u);
  world.sdtile = at(c.staticMap, d);
  world.altile = at(c.activatorMap, l);
  world.artile = at(c.activatorMap, r);
  world.autile = at(c.activatorMap, u);
  world.adtile = at(c.activatorMap, d);
  world.aalt = at(c.refMap, l);
  world.aart = at(c.refMap, r);
  world.aaut = at(c.refMap, u);
  world.aadt = at(c.refMap, d);
  world.curtile = static_cast<int32_t>(i);
  world.xpos = world.x / TILE;
  world.ypos = world.y / TILE;
  world.facingx = data.Players.posX;
  world.facingy = data.Players.posY;
  switch (data.Players.direction) {
    case heading::east: world.facingx += TILE; break;
    case heading::west: world.facingx -= TILE; break;
    case heading::south: world.facingy += TILE; break;
    case heading::north: world.facingy -= TILE; break;
    default: break;
  }
  world.curact = at(c.activatorMap, i);
  // What the player faces, from where they stand now: a door under them first, then a
  // blocking activator on the tile ahead (a bed, stool, chest, ore vein, tree or the quest
  // door), otherwise whatever lies on their own tile (a door, a forge, a bedroll, nothing).
  // Nothing is kept from an earlier frame or step.
  int dir = data.Players.direction;
  int ahead = dir == heading::east   ? world.artile
              : dir == heading::west ? world.altile
              : dir == heading::south ? world.adtile
              : dir == heading::north ? world.autile
                         : 0;
  bool ondoor = isdoor(world.curact);  // every kind of door, the password and quest doors too
  world.facing = !ondoor && activatorblocks(ahead) ? ahead : world.curact;
  switch (data.Players.direction) {
    case heading::east: world.spritedir = spriterow::east; break;
    case heading::west: world.spritedir = spriterow::west; break;
    case heading::south: world.spritedir = spriterow::south; break;
    case heading::north: world.spritedir = spriterow::north; break;
    default: break;
  }
}

void placeview() {
  world.x = world.y = 0;
  if (data.Players.posX > 640) world.x = data.Players.posX - 505;
  if (data.Players.posY > 480) world.y = data.Players.posY - 425;
  // Never past the cell's right or bottom edge (the rule above would show a black band
  // below a cell of 7 rows entered on its last row); the player, inside the cell, stays
  // in view.
  const Cell& c = curcell();
  long long maxx = std::max(0LL, 1LL * TILE * c.width - places::VIEWW),
            maxy = std::max(0LL, 1LL * TILE * c.height - places::VIEWH);
  if (world.x > maxx) world.x = static_cast<int32_t>(maxx);
  if (world.y > maxy) world.y = static_cast<int32_t>(maxy);
}

}  // namespace game
