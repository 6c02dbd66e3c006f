// Where the player can stand: the way a step (or a shot) may go from a tile by the move
// test's walls, the tiles the player can stand on, and the free tile a load brings a player
// to who was saved off the grid or on a blocking activator (the stool of a seated save).
#include "people/people.h"
#include "world/world.h"

namespace game {

namespace {

void stepof(int direction, int* dx, int* dy) {
  *dx = direction == heading::east ? 1 : direction == heading::west ? -1 : 0;
  *dy = direction == heading::south ? 1 : direction == heading::north ? -1 : 0;
}

// One of the tiles the current cell is played on.
bool played(int col, int row) {
  int w, h;
  playedtiles(world.CurCell, &w, &h);
  return col >= 0 && row >= 0 && col < w && row < h;
}

// The current cell's record when it is built; null for a cell shown as an empty view (its
// layers are not the tiles played on, and nothing in it blocks).
const Cell* builtcell() { return buildable(world.CurCell) ? &world.Cells[world.CurCell] : nullptr; }

int clampint(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Marks the tiles on which the cell, once built, has a live person: the placements that
// take part (the first 100 of the cell, in row-major order) of a type that starts alive,
// whose NPC record lives.
void livepeople(bool (&taken)[CELLTILES]) {
  const Cell* c = builtcell();
  if (!c) return;
  int w, h;
  playedtiles(world.CurCell, &w, &h);
  for (int n = 0, k = 0; n < w * h && k < CELLPEOPLE; ++n) {
    int t = c->activatorMap[n];
    if (!isplacement(t)) continue;
    ++k;
    if (islivetype(t) && npcat(c->refMap[n]).health > 0) taken[n] = true;
  }
}

// Whether tile (col, row) of the current cell holds an activator that stops a step.
bool blockedbyactivator(int col, int row) {
  const Cell* c = builtcell();
  return c && played(col, row) && activatorblocks(c->activatorMap[row * c->width + col]);
}

}  // namespace

bool wayfree(int col, int row, int direction) {
  int dx, dy;
  stepof(direction, &dx, &dy);
  if ((dx == 0 && dy == 0) || !played(col, row) || !played(col + dx, row + dy)) return false;
  const Cell* c = builtcell();
  if (!c) return true;
  // Played tiles hold at most 1000 tiles, so both indices are inside the layers.
  int own = row * c->width + col, ahead = (row + dy) * c->width + col + dx;
  return !groundwalls(c->tileMap[own], direction) && !groundsolid(c->tileMap[ahead]) &&
         !staticblocks(c->staticMap[ahead], direction) &&
         !activatorblocks(c->activatorMap[ahead]);
}

bool standable(int col, int row) {
  if (!played(col, row)) return false;
  const Cell* c = builtcell();
  if (!c) return true;
  int n = row * c->width + col, s = c->staticMap[n];
  bool enterable = false;  // static 20 stops only steps north and south
  for (int d = 1; d <= 4; ++d) enterable = enterable || !staticblocks(s, d);
  return enterable && !groundsolid(c->tileMap[n]) && !activatorblocks(c->activatorMap[n]);
}

void standonfreetile() {
  int w, h;
  playedtiles(world.CurCell, &w, &h);
  // Inside the cell's pixels already (the load keeps positions there).
  long long px = static_cast<long long>(data.Players.posX) - FIGUREINSET,
            py = static_cast<long long>(data.Players.posY) - FIGUREINSET;
  // A tile of the grid stays, unless what lies on it stops every step (the stool a game
  // saved seated left the player on, where Space would seat them on the tile beyond): ground
  // or statics a door or an edge landed the player on are where the world put them.
  bool ongrid = px >= 0 && py >= 0 && px % TILE == 0 && py % TILE == 0;
  int col = static_cast<int>(px / TILE), row = static_cast<int>(py / TILE);
  if (ongrid && !blockedbyactivator(col, row)) return;

  bool taken[CELLTILES] = {};
  livepeople(taken);
  // The nearest free tile by the distance of its origin from where the player was; the
  // first in row-major order among equals. With none free, the nearest tile of the grid.
  col = clampint(static_cast<int>((px + TILE / 2) / TILE), 0, w - 1);
  row = clampint(static_cast<int>((py + TILE / 2) / TILE), 0, h - 1);
  long long best = -1;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      if (taken[r * w + c] || !standable(c, r)) continue;
      long long ex = 1LL * c * TILE - px, ey = 1LL * r * TILE - py, d = ex * ex + ey * ey;
      if (best >= 0 && d >= best) continue;
      best = d;
      col = c;
      row = r;
    }
  data.Players.posX = col * TILE + FIGUREINSET;
  data.Players.posY = row * TILE + FIGUREINSET;

  // The view stays unless it would not show the player; then it is centred on them as far
  // as the cell allows, in whole tiles, as after passing an edge.
  long long left = 1LL * col * TILE, top = 1LL * row * TILE;
  if (left >= world.x && left + TILE <= world.x + 640LL && top >= world.y &&
      top + TILE <= world.y + 560LL)
    return;
  int maxx = (w > 8 ? w - 8 : 0) * TILE, maxy = (h > 7 ? h - 7 : 0) * TILE;
  world.x = clampint((col - 4) * TILE, 0, maxx);
  world.y = clampint((row - 3) * TILE, 0, maxy);
}

}  // namespace game
