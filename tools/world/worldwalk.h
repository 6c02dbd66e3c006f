// Where the player can go: the game's move test on the tables of a world image (own-ground
// walls, closed ground, blocking statics and activators, people), crossing cell edges,
// doors and the quest door, and the set of places reachable from a start.
#pragma once

#include <functional>
#include <vector>

#include "worldimage.h"

namespace worldkit {

// Directions as the game counts them.
enum Dir { EAST = 1, WEST = 2, SOUTH = 3, NORTH = 4 };

// Whether tile (col, row) lies inside the cell.
bool inside(const Cell& c, long long col, long long row);
// The number of tiles the cell's layers use (0 when its size is not a valid one).
int cellarea(const Cell& c);

// Why the player cannot stand on a tile, or null when it can: outside the cell, closed
// ground, a static or activator that blocks every step onto it.
const char* unstandable(const Cell& c, long long col, long long row);

// A place of the world: a cell and a tile index.
struct Spot {
  int cell = -1, tile = -1;
};

// The rules that depend on the state of play.
struct WalkRules {
  // A live person stands on the tile and blocks it (default: live placements of peaceful
  // NPCs with health left).
  std::function<bool(int cell, int tile)> personat;
  // Whether a door of this activator type on that tile lets the player through (default:
  // every door; the password door and the locked house door are the caller's to decide).
  std::function<bool(int type, int cell, int tile)> doorpasses;
  // Where the quest door leads now (cells and tiles; default: every row of its table).
  std::function<std::vector<Spot>()> questdoor;
};
// The rules of a world at the start (they refer to `w`, which must outlive them).
WalkRules staticrules(const World& w);

// The result of a step attempt from a tile: where the player ends, or the same place when
// the step is refused.
struct Step {
  bool moved = false;
  bool crossed = false;  // into the neighbouring cell
  Spot to;
};
Step step(const World& w, const WalkRules& r, Spot from, int dir);

// The quest door's destinations by the game's table: quest, cell and tile.
struct QuestDoorRow {
  int quest, cell, col, row;  // tile counted from 0
};
const std::vector<QuestDoorRow>& questdoorrows();

// The tile of a door record's destination (x, y are counted from 1), or -1 outside.
int doortile(const World& w, const Door& d);

// A place where the player arrives in a cell: the start of a new game, a door's
// destination, a row of the quest door's table, the tile the quest transport carries the
// player to, or the first tile across a cell's edge.
struct Landing {
  enum Kind { START, DOOR, QUESTDOOR, TRANS, EDGE } kind;
  Spot at;
  int from = -1;  // DOOR: the door record; QUESTDOOR: the quest; EDGE: the cell left
};
// Every landing of the world, each place once a kind (edges: from every tile the player
// can stand on along an edge that has a neighbour).
std::vector<Landing> landings(const World& w);

// A hostile person starts to pursue the player, and strikes once next to it, when the
// player is fewer than this many tiles away on both axes.
constexpr int PURSUIT = 4;
// The tiles of the live hostile people (any hostility but peaceful) placed within pursuit
// reach of a tile of cell c, in tile order.
std::vector<int> hostilesnear(const World& w, int c, int tile);

// Every place reachable from `start` by walking, crossing edges and passing doors.
struct Reach {
  std::vector<std::vector<char>> tiles;  // [cell][tile]
  bool cell(int c) const;
  bool at(int c, int t) const;
  // A reached tile next to tile t of cell c (sharing a side, inside the cell), from which
  // the player faces it.
  bool faces(const World& w, int c, int t) const;
};
Reach reachfrom(const World& w, const WalkRules& r, Spot start);

}  // namespace worldkit
