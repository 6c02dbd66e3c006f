// Where the player can stand: the way a step (or a shot) may go from a tile by the move
// test's walls.
#include "world/world.h"

namespace game {

namespace {

void stepof(int direction, int* dx, int* dy) {
  *dx = direction == 1 ? 1 : direction == 2 ? -1 : 0;
  *dy = direction == 3 ? 1 : direction == 4 ? -1 : 0;
}

// One of the tiles the current cell is played on.
bool played(int col, int row) {
  int w, h;
  playedtiles(CurCell, &w, &h);
  return col >= 0 && row >= 0 && col < w && row < h;
}

// The current cell's record when it is built; null for a cell shown as an empty view (its
// layers are not the tiles played on, and nothing in it blocks).
const Cell* builtcell() { return buildable(CurCell) ? &Cells[CurCell] : nullptr; }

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

}  // namespace game
