// The player's movement on a world image, by the game's own blocking tables.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "worldwalk.h"

namespace worldkit {

namespace {

// Works out where the player can stand, step and arrive. step is the single move test; reachfrom
// repeats it from a starting spot and also follows doors, while landings lists the arrival places
// without asking whether they can be reached. WalkRules supplies the answers that may vary: who
// stands in the way, which doors open and where quest doors lead. A tile is the index row * width
// + column within its cell, and -1 stands for no tile. Cells of unusable size have area 0, which
// keeps loops and divisions by the width away from them.
int32_t at(const int32_t* layer, long long i) {
  return i >= 0 && i < game::CELLTILES ? layer[i] : 0;  // reads outside the layers see 0
}

const Cell* cellof(const World& w, int c) { return c >= 0 && c < RECORDS ? &w.cells[c] : nullptr; }

}  // namespace

// Takes wide integers so that callers can pass positions one step outside the cell, or computed
// from stored door coordinates, without overflow.
bool inside(const Cell& c, long long col, long long row) {
  return cellarea(c) > 0 && col >= 0 && row >= 0 && col < c.width && row < c.height;
}

// The product is formed in 64 bits and must fit the layer arrays, so every index below the
// returned area can be read from them.
int cellarea(const Cell& c) {
  bool valid = c.width >= 1 && c.height >= 1 && c.width <= 1000 && c.height <= 1000 &&
               static_cast<long long>(c.width) * c.height <= game::CELLTILES;
  return valid ? c.width * c.height : 0;
}

// Returns the end of a sentence about the tile, or null when the player can stand there. The
// bounds test must come first because the layers are then indexed directly. People are not
// considered.
const char* unstandable(const Cell& c, long long col, long long row) {
  if (!inside(c, col, row)) return "lies outside the cell";
  long long i = row * c.width + col;
  if (game::groundsolid(c.tileMap[i])) return "is ground that cannot be entered";
  // A static that stops steps from every side (a fence stops only two).
  int s = c.staticMap[i];
  if (game::staticblocks(s, EAST) && game::staticblocks(s, NORTH)) return "holds a blocking static";
  if (game::activatorblocks(c.activatorMap[i])) return "holds a blocking activator";
  return nullptr;
}

const std::vector<QuestDoorRow>& questdoorrows() {
  // The quest door's table, tiles counted from 0.
  static const std::vector<QuestDoorRow> rows = {
      {3, 14, 3, 7}, {4, 16, 3, 7}, {5, 21, 2, 5}, {6, 24, 4, 6},
      {7, 27, 4, 8}, {8, 30, 3, 4}, {9, 32, 2, 9}};
  return rows;
}

// Door coordinates count from 1. In a cell 10 wide, x = 4 and y = 3 give 2 * 10 + 3 = 23.
int doortile(const World& w, const Door& d) {
  const Cell* c = cellof(w, d.cell);
  // Widening before the subtraction keeps even the smallest stored coordinate from overflowing.
  if (!c || !inside(*c, static_cast<long long>(d.x) - 1, static_cast<long long>(d.y) - 1))
    return -1;
  return (d.y - 1) * c->width + (d.x - 1);
}

// The rules hold a pointer to the world, not a copy, so the world must outlive them.
WalkRules staticrules(const World& w) {
  WalkRules r;
  const World* wp = &w;
  // Only living people with hostility 0 count as standing in the way. The tile must be valid,
  // which step checks before it asks.
  r.personat = [wp](int cell, int t) {
    const Cell& c = wp->cells[cell];
    int a = c.activatorMap[t];
    if (!game::islivetype(a)) return false;
    int n = c.refMap[t];
    if (n < 0 || n >= RECORDS) return false;
    return wp->npcs[n].health > 0 && wp->npcs[n].hostility == 0;
  };
  // Every door opens, so a search with these rules shows what the map allows once nothing is
  // locked.
  r.doorpasses = [](int, int, int) { return true; };
  r.questdoor = [wp] {
    std::vector<Spot> out;
    for (const QuestDoorRow& q : questdoorrows()) {
      const Cell& c = wp->cells[q.cell];
      // A target outside its cell's present size is dropped, so each spot returned has a valid
      // tile.
      if (inside(c, q.col, q.row)) out.push_back({q.cell, q.row * c.width + q.col});
    }
    return out;
  };
  return r;
}

// A refused step returns moved false and the starting spot unchanged. Callers must test moved
// before they use the destination.
Step step(const World& w, const WalkRules& r, Spot from, int dir) {
  Step s;
  s.to = from;
  const Cell* cp = cellof(w, from.cell);
  if (!cp || cellarea(*cp) == 0 || from.tile < 0 || from.tile >= cellarea(*cp)) return s;
  const Cell& c = *cp;
  const long long W = c.width;
  const long long i = from.tile, col = i % W, row = i / W;
  long long dc = dir == EAST ? 1 : dir == WEST ? -1 : 0, dr = dir == SOUTH ? 1 : dir == NORTH ? -1 : 0;
  long long nc = col + dc, nr = row + dr;
  // The move test: walls of the own tile, then the values of the tile ahead (none past the
  // cell's edge), then a person standing ahead.
  long long j = inside(c, nc, nr) ? nr * W + nc : -1;
  // Only the walls of the tile being left are tested. A wall on the east side of a tile stops a
  // step out to the east, but does not by itself stop one coming in from there.
  if (game::groundwalls(c.tileMap[i], dir)) return s;
  // Past the edge j is -1, so each of these lookups tests the value 0.
  if (game::groundsolid(at(c.tileMap, j)) || game::staticblocks(at(c.staticMap, j), dir) ||
      game::activatorblocks(at(c.activatorMap, j)))
    return s;
  if (inside(c, nc, nr) && r.personat && r.personat(from.cell, static_cast<int>(nr * W + nc)))
    return s;
  if (inside(c, nc, nr)) {
    s.moved = true;
    s.to.tile = static_cast<int>(nr * W + nc);
    return s;
  }
  // Off the edge: into the neighbour, same row (east, west) or column (south, north).
  int next = dir == EAST ? c.east : dir == WEST ? c.west : dir == SOUTH ? c.south : c.north;
  // Neighbour 0 means that there is none, so cell 0 can never be entered across an edge.
  const Cell* n = next != 0 ? cellof(w, next) : nullptr;
  if (!n) return s;
  long long tc = dir == EAST ? 0 : dir == WEST ? static_cast<long long>(n->width) - 1 : col;
  long long tr = dir == SOUTH ? 0 : dir == NORTH ? static_cast<long long>(n->height) - 1 : row;
  // The crossing counts as a move even when the other cell has no such tile. Going east from row 4
  // into a cell 6 wide gives tile 24, but -1 if that cell has only 3 rows. What stands on the
  // arrival tile is not tested.
  s.moved = true;
  s.crossed = true;
  s.to.cell = next;
  s.to.tile = inside(*n, tc, tr) ? static_cast<int>(tr * n->width + tc) : -1;
  return s;
}

// A cell that was never visited has an empty list, so it gives false at once.
bool Reach::cell(int c) const {
  if (c < 0 || c >= static_cast<int>(tiles.size())) return false;
  for (char v : tiles[c])
    if (v) return true;
  return false;
}

bool Reach::at(int c, int t) const {
  return c >= 0 && c < static_cast<int>(tiles.size()) && t >= 0 &&
         t < static_cast<int>(tiles[c].size()) && tiles[c][t];
}

// Serves things used from beside: true when a tile next to t was reached, whether or not t itself
// was. Working in columns and rows keeps the end of one row from counting as next to the start of
// the following one.
bool Reach::faces(const World& w, int c, int t) const {
  if (c < 0 || c >= RECORDS) return false;
  const Cell& cell = w.cells[c];
  int area = cellarea(cell);
  if (t < 0 || t >= area) return false;
  int W = cell.width, col = t % W, row = t / W;
  const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
  for (int k = 0; k < 4; ++k) {
    int nc = col + dc[k], nr = row + dr[k];
    if (inside(cell, nc, nr) && at(c, nr * W + nc)) return true;
  }
  return false;
}

// A breadth-first search over the whole world. The start is not tested for blocking; it only has
// to be a valid tile.
Reach reachfrom(const World& w, const WalkRules& r, Spot start) {
  Reach out;
  out.tiles.assign(RECORDS, {});
  std::deque<Spot> todo;
  auto visit = [&](Spot s) {
    // Destinations may be invalid, such as tile -1 after an edge crossing, so they are filtered
    // here once for all callers.
    if (s.cell < 0 || s.cell >= RECORDS || s.tile < 0) return;
    const Cell& c = w.cells[s.cell];
    int area = cellarea(c);
    if (s.tile >= area) return;
    std::vector<char>& v = out.tiles[s.cell];
    if (v.empty()) v.assign(area, 0);
    if (v[s.tile]) return;
    // Marked when queued, not when taken out, so no tile enters the queue twice and the search
    // ends even where doors form a loop.
    v[s.tile] = 1;
    todo.push_back(s);
  };
  visit(start);
  while (!todo.empty()) {
    Spot s = todo.front();
    todo.pop_front();
    const Cell& c = w.cells[s.cell];
    // Relies on the four direction codes being consecutive, with EAST the lowest and NORTH the
    // highest.
    for (int d = EAST; d <= NORTH; ++d) {
      Step st = step(w, r, s, d);
      if (st.moved) visit(st.to);
    }
    // A door the player stands on.
    int a = c.activatorMap[s.tile];
    // An unset doorpasses lets every door open. The quest door is left out because it is used from
    // a neighbouring tile, not by standing on it.
    if (game::isdoor(a) && a != game::act::questdoor &&
        (!r.doorpasses || r.doorpasses(a, s.cell, s.tile))) {
      int ref = c.refMap[s.tile];
      if (ref >= 0 && ref < RECORDS) {
        const Door& d = w.doors[ref];
        int t = doortile(w, d);
        if (t >= 0) visit({d.cell, t});
      }
    }
    // The quest door next to the player (faced by trying to step onto it).
    const int W = c.width, col = s.tile % W, row = s.tile / W;
    const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      int nc = col + dc[k], nr = row + dr[k];
      if (!inside(c, nc, nr) || c.activatorMap[nr * W + nc] != game::act::questdoor) continue;
      if (!r.questdoor) continue;
      if (r.doorpasses && !r.doorpasses(game::act::questdoor, s.cell, nr * W + nc)) continue;
      // One usable quest door makes all its possible targets reachable, whichever quest each
      // belongs to.
      for (Spot q : r.questdoor()) visit(q);
    }
  }
  return out;
}

// The last field of a landing depends on its kind: the door record, the quest, the cell that was
// left, or -1.
std::vector<Landing> landings(const World& w) {
  std::vector<Landing> out;
  auto add = [&](Landing::Kind k, int cell, int tile, int from) {
    if (cell < 0 || cell >= RECORDS || tile < 0 || tile >= cellarea(w.cells[cell])) return;
    // The same tile may appear under different kinds, but only once within a kind, and the first
    // source found is the one kept.
    for (const Landing& l : out)
      if (l.kind == k && l.at.cell == cell && l.at.tile == tile) return;
    out.push_back({k, {cell, tile}, from});
  };
  add(Landing::START, 0, 0, -1);
  for (int c = 0; c < RECORDS; ++c) {
    const Cell& cell = w.cells[c];
    int area = cellarea(cell);
    for (int t = 0; t < area; ++t) {
      int a = cell.activatorMap[t], ref = cell.refMap[t];
      // Starts from doors placed on tiles, so a door record that no tile refers to adds nothing.
      if (game::isdoor(a) && a != game::act::questdoor && ref >= 0 && ref < RECORDS)
        add(Landing::DOOR, w.doors[ref].cell, doortile(w, w.doors[ref]), ref);
    }
  }
  for (const QuestDoorRow& q : questdoorrows())
    if (inside(w.cells[q.cell], q.col, q.row))
      add(Landing::QUESTDOOR, q.cell, q.row * w.cells[q.cell].width + q.col, q.quest);
  if (inside(w.cells[12], 3, 6)) add(Landing::TRANS, 12, 6 * w.cells[12].width + 3, -1);
  WalkRules r = staticrules(w);
  for (int c = 0; c < RECORDS; ++c) {
    const Cell& cell = w.cells[c];
    int area = cellarea(cell);
    for (int t = 0; t < area; ++t) {
      int col = t % cell.width, row = t / cell.width;
      bool edge = col == 0 || row == 0 || col == cell.width - 1 || row == cell.height - 1;
      // Only edge tiles can lead out of a cell. A blocked one is skipped, but whether the player
      // can get to the others is not checked.
      if (!edge || unstandable(cell, col, row)) continue;
      for (int d = EAST; d <= NORTH; ++d) {
        Step st = step(w, r, {c, t}, d);
        // A corner tile can cross in two directions. Crossings that end on tile -1 are discarded
        // by add.
        if (st.crossed) add(Landing::EDGE, st.to.cell, st.to.tile, c);
      }
    }
  }
  return out;
}

// Returns the tiles where living hostile people stand, not their record numbers.
std::vector<int> hostilesnear(const World& w, int c, int tile) {
  std::vector<int> out;
  if (c < 0 || c >= RECORDS) return out;
  const Cell& cell = w.cells[c];
  int area = cellarea(cell);
  if (tile < 0 || tile >= area) return out;
  int col = tile % cell.width, row = tile / cell.width;
  for (int t = 0; t < area; ++t) {
    int n = cell.refMap[t];
    if (!game::islivetype(cell.activatorMap[t]) || n < 0 || n >= RECORDS) continue;
    if (w.npcs[n].health < 1 || w.npcs[n].hostility == 0) continue;
    int dc = t % cell.width - col, dr = t / cell.width - row;
    // The area is a square around the tile, not a circle, and a distance of exactly PURSUIT on
    // either axis is already outside it.
    if (dc > -PURSUIT && dc < PURSUIT && dr > -PURSUIT && dr < PURSUIT) out.push_back(t);
  }
  return out;
}

}  // namespace worldkit
