// What the people of the current cell do each frame: they are drawn, turn into bodies when
// their health has run out, chase the player, strike it, and (guards owed a bounty) stop it
// to demand the bounty. Also who stands in front of the player and where people may step.
#include <cstdlib>
#include <initializer_list>

#include "dialogue/dialogue.h"
#include "people/helpers.h"
#include "people/people.h"
#include "platform/platform.h"
#include "shell/modal.h"
#include "shell/places.h"
#include "shell/shell.h"
#include "world/world.h"

namespace game {

namespace {

// A short set of frame numbers, written like a cell of a table.
class Frames {
 public:
  constexpr Frames(std::initializer_list<int> list) : n_(0), v_{} {
    for (int f : list)
      if (n_ < kMax) v_[n_++] = f;
  }
  constexpr bool has(int f) const {
    for (int i = 0; i < n_; ++i)
      if (v_[i] == f) return true;
    return false;
  }

 private:
  static constexpr int kMax = 12;
  int n_;
  int v_[kMax];
};

// Where people may not step. A step in a direction is refused when the person's own ground
// has a wall on that side, or the tile it would enter holds a listed static, activator or
// ground frame. People ignore other people and walk through the activators not listed
// (doors, ore, trees, placements); this table is theirs, not the player's.
struct StepRule {
  int direction;
  Frames ownwall;         // tileMap of the person's own tile
  Frames staticahead;     // staticMap of the tile ahead
  Frames activatorahead;  // activatorMap of the tile ahead: beds, stool, chest
  Frames groundahead;     // tileMap of the tile ahead: ground that cannot be entered
};

constexpr StepRule steprules[] = {
    // direction, own ground (wall on that side), static ahead, activator ahead, ground ahead
    {heading::east, {2, 5, 8, 13, 14, 23, 29, 31}, {1, 8}, {1, 2, 3, 4, 5, 10}, {24, 25, 26, 27}},
    {heading::west, {1, 4, 6, 13, 14, 21, 28, 30}, {1, 8}, {1, 2, 3, 4, 5, 10}, {24, 25, 26, 27}},
    {heading::south, {4, 5, 7, 15, 17, 18, 20, 30, 31}, {1, 8}, {1, 2, 3, 4, 5, 10},
     {24, 25, 26, 27}},
    {heading::north, {1, 2, 3, 13, 15, 22, 28, 29}, {1, 8}, {1, 2, 3, 4, 5, 10}, {24, 25, 26, 27}},
};

// Tiles of the current cell that the pass visits: width x height, never past the layers.
int celltiles() {
  const Cell& c = curcell();
  if (c.width <= 0 || c.height <= 0) return 0;
  long long n = static_cast<long long>(c.width) * c.height;
  return n > CELLTILES ? CELLTILES : static_cast<int>(n);
}

// Pixel step of a direction code.
void stepof(int direction, int* dx, int* dy) {
  *dx = direction == heading::east ? TILE : direction == heading::west ? -TILE : 0;
  *dy = direction == heading::south ? TILE : direction == heading::north ? -TILE : 0;
}

int reverseof(int direction) {
  switch (direction) {
    case heading::east: return heading::west;
    case heading::west: return heading::east;
    case heading::south: return heading::north;
    case heading::north: return heading::south;
    default: return 0;
  }
}

// Whether the tile one step from p in `direction` is the player's tile.
bool ontoplayer(const People& p, int direction) {
  int dx, dy;
  stepof(direction, &dx, &dy);
  return p.x + dx == data.Players.posX - FIGUREINSET && p.y + dy == data.Players.posY - FIGUREINSET;
}

void step(People& p, int direction) {
  int dx, dy;
  stepof(direction, &dx, &dy);
  p.x += dx;
  p.y += dy;
  p.lastMove = direction;
  p.facing = quadrantof(direction);
}

// Draws one person as the people pass does: alive, its small picture centred in its tile;
// a body, the activator frame after its placement type. Only while its tile is in view.
void drawperson(const People& p, int placement) {
  if (!shell.buffer) return;
  if (p.x < world.x || p.x >= world.x + places::VIEWW || p.y < world.y ||
      p.y >= world.y + places::VIEWH)
    return;
  if (p.state == 1)
    drawframe(shell.buffer, shell.peoplepx, 30, 30, npcof(p).type,
              p.x - world.x + places::VIEWX + FIGUREINSET,
              p.y - world.y + places::VIEWY + FIGUREINSET, p.facing);
  else
    drawframe(shell.buffer, shell.activators, 80, 80, placement + 1, p.x - world.x + places::VIEWX,
              p.y - world.y + places::VIEWY, p.facing);
}

// Visits the person placements of the current cell in row-major order, pairing the k-th
// placement with slot k (only slots 0..99 take part). f(k, tile, type) returns false to stop.
template <class F>
void eachplacement(F f) {
  int tiles = celltiles();
  for (int n = 0, k = 0; n < tiles && k < CELLPEOPLE; ++n) {
    int t = world.actmap[n];
    if (!isplacement(t)) continue;
    if (!f(k, n, t)) return;
    ++k;
  }
}

// Keeps where a placement was that a death took out of the current cell, for a load that
// brings the person back. A full table keeps no more (the person is then lost as before).
void keepfallen(int s) {
  for (int i = 0; i < people.fallencount; ++i)
    if (people.fallen[i].cell == world.CurCell && people.fallen[i].tile == s) return;
  if (!inrange(people.fallencount, FALLEN)) return;
  people.fallen[people.fallencount++] =
      Fallen{world.CurCell, s, world.actmap[s], curcell().refMap[s]};
}

// Moves the placement of a fallen person from its placement tile s to the tile it fell on,
// so that the body is found there when the cell is built again. A tile that already holds
// an activator keeps it, and the body is then gone (until a load of a game in which the
// person lives: keepfallen()).
void moveplacement(const People& p, int s) {
  Cell& c = curcell();
  if (p.x < 0 || p.y < 0 || p.x / TILE >= c.width || p.y / TILE >= c.height) return;
  long long d = static_cast<long long>(p.y / TILE) * c.width + p.x / TILE;
  if (!inrange(d, celltiles()) || d == s) return;
  if (c.activatorMap[d] == 0) {
    c.activatorMap[d] = world.actmap[s];
    c.refMap[d] = c.refMap[s];
  } else {
    keepfallen(s);
  }
  c.activatorMap[s] = 0;
  c.refMap[s] = 0;
}

// Puts a fallen person's placement back into their cell when the loaded game has them
// alive; true when the record is done with (put back, or the cell places them already).
bool placeback(const Fallen& f) {
  if (npcat(f.npc).health < 1) return false;  // dead in this game too: kept for another load
  if (!buildable(f.cell)) return false;
  Cell& c = world.Cells[f.cell];
  int w, h;
  playedtiles(f.cell, &w, &h);
  int tiles = w * h;
  for (int n = 0; n < tiles; ++n)
    if (isplacement(c.activatorMap[n]) && c.refMap[n] == f.npc) return true;
  // Their tile, or when a body has been laid there since, the nearest one with no activator.
  int at = -1;
  long long best = -1;
  int fc = inrange(f.tile, tiles) ? f.tile % w : 0, fr = inrange(f.tile, tiles) ? f.tile / w : 0;
  for (int n = 0; n < tiles; ++n) {
    if (c.activatorMap[n] != 0 || groundsolid(c.tileMap[n])) continue;
    long long dc = n % w - fc, dr = n / w - fr, d = dc * dc + dr * dr;
    if (best >= 0 && d >= best) continue;
    best = d;
    at = n;
  }
  if (at < 0) return false;
  c.activatorMap[at] = f.type;
  c.refMap[at] = f.npc;
  return true;
}

// A guard owed a bounty has stopped the player: it is paid if the player can, else the
// guard fights. The conversation is that of the bounty guard, NPC record 5; when the data
// has made record 5 something other than a guard, the guard who stopped the player talks.
void bountyencounter(const People& p, NPC& guard) {
  if (shell.buffer) {
    if (shell.backdrop) draw_sprite(shell.buffer, shell.backdrop, 0, 0);
    plat::present(shell.buffer);
  }
  int talker = npcat(BOUNTYGUARD).type == npctype::guard ? BOUNTYGUARD : p.npc;
  if (data.Players.gold >= data.Players.bounty) {
    conversation(talker);
    // The bounty is taken after the conversation, where a bribe may have spent some of the
    // gold: it is taken as far as the gold reaches, and what is still owed stays owed (the
    // guards go on hunting for it). Gold never goes below 0.
    int32_t paid =
        data.Players.gold < data.Players.bounty ? data.Players.gold : data.Players.bounty;
    if (paid < 0) paid = 0;
    data.Players.gold -= paid;
    data.Players.bounty -= paid;
    if (data.Players.bounty <= 0) {
      for (int i = 0; i < 200; ++i)
        if (people.NPCs[i].type == npctype::guard) people.NPCs[i].hostility = 0;
      data.Players.bounty = 0;
    }
  } else {
    conversation(talker);
    guard.hostility = 1;
  }
}

// A hostile person or a hunting guard within reach of the player: one step toward it, or a
// strike, or the bounty, or a way around.
void pursue(int k, People& p, NPC& n) {
  int px = data.Players.posX - FIGUREINSET, py = data.Players.posY - FIGUREINSET;
  if (std::abs(px - p.x) >= 320 || std::abs(py - p.y) >= 320) return;
  using namespace heading;
  if (p.x < px && peoplecol(east) && !ontoplayer(p, east) && p.lastMove != west)
    return step(p, east);
  if (p.x > px && peoplecol(west) && !ontoplayer(p, west) && p.lastMove != east)
    return step(p, west);
  if (p.y > py && peoplecol(north) && !ontoplayer(p, north) && p.lastMove != south)
    return step(p, north);
  if (p.y < py && peoplecol(south) && !ontoplayer(p, south) && p.lastMove != north)
    return step(p, south);
  bool next = nexttoplayer(p.x, p.y);
  if (next && people.attackcount > 5 && p.state == 1) {
    p.facing = px > p.x   ? quadrant::right
               : px < p.x ? quadrant::left
               : py < p.y ? quadrant::up
                          : quadrant::down;
    if (n.hostility == 1)
      attackplayer(k);
    else
      bountyencounter(p, n);
    return;
  }
  if (next) return;  // next to the player, waiting for the strike counter
  for (int d : {east, west, north, south}) {
    if (peoplecol(d) && !ontoplayer(p, d) && d != reverseof(p.lastMove)) return step(p, d);
  }
  p.lastMove = 0;  // stuck: next frame any direction may be taken again
}

}  // namespace

void updatenpcs() {
  ++people.attackcount;
  const int cell = world.CurCell;
  eachplacement([cell](int k, int n, int t) {
    People& p = people.Peoples[k];
    NPC& npc = npcof(p);
    people.npcturn = k;
    drawperson(p, t);
    if (npc.health < 1 && p.state != 0) {
      p.state = 0;
      data.Players.experience = held(data.Players.experience + 250LL * npc.level);
      if (data.Players.experience - 3000LL * data.Players.level > 2999) levelup();
      moveplacement(p, n);
    }
    if (npc.hostility != 0 && p.state == 1) pursue(k, p, npc);
    // A conversation may have carried the player to another cell: its people are not ours.
    return world.CurCell == cell;
  });
  people.npcturn = NOBODY;
}

void standfallen() {
  int kept = 0;
  for (int i = 0; i < clampto(people.fallencount, FALLEN); ++i)
    if (!placeback(people.fallen[i])) people.fallen[kept++] = people.fallen[i];
  people.fallencount = kept;
}

void drawnpc(int except) {
  eachplacement([except](int k, int, int t) {
    if (k != except) drawperson(people.Peoples[k], t);
    return true;
  });
}

int seenpc() {
  int fx, fy;
  if (!fronttile(&fx, &fy)) return NOBODY;
  for (int k = 0; k < CELLPEOPLE; ++k)
    if (people.Peoples[k].state == 1 && people.Peoples[k].x == fx && people.Peoples[k].y == fy)
      return k;
  return NOBODY;
}

int peoplecol(int direction) {
  updatetile();
  const People* p = slot(people.Peoples, people.npcturn);
  if (!p) return 0;
  const StepRule* rule = nullptr;
  for (const StepRule& r : steprules)
    if (r.direction == direction) rule = &r;
  if (!rule) return 0;
  const Cell& c = curcell();
  if (p->x < 0 || p->y < 0) return 0;
  int col = p->x / TILE, row = p->y / TILE;
  if (col >= c.width || row >= c.height) return 0;
  // A step that would leave the grid is refused.
  using namespace heading;
  if ((direction == east && col + 1 >= c.width) || (direction == west && col == 0) ||
      (direction == south && row + 1 >= c.height) || (direction == north && row == 0))
    return 0;
  int dx, dy;
  stepof(direction, &dx, &dy);
  long long i = static_cast<long long>(row) * c.width + col;
  long long ahead = i + dx / TILE + (dy / TILE) * static_cast<long long>(c.width);
  if (!inrange(i, CELLTILES) || !inrange(ahead, CELLTILES)) return 0;
  if (rule->ownwall.has(c.tileMap[i]) || rule->staticahead.has(c.staticMap[ahead]) ||
      rule->activatorahead.has(c.activatorMap[ahead]) || rule->groundahead.has(c.tileMap[ahead]))
    return 0;
  return 1;
}

}  // namespace game
