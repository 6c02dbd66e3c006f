// The world's state, and the activator vocabulary.
#include <cstring>
#include <type_traits>

#include "world/world.h"

namespace game {

// Defined here, not in the header, so that the state is made when the program starts (its
// few defaults written then) rather than laid out whole in the program file.
WorldState::WorldState() = default;
WorldState world;
static_assert(std::is_trivially_copyable_v<WorldState>, "a state is copied as bytes");

bool isbed(int t) { return t == 1 || t == 2 || t == 4 || t == 5; }
bool isdoor(int t) { return (t >= 6 && t <= 9) || (t >= 23 && t <= 27); }
bool isplacement(int t) { return (t >= 11 && t <= 14) || (t >= 28 && t <= 37); }
// Each of these also passes isplacement; loadcell gives any other placement state 0, which
// collision and findtarget skip.
bool islivetype(int t) {
  return t == 11 || t == 13 || t == 28 || t == 30 || t == 32 || t == 34 || t == 36;
}

Cell& curcell() {
  if (world.CurCell >= 0 && world.CurCell < CELLS) return world.Cells[world.CurCell];
  std::memset(&world.nocell, 0, sizeof world.nocell);
  return world.nocell;
}

void showmessage(const char* text) {
  std::strncpy(world.screenmessage, text, sizeof world.screenmessage - 1);
  world.screenmessage[sizeof world.screenmessage - 1] = 0;
  world.scounter = 0;
}

void resetworld() { restart(world); }

}  // namespace game
