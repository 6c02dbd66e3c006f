// The game's one random generator: a small linear congruential generator of our own, so
// that a seed gives the same rolls on every machine (replays depend on it).
#include "data/data.h"

namespace game {

namespace {
unsigned rngstate = 1;
}

void seedrnd(unsigned seed) { rngstate = seed; }
HiddenState hiddenrng() { return {&rngstate, sizeof rngstate}; }

int rnd() {
  rngstate = rngstate * 214013u + 2531011u;
  return static_cast<int>((rngstate >> 16) & 0x7fff);
}

}  // namespace game
