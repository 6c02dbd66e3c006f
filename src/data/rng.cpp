// The game's one random generator: a small linear congruential generator of our own, so
// that a seed gives the same rolls on every machine (replays depend on it).
#include "data/data.h"

namespace game {

void seedrnd(unsigned seed) { data.rngstate = seed; }

int rnd() {
  data.rngstate = data.rngstate * 214013u + 2531011u;
  return static_cast<int>((data.rngstate >> 16) & 0x7fff);
}

}  // namespace game
