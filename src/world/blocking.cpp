// The player's blocking tables: which ground frames have a wall on which side, which ground
// frames cannot be entered, and which statics and activators stand in the way. The move test
// and the artwork generator (which draws the walls) both read them.
#include <algorithm>
#include <initializer_list>

#include "world/world.h"

namespace game {

namespace {

struct Row {
  int direction;
  std::initializer_list<int> ownground;  // walls on that side of the player's own tile
  std::initializer_list<int> statics;    // static frames ahead that block
};

// clang-format off
const Row rows[] = {
  {1, {2, 5, 8, 13, 14, 23, 29, 31, 40, 45, 47, 49},                         {1, 8, 9, 11, 12, 14, 15, 19, 21}},
  {2, {1, 4, 6, 13, 14, 21, 28, 30, 39, 44, 46, 48},                         {1, 8, 9, 11, 12, 14, 15, 19, 21}},
  {3, {4, 5, 7, 15, 17, 18, 20, 30, 31, 38, 39, 40, 48, 49},                 {1, 8, 9, 11, 12, 14, 15, 19, 20, 21}},
  {4, {1, 2, 3, 13, 15, 22, 28, 29, 32, 33, 38, 39, 40, 46, 47, 52, 53, 54}, {1, 8, 9, 11, 12, 14, 15, 19, 20, 21}},
};
// clang-format on
const std::initializer_list<int> closedground = {24, 25, 26, 27};
const std::initializer_list<int> blockingactivators = {1, 2, 3, 4, 5, 10, 15, 18, 27};

bool among(std::initializer_list<int> list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

const Row* rowof(int direction) {
  for (const Row& r : rows)
    if (r.direction == direction) return &r;
  return nullptr;
}

}  // namespace

bool wallon(int frame, int direction) {
  const Row* r = rowof(direction);
  return r && among(r->ownground, frame);
}
bool closedtile(int frame) { return among(closedground, frame); }
bool staticblocks(int frame, int direction) {
  const Row* r = rowof(direction);
  return r && among(r->statics, frame);
}
bool activatorblocks(int type) { return among(blockingactivators, type); }

}  // namespace game
