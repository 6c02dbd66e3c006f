// Movement, facing and collision: the move test and its blocking table, the player's input
// for a frame, the scrolling view, passing a cell's edge, and the line-of-fire target.
#include <vector>

#include "items/items.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "story/story.h"
#include "world/world.h"

namespace game {

namespace {

// The move test's blocking table: a step in a direction is refused when the player's own
// ground frame has a wall on that side, or the tile ahead holds one of the listed ground
// frames, static frames or activator types.
struct Blocking {
  int direction;
  std::vector<int> ownground, groundahead, staticahead, activatorahead;
};

const Blocking blocking[] = {
    // direction  own ground frame (walls on that side)
    //            ground ahead     static ahead                       activator ahead
    {heading::east, {2, 5, 8, 13, 14, 23, 29, 31, 40, 45, 47, 49},
        {24, 25, 26, 27}, {1, 8, 9, 11, 12, 14, 15, 19, 21}, {1, 2, 3, 4, 5, 10, 15, 18, 27}},
    {heading::west, {1, 4, 6, 13, 14, 21, 28, 30, 39, 44, 46, 48},
        {24, 25, 26, 27}, {1, 8, 9, 11, 12, 14, 15, 19, 21}, {1, 2, 3, 4, 5, 10, 15, 18, 27}},
    {heading::south, {4, 5, 7, 15, 17, 18, 20, 30, 31, 38, 39, 40, 48, 49},
        {24, 25, 26, 27}, {1, 8, 9, 11, 12, 14, 15, 19, 20, 21}, {1, 2, 3, 4, 5, 10, 15, 18, 27}},
    {heading::north, {1, 2, 3, 13, 15, 22, 28, 29, 32, 33, 38, 39, 40, 46, 47, 52, 53, 54},
        {24, 25, 26, 27}, {1, 8, 9, 11, 12, 14, 15, 19, 20, 21}, {1, 2, 3, 4, 5, 10, 15, 18, 27}},
};

bool listed(const std::vector<int>& list, int v) {
  for (int e : list)
    if (e == v) return true;
  return false;
}

const Blocking* rowfor(int direction) {
  for (const Blocking& b : blocking)
    if (b.direction == direction) return &b;
  return nullptr;
}

// The step of a direction in tiles: east +x, west -x, south +y, north -y.
void stepof(int direction, int* dx, int* dy) {
  *dx = direction == heading::east ? 1 : direction == heading::west ? -1 : 0;
  *dy = direction == heading::south ? 1 : direction == heading::north ? -1 : 0;
}

int maxint(int a, int b) { return a > b ? a : b; }
int clampint(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The view after passing into a neighbouring cell: on the axis of travel the view goes to
// the edge the player came in by; on the other axis the old offset stays when it is still
// a whole-tile offset inside the new cell that shows the player, and otherwise the view is
// centred on the player as far as the cell allows. So the player is always on screen and
// the scrolling rules go on from a view they expect.
void edgeview(int direction) {
  const Cell& c = curcell();
  int maxx = maxint(0, c.width - 8) * TILE, maxy = maxint(0, c.height - 7) * TILE;
  int col = (data.Players.posX - FIGUREINSET) / TILE;
  int row = (data.Players.posY - FIGUREINSET) / TILE;
  auto keeps = [](int offset, int max, int tile, int shown) {
    return offset >= 0 && offset <= max && offset % TILE == 0 && tile >= offset / TILE &&
           tile < offset / TILE + shown;
  };
  if (direction == heading::east || direction == heading::west) {
    world.x = direction == heading::east ? 0 : maxx;
    if (!keeps(world.y, maxy, row, 7)) world.y = clampint((row - 3) * TILE, 0, maxy);
  } else {
    world.y = direction == heading::south ? 0 : maxy;
    if (!keeps(world.x, maxx, col, 8)) world.x = clampint((col - 4) * TILE, 0, maxx);
  }
}

// Enters neighbour n across the edge in `direction`; false when there is none (0, a number
// outside the table, a cell that cannot be built, or one without the row or column the
// player walks on in).
bool passedge(int direction, int n) {
  if (n == 0 || !buildable(n)) return false;
  const Cell& c = world.Cells[n];
  int col = (data.Players.posX - FIGUREINSET) / TILE;
  int row = (data.Players.posY - FIGUREINSET) / TILE;
  using namespace heading;
  if ((direction == east || direction == west) && (row < 0 || row >= c.height)) return false;
  if ((direction == south || direction == north) && (col < 0 || col >= c.width)) return false;
  world.CurCell = n;
  if (direction == heading::east) data.Players.posX = 25;
  if (direction == heading::west) data.Players.posX = c.width * TILE - 55;
  if (direction == heading::south) data.Players.posY = 25;
  // The last row the cell is built with (a cell above 1000 tiles keeps the rows that fit).
  if (direction == heading::north)
    data.Players.posY = clampto(c.height, CELLTILES / c.width) * TILE - 55;
  loadcell();
  edgeview(direction);
  return true;
}

// One step attempt in direction d, with this frame's tile values.
void attempt(int d) {
  data.Players.direction = d;
  world.facing = d == heading::east   ? world.artile
                 : d == heading::west ? world.altile
                 : d == heading::south ? world.adtile
                          : world.autile;
  if (!collision(d)) return;
  plat::stop(shell.sfx[0]);
  plat::play(shell.sfx[0], shell.volume, pan, pitch, false);

  const Cell& c = curcell();
  int width, height;  // the tiles walked on (a cell that cannot be built: its empty view)
  playedtiles(world.CurCell, &width, &height);
  int oldx = world.x, oldy = world.y;
  bool edge = false;
  int neighbour = 0;
  switch (d) {
    case heading::east:
      if (world.xtile > world.xpos + 4 && world.xpos + 8 < width) world.x += TILE;
      data.Players.posX += TILE;
      edge = world.xtile == width - 1;
      neighbour = c.east;
      break;
    case heading::west:
      if (world.xtile < world.xpos + 2 && world.xpos > 0) world.x -= TILE;
      data.Players.posX -= TILE;
      edge = world.xtile == 0;
      neighbour = c.west;
      break;
    case heading::south:
      if (data.Players.posY > world.y + 400 && world.ypos + 7 != height) world.y += TILE;
      data.Players.posY += TILE;
      edge = world.ytile == height - 1;
      neighbour = c.south;
      break;
    default:
      if (world.ytile < world.ypos + 2 && world.ypos > 0) world.y -= TILE;
      data.Players.posY -= TILE;
      edge = world.ytile == 0;
      neighbour = c.north;
      break;
  }
  if (!edge || passedge(d, neighbour)) return;
  // No way on: the player stays at the edge, and so does the view.
  int dx, dy;
  stepof(d, &dx, &dy);
  data.Players.posX -= dx * TILE;
  data.Players.posY -= dy * TILE;
  world.x = oldx;
  world.y = oldy;
}

// A step attempt; afterwards the tile one ahead is taken from where the player now stands,
// the way they now face (a stool sat on in the same frame is the one in front of them).
void step(int d) {
  attempt(d);
  int dx, dy;
  stepof(data.Players.direction, &dx, &dy);
  world.facingx = data.Players.posX + dx * TILE;
  world.facingy = data.Players.posY + dy * TILE;
}

// Movement: the first held key of D, A, S, W makes one step attempt (none while sitting).
void movement() {
  if (world.sitting == 1) return;
  if (plat::key(KEY_D))
    step(heading::east);
  else if (plat::key(KEY_A))
    step(heading::west);
  else if (plat::key(KEY_S))
    step(heading::south);
  else if (plat::key(KEY_W))
    step(heading::north);
}

// The shield goes up once the right button has been held long enough, and only with one.
void shield() {
  bool right = (plat::mouse_b() & 2) != 0;
  world.blockon = 0;
  if (right && world.blocktimer > 30 - data.Players.agility && data.Players.shieldFrame != 0)
    world.blockon = 1;
  world.blocktimer = right ? world.blocktimer + 1 : 0;
}

}  // namespace

bool groundwalls(int frame, int direction) {
  const Blocking* b = rowfor(direction);
  return b && listed(b->ownground, frame);
}
// The ground frames and activator types that block are the same for every direction.
bool groundsolid(int frame) { return listed(blocking[0].groundahead, frame); }
bool staticblocks(int frame, int direction) {
  const Blocking* b = rowfor(direction);
  return b && listed(b->staticahead, frame);
}
bool activatorblocks(int type) { return listed(blocking[0].activatorahead, type); }

int collision(int direction) {
  const Blocking* b = rowfor(direction);
  if (!b) return 0;
  int dx, dy;
  stepof(direction, &dx, &dy);
  int ax = data.Players.posX - FIGUREINSET + dx * TILE;
  int ay = data.Players.posY - FIGUREINSET + dy * TILE;
  for (int k = 0; k < CELLPEOPLE; ++k)
    if (people.Peoples[k].state == 1 && people.Peoples[k].x == ax && people.Peoples[k].y == ay)
      return 0;
  int ground = direction == heading::east   ? world.trtile
               : direction == heading::west ? world.tltile
               : direction == heading::south ? world.tdtile
                                : world.tutile;
  int stat = direction == heading::east   ? world.srtile
             : direction == heading::west ? world.sltile
             : direction == heading::south ? world.sdtile
                              : world.sutile;
  int active = direction == heading::east   ? world.artile
               : direction == heading::west ? world.altile
               : direction == heading::south ? world.adtile
                                : world.autile;
  if (listed(b->ownground, world.tile) || listed(b->groundahead, ground) ||
      listed(b->staticahead, stat) || listed(b->activatorahead, active))
    return 0;
  return 1;
}

void checkinput() {
  plat::poll_mouse();
  int last = data.Players.journalCount - 1;
  if (plat::key(KEY_TAB)) pausegame();
  movement();
  if (plat::key(KEY_C) && !castspell(data.Players.selectedSpell))
    showmessage("Not enough mana or Skill");
  if (plat::key(KEY_J) && last >= 0) open_journal(clampto(pageof(last), 996));
  shield();
  // (In 64 bits: a hand-edited strength near the int range would wrap round.)
  if ((plat::mouse_b() & 1) && world.attacktimer > 45LL - data.Players.strength) pattack();
  ++world.attacktimer;
}

void checkinputa() {
  plat::poll_mouse();
  movement();
  if (plat::key(KEY_TAB)) pausegame();
  shield();
}

void changefacing() {
  switch (data.Players.direction) {
    case heading::east: data.Players.direction = heading::west; break;
    case heading::west: data.Players.direction = heading::east; break;
    case heading::south: data.Players.direction = heading::north; break;
    case heading::north: data.Players.direction = heading::south; break;
    default: break;
  }
}

// The line of fire goes from the player's tile the way they face, as far as a step could go
// (a wall side, a blocking static or activator, the cell's edge stops it), six tiles at
// most; the nearest live person on it is the target, never one behind a wall.
int findtarget() {
  int dx, dy;
  stepof(data.Players.direction, &dx, &dy);
  if (dx == 0 && dy == 0) return NOBODY;
  int col = (data.Players.posX - FIGUREINSET) / TILE;
  int row = (data.Players.posY - FIGUREINSET) / TILE;
  for (int d = 1; d <= 6 && wayfree(col, row, data.Players.direction); ++d) {
    col += dx;
    row += dy;
    for (int k = 0; k < CELLPEOPLE; ++k) {
      const People& p = people.Peoples[k];
      if (p.state == 1 && p.x == col * TILE && p.y == row * TILE) return k;
    }
  }
  return NOBODY;
}

}  // namespace game
